#pragma once

#include "core/MoneyText.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTimer;
class TForm_Customer;
struct CustomerMergeEntry;

// "合并客户": two customers side by side, each field offering the first and the second
// customer's value. 确定[&O] merges them (MergeCustomers: the merged customer, both old
// nicknames' orders, points and pre-deposit rows moved to it and both old rows deleted, in one
// transaction); the dialog then counts down and closes itself.
class TForm_CustomerMerge : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_CustomerMerge(QWidget *owner = nullptr);

    void FormShow();
    void BitBtn1Click(); // 确定[&O]
    void BitBtn4Click(); // 关闭[&C]
    void Timer1Timer();  // one second of the countdown

    qint64 FirstRecID = 0;
    qint64 SecondRecID = 0;
    // Exact sums, offered as they are.
    MoneyFigure AmountSum;
    MoneyFigure ScoreSum;
    qint64 TimesSum = 0;
    MoneyFigure AmountInclShipSum;
    MoneyFigure PreDepositSum;
    MoneyFigure ProfitSum;
    QString FirstCustomerID;
    QString SecondCustomerID;
    int Countdown = 10;
    // 1 once the merge is written.
    int Confirmed = 0;

    // The combo box of a customer column ("customerID", "score", ...), or null.
    QComboBox *comboOf(const QString &column) const;

    QCheckBox *CheckBox1 = nullptr; // 黑名单
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    // The fields as shown, for the merge.
    CustomerMergeEntry entry() const;

    QList<QPair<QString, QComboBox *>> m_fields;
};

// 合并客户 of the customer file: the two ticked customers merged into one.
void MergeTickedCustomers(TForm_Customer &window);
