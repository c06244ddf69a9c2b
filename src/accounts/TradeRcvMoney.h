#pragma once

#include "accounts/ReceiptSettlement.h"
#include "ui/EnterChain.h"
#include "ui/Openers.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "收款结算": the receipt of one order under review. The opener fills the members of
// Openers::TradeReceipt from the order and reads them back: after a passed OK Confirmed is 1 and
// the amounts, remark, receipt date, payment number and settlement method hold what was
// settled. OK writes nothing: the opener writes the settlement, with the payment from the
// customer's pre-deposit, in one transaction; 到款通知 saves the amounts of an unsettled order
// at once and opens the payment notice.
class TForm_TradeRcvMoney : public QDialog, public Openers::TradeReceipt
{
    Q_OBJECT

public:
    explicit TForm_TradeRcvMoney(QWidget *owner = nullptr);

    void FormShow();
    void BitBtn1Click(); // 确定[&O]
    void BitBtn2Click(); // 取消[&C]
    void BitBtn3Click(); // 到款通知

    QLineEdit *suiNumberEdit1 = nullptr; // 货款合计
    QLineEdit *suiNumberEdit2 = nullptr; // 应收邮资
    QLineEdit *suiNumberEdit3 = nullptr; // 合计应收
    QLineEdit *suiNumberEdit4 = nullptr; // 结算金额
    QDateEdit *DateTimePicker1 = nullptr; // 收款日期
    QComboBox *suiComboBox4 = nullptr;    // 结算方式
    QLineEdit *suiEdit1 = nullptr;        // 支付交易号
    QPlainTextEdit *suiMemo1 = nullptr;   // 备注
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    ReceiptEntry entry() const;
    QWidget *fieldWidget(ReceiptField field) const;
    // The amount field `widget` is; None for the other controls.
    ReceiptField amountFieldOf(const QWidget *widget) const;
    // Leaving an amount field: its check, and for the postage the new receivable.
    void amountFieldLeft(ReceiptField field);
    void showOutcome(const ReceiptOutcome &outcome);

    EnterChain m_chain{this};
    bool m_shown = false;
};

// Runs the receipt over `owner` for `receipt`, and hands back what it settled.
void RunTradeReceipt(QWidget *owner, Openers::TradeReceipt &receipt);
