#pragma once

#include "accounts/ReceivableWriteOff.h"
#include "ui/EnterChain.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "核销应收款": collects what is still owed on one order after its settlement, in part
// receipts (收款), writes the rest off as bad debt (坏账注销) or starts the collection over
// (收款清零). Every button books on the order at once; nothing is read back.
class TForm_TradeChargeAR : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_TradeChargeAR(QWidget *owner = nullptr);

    // Set by the opener before the run: the order's key.
    QString TradeID;

    void FormShow();
    void BitBtn1Click(); // 收款
    void BitBtn2Click(); // 坏账注销
    void BitBtn3Click(); // 收款清零

    QLineEdit *suiEdit1 = nullptr; // 应收总额
    QLineEdit *suiEdit2 = nullptr; // 累计收款
    QLineEdit *Edit1 = nullptr;    // 本次收款
    QLineEdit *Edit2 = nullptr;    // 收款备注
    QLabel *Label5 = nullptr;      // 待收款：
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn4 = nullptr; // 关闭

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void enableCommands(const QString &cashStatus);
    // The fields for the collection: receivable, collected, this receipt prefilled with the
    // rest, and the rest beside them while there is one.
    void showState(const ChargeState &state);
    // The refusals every booking may meet; true when the outcome was one (and was shown).
    bool refused(const ChargeOutcome &outcome);

    EnterChain m_chain{this};
    bool m_shown = false;
};

// Runs the write-off of order `tradeId` over `owner`.
void RunTradeChargeAR(QWidget *owner, const QString &tradeId);
