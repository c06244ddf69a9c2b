#pragma once

#include "core/DataHelpers.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;

// The advanced searches of the bill lists (stock-in, stock-out, collection and postage bills)
// build their conditions here: a base term every bill with a key meets, then one test per
// ticked filter, each value bound.

// A date range whose last day is included whole.
struct BillDateRange
{
    QDate from;
    QDate to;
};

// A filter by an exact value of one column.
struct BillEquals
{
    QString column;
    QString value;
};

// "`keyColumn`<>'pp'", then the date test on `dateColumn` (from the first day up to before the
// day after the last) when `dates` is set, then one equality test per entry of `equals` in
// their order. Columns come from the program; values are bound as they are.
BoundSql BillSearchCondition(const QString &keyColumn, const QString &dateColumn,
                             const std::optional<BillDateRange> &dates,
                             const QList<BillEquals> &equals);

// What one advanced search dialog shows and tests.
struct BillSearchShape
{
    QString keyColumn;
    QString dateColumn;
    QString dateCaption;
    // The second filter (ComboBox2): its caption, column, the message when it is ticked but
    // empty, and where its list comes from when the dialog shows.
    QString filterCaption;
    QString filterColumn;
    QString filterEmpty;
    std::function<QStringList()> filterItems;
    // Stock-in bills also filter by supplier (ComboBox4), offering these names; unset: no
    // supplier filter.
    std::function<QStringList()> suppliers;
    QSize clientSize;
};

// The stock bills' shape: key BillID, date "发生日期：" on Date, the second filter by Reason.
BillSearchShape StockBillSearchShape();

// "高级查询": the dialog behind the "高级" of a bill list. Run modally; after 确定[&O]
// `Condition` holds the condition, and it stays empty when the dialog is left any other way.
class BillSearchDialog : public QDialog
{
    Q_OBJECT

public:
    BoundSql Condition;

    void FormShow();
    void BitBtn1Click();    // 确定[&O]
    void suiButton1Click(); // 取消[&C]

    QGroupBox *GroupBox1 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // the date range
    QDateEdit *DateTimePicker1 = nullptr;
    QLabel *Label2 = nullptr; // 至
    QDateEdit *DateTimePicker2 = nullptr;
    QCheckBox *CheckBox9 = nullptr; // the second filter
    QComboBox *ComboBox2 = nullptr;
    QCheckBox *suiCheckBox2 = nullptr; // 供应商, stock-in only
    QComboBox *ComboBox4 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *suiButton1 = nullptr;

protected:
    BillSearchDialog(const BillSearchShape &shape, QWidget *owner);

    // The key and date columns of the condition; a dialog serving two bill tables picks them
    // when it is confirmed.
    virtual std::pair<QString, QString> conditionColumns() const;

    void showEvent(QShowEvent *event) override;

private:
    void buildUi();

    BillSearchShape m_shape;
    bool m_shown = false;
};

// Runs a dialog of type D modally over `owner` and answers its condition (empty: cancelled).
template <typename D> BoundSql RunBillSearchDialog(QWidget *owner)
{
    D dialog(owner);
    dialog.exec();
    return dialog.Condition;
}
