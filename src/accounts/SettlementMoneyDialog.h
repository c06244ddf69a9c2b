#pragma once

#include "accounts/MoneySettlement.h"
#include "ui/EnterChain.h"

#include <QDialog>

class DropDownComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The amount dialog of a settlement: the courier, the date, the amount due (read only) and the
// amount paid or received, with a remark. Its 确定[&O] decides the amount rule (nMode, Ratio)
// from the two amounts, compared as currency, asking when they differ or the paid amount is 0.
// The caller sets the inputs, runs it modally and reads the results; 取消[&C] and the close
// box leave bOK 0. TForm_RecMoney and TForm_PayMoney are its two faces.
class SettlementMoneyDialog : public QDialog
{
    Q_OBJECT

public:
    SettlementMoneyDialog(const SettlementKind &kind, QWidget *owner);

    int bOK = 0;
    int nMode = 0;
    QString FreightCorp; // in: the courier shown; out: the courier chosen
    QString Remark;
    double CashMoney = 0; // in: the amount offered; out: the amount paid or received
    double Ratio = 0;     // out, rule 3: paid / due

    // The amount due, shown read only; the face names it too (ArMoney, ApMoney).
    void setDueAmount(double due) { m_due = due; }
    // The results as the settlement takes them.
    SettlementEntry entry() const;

    void FormShow();
    void suiComboBox4Enter();
    void SpeedButton6Click();
    void BitBtn1Click();
    void BitBtn2Click();

    DropDownComboBox *suiComboBox4 = nullptr;
    QToolButton *SpeedButton6 = nullptr;
    QDateTimeEdit *DateTimePicker1 = nullptr;
    QLineEdit *suiNumberEdit3 = nullptr; // due, read only
    QLineEdit *suiNumberEdit4 = nullptr; // paid or received
    QLineEdit *suiEdit2 = nullptr;       // remark
    QLabel *Label10 = nullptr;
    QLabel *Label11 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The face's own names for these two: the date ("yyyy-MM-dd", out) and the amount due.
    QString m_date;
    double m_due = 0;

private:
    void buildUi();

    const SettlementKind &m_kind;
    EnterChain m_chain{this};
    bool m_shown = false;
};
