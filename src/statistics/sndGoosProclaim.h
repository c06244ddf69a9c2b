#pragma once

#include "statistics/ShippingTextWindow.h"

class QStatusBar;

// "发货公告": every order shipped in the period as a fixed-width text (shipping date, buyer's
// nickname, shipping style, waybill number) for a shop notice or a forum post. It opens with
// today's shipments written.
class TForm_sndGoosProclaim : public ShippingTextWindow
{
    Q_OBJECT

public:
    explicit TForm_sndGoosProclaim(QWidget *parent = nullptr);

    // One row of 67 bytes with its line break.
    static QString FormatLine(const QString &sndTime, const QString &nickname, const QString &style,
                              const QString &postId);
    // The whole announcement of the orders shipped in `period`.
    static QString AnnouncementText(const LedgerPeriod &period);

    void FormShow() override;
    void BitBtn2Click() override;

    QStatusBar *StatusBar1 = nullptr;
};
