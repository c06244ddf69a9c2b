#pragma once

#include "statistics/CustomerLedgers.h"
#include "ui/LedgerFrame.h"

class QLabel;
class QToolButton;

// The movement report of one customer account: the period, 确定 and 导出 on top, the ledger
// rows of the period below, newest entry first. TForm_sta_customer_predeposit ("预存款进出报表")
// and TForm_sta_customer_Score ("积分增减报表") are its two kinds; the pre-deposit report also
// shows the total of every balance as it stood when the window opened. The grid stays empty
// until the first run.
class CustomerLedgerWindow : public LedgerFrame
{
    Q_OBJECT

public:
    CustomerLedgerKind kind() const { return m_kind; }

    void FormShow() override;
    void SpeedButton1Click(); // 确定
    void SpeedButton5Click(); // 导出

    QToolButton *SpeedButton1 = nullptr; // 确定
    QToolButton *SpeedButton5 = nullptr; // 导出
    // The balance total of the pre-deposit report; null in the points report.
    QLabel *Label1 = nullptr;
    RecordGrid *DBGrid1 = nullptr;

protected:
    explicit CustomerLedgerWindow(CustomerLedgerKind kind, QWidget *parent = nullptr);

private:
    const CustomerLedgerKind m_kind;
};
