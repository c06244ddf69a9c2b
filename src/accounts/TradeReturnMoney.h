#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Openers {
struct TradeReturnMoney;
}

// "退款记帐": the refund paid to the customer of one order without goods coming back. Shows
// what the order received and what was refunded before, takes the amount and has the user
// confirm it; it writes nothing, its opener books the amount.
class TForm_TradeReturnMoney : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_TradeReturnMoney(QWidget *owner = nullptr);

    // Set by the opener from the order row; only TradeID is read.
    QString TradeID;
    QString TradeNO;
    QString CustomerID;
    QString CustomerName;
    QString ShopName;
    // 1 after a confirmed OK, with the amount in RefundAmount; else 0 and 0.
    int Confirmed = 0;
    double RefundAmount = 0;

    void FormShow();
    void BitBtn4Click(); // 确定
    void BitBtn3Click(); // 取消

    QLineEdit *suiEdit1 = nullptr; // 实际收款
    QLineEdit *suiEdit2 = nullptr; // 退款额
    QLabel *Label5 = nullptr;      // 已经退款：
    QPushButton *BitBtn4 = nullptr;
    QPushButton *BitBtn3 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();

    bool m_shown = false;
};

// Runs the refund dialog for `request` over `owner` and hands back Confirmed and RefundAmount.
void RunTradeReturnMoney(QWidget *owner, Openers::TradeReturnMoney &request);
