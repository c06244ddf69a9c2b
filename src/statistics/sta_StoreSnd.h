#pragma once

#include "statistics/ShippingTextWindow.h"

class DropDownComboBox;

// "店铺发货统计": the orders of one shop shipped in the period as a fixed-width text (shipping
// date, customer name with nickname, shipping style, waybill number, actual postage, amount
// received).
class TForm_sta_StoreSnd : public ShippingTextWindow
{
    Q_OBJECT

public:
    explicit TForm_sta_StoreSnd(QWidget *parent = nullptr);

    // One row of 87 bytes with its line break.
    static QString FormatLine(const QString &sndTime, const QString &name, const QString &nickname,
                              const QString &style, const QString &postId, const QString &postage,
                              const QString &received);
    // The whole list of the orders of `shop` shipped in `period`.
    static QString ShopListText(const QString &shop, const LedgerPeriod &period);

    void FormShow() override;
    void BitBtn2Click() override;

    DropDownComboBox *suiComboBox1 = nullptr;
};
