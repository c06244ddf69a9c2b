#pragma once

#include "core/DataHelpers.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// The criteria of the advanced order search: each takes part when it is on.
struct AdvancedCriteria
{
    struct DateRange
    {
        bool on = false;
        QDate from;
        QDate to; // the last day included
    };
    DateRange tradeDate;  // 成交日期 (TradeTime)
    DateRange settleDate; // 结算日期 (RcvTime)
    DateRange shipDate;   // 发货日期 (sndTime)
    DateRange finishDate; // 结束日期 (overTime)

    bool classOn = false; // 客户类别: orders of customers of that class
    QString customerClass;
    bool shopOn = false;
    QString shop;
    bool stageOn = false;
    QString stage;
    bool chargeOn = false; // 结算方式
    QString chargeType;
    bool styleOn = false; // 发货方式
    QString shippingStyle;
    bool valueOn = false; // 交易额, from and to as typed
    QString valueFrom;
    QString valueTo;
    bool profitOn = false; // 毛利, from and to as typed
    QString profitFrom;
    QString profitTo;
    bool remarkOn = false; // the remark, matched as a whole
    QString remark;
};

// The first criterion the search cannot take: its message and the objectName of the control
// that gets the focus. Texts are judged without blanks at either end; an empty number box is
// no number.
struct AdvancedCriteriaProblem
{
    QString message;
    QString control;
};
std::optional<AdvancedCriteriaProblem> CheckAdvancedCriteria(const AdvancedCriteria &criteria);

// The condition over V_Trade of criteria that passed the check: every criterion that is on,
// with its values bound. With none on it still holds a test (every order but one numbered
// "pp"), so it is never empty. Number bounds keep the precision typed.
BoundSql AdvancedSearchCondition(const AdvancedCriteria &criteria);

// "高级查询": the advanced search of the order search window. Run modally; after 确定[&O]
// WhereClause holds the condition, and stays empty when the dialog is left any other way.
class TForm_SuperSH : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_SuperSH(QWidget *owner = nullptr);

    BoundSql WhereClause;

    // The criteria as the controls hold them.
    AdvancedCriteria criteria() const;

    void FormShow();
    void BitBtn1Click();    // 确定[&O]
    void suiButton1Click(); // 取消[&C]

    QCheckBox *CheckBox1 = nullptr; // 成交日期
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QCheckBox *CheckBox2 = nullptr; // 结算日期
    QDateEdit *DateTimePicker3 = nullptr;
    QDateEdit *DateTimePicker4 = nullptr;
    QCheckBox *suiCheckBox2 = nullptr; // 发货日期
    QDateEdit *DateTimePicker5 = nullptr;
    QDateEdit *DateTimePicker6 = nullptr;
    QCheckBox *suiCheckBox3 = nullptr; // 结束日期
    QDateEdit *DateTimePicker7 = nullptr;
    QDateEdit *DateTimePicker8 = nullptr;
    QCheckBox *CheckBox9 = nullptr; // 客户类别
    QComboBox *ComboBox2 = nullptr;
    QCheckBox *CheckBox11 = nullptr; // 所在店铺
    QComboBox *ComboBox6 = nullptr;
    QCheckBox *CheckBox7 = nullptr; // 当前状态
    QComboBox *ComboBox1 = nullptr;
    QCheckBox *CheckBox4 = nullptr; // 结算方式
    QComboBox *suiComboBox1 = nullptr;
    QCheckBox *CheckBox13 = nullptr; // 发货方式
    QComboBox *ComboBox7 = nullptr;
    QCheckBox *suiCheckBox1 = nullptr; // 交易额
    QLineEdit *suiEdit1 = nullptr;
    QLineEdit *suiEdit2 = nullptr;
    QCheckBox *CheckBox8 = nullptr; // 毛利
    QLineEdit *Edit5 = nullptr;
    QLineEdit *Edit6 = nullptr;
    QCheckBox *CheckBox16 = nullptr; // 备注
    QLineEdit *suiEdit3 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *suiButton1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    bool m_shown = false;
};
