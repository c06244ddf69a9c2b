/*
 * Turns a dialog's ticked filters into one bound SQL condition for the bill lists. The constructor
 * builds the widgets its shape asks for, the show event sets the dates and fills the lists, and
 * the confirm handler checks the entries and passes them to BillSearchCondition. The supplier
 * widgets exist only when the shape names a source for them, so code touching them tests the
 * pointer or that source first. The result stays in Condition, which the caller reads after the
 * dialog has closed.
 */
#include "stock/BillSearchDialog.h"

#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace billsearchdialog_detail {

// The parentheses keep a test that has its own AND, such as the date range, together as one term.
// Values are bound by position, so they are appended in the same order as the question marks in
// the text.
void appendTest(BoundSql &condition, const QString &test, const QVariantList &values)
{
    condition.sql += QStringLiteral(" AND (") + test + u')';
    condition.values += values;
}

QComboBox *typingList(const char *name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // Typed text serves the search but is not added to the list when Enter is pressed.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(100);
    return box;
}

QCheckBox *tickBox(const QString &caption, const char *name, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The items of a list, none chosen and the text empty.
void offer(QComboBox *box, const QStringList &items)
{
    box->addItems(items);
    // Qt selects the first item when items are added to an empty box, so the choice is cleared
    // after adding. Otherwise a ticked filter would start with the first entry as if the user had
    // chosen it.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

} // namespace billsearchdialog_detail

BoundSql BillSearchCondition(const QString &keyColumn, const QString &dateColumn,
                             const std::optional<BillDateRange> &dates,
                             const QList<BillEquals> &equals)
{
    using billsearchdialog_detail::appendTest;
    // Every bill with a key meets the base term, so each filter can follow with AND.
    BoundSql condition{Db::quoteName(keyColumn) + QStringLiteral("<>'pp'"), {}};
    if (dates) {
        const QString date = Db::quoteName(dateColumn);
        // The upper bound is the day after the last one and is tested with "<", so a bill with a
        // time of day on the last day still matches. For 1 March to 31 March the bound days are 1
        // March and 1 April.
        appendTest(condition, date + QStringLiteral(">=? AND ") + date + QStringLiteral("<?"),
                   {Clock::dateText(dates->from), Clock::dateText(dates->to.addDays(1))});
    }
    for (const BillEquals &test : equals) {
        // A bound value is never NULL, so a ticked filter never matches every row.
        const QString value = test.value.isNull() ? QStringLiteral("") : test.value;
        // A column name cannot be bound, so it goes into the text quoted, while the value goes in
        // as a parameter.
        appendTest(condition, Db::quoteName(test.column) + QStringLiteral("=?"), {value});
    }
    return condition;
}

// The caption, message and items of the second filter, the supplier source and the client size are
// not set here. Without a supplier source the dialog builds no supplier row, and without
// filterItems the second list stays empty.
BillSearchShape StockBillSearchShape()
{
    BillSearchShape shape;
    shape.keyColumn = QStringLiteral("BillID");
    shape.dateColumn = QStringLiteral("Date");
    shape.dateCaption = QStringLiteral("发生日期：");
    shape.filterColumn = QStringLiteral("Reason");
    return shape;
}

BillSearchDialog::BillSearchDialog(const BillSearchShape &shape, QWidget *owner)
    : QDialog(owner)
    , m_shape(shape)
{
    setWindowTitle(QStringLiteral("高级查询"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Must come before the connects below, because it creates the two buttons.
    buildUi();
    setFixedSize(m_shape.clientSize);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &BillSearchDialog::BitBtn1Click));
    connect(suiButton1, &QPushButton::clicked, this, &BillSearchDialog::suiButton1Click);
}

void BillSearchDialog::buildUi()
{
    using namespace billsearchdialog_detail;
    GroupBox1 = new QGroupBox(QStringLiteral("条件"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    CheckBox1 = tickBox(m_shape.dateCaption, "CheckBox1", GroupBox1);
    CheckBox1->setChecked(true);
    DateTimePicker1 = NewDatePicker("DateTimePicker1", GroupBox1);
    Label2 = new QLabel(QStringLiteral("至"), GroupBox1);
    Label2->setObjectName(QStringLiteral("Label2"));
    DateTimePicker2 = NewDatePicker("DateTimePicker2", GroupBox1);
    CheckBox9 = tickBox(m_shape.filterCaption, "CheckBox9", GroupBox1);
    ComboBox2 = typingList("ComboBox2", GroupBox1);

    auto *grid = new QGridLayout(GroupBox1);
    grid->addWidget(CheckBox1, 0, 0);
    grid->addWidget(DateTimePicker1, 0, 1);
    grid->addWidget(Label2, 0, 2, Qt::AlignCenter);
    grid->addWidget(DateTimePicker2, 0, 3);
    grid->addWidget(CheckBox9, 1, 0);
    grid->addWidget(ComboBox2, 1, 1, 1, 3);
    // Without a supplier source both pointers stay null, and BitBtn1Click relies on that to leave
    // the supplier test out.
    if (m_shape.suppliers) {
        suiCheckBox2 = tickBox(QStringLiteral("  供应商："), "suiCheckBox2", GroupBox1);
        ComboBox4 = typingList("ComboBox4", GroupBox1);
        grid->addWidget(suiCheckBox2, 2, 0);
        grid->addWidget(ComboBox4, 2, 1, 1, 3);
    }

    BitBtn1 = new QPushButton(QStringLiteral("确定[&O]"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    suiButton1 = new QPushButton(QStringLiteral("取消[&C]"), this);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(suiButton1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addStretch();
    layout->addLayout(buttons);
}

// The lists are filled when the dialog is shown and not in the constructor, so their sources are
// asked for names only when the dialog really opens.
void BillSearchDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void BillSearchDialog::FormShow()
{
    using billsearchdialog_detail::offer;
    // The day is read once, so both pickers agree even around midnight. On 17 May the range starts
    // out as 1 May to 17 May.
    const QDate today = Clock::today();
    DateTimePicker1->setDate(QDate(today.year(), today.month(), 1));
    DateTimePicker2->setDate(today);
    if (m_shape.filterItems)
        offer(ComboBox2, m_shape.filterItems());
    if (m_shape.suppliers)
        offer(ComboBox4, m_shape.suppliers());
}

std::pair<QString, QString> BillSearchDialog::conditionColumns() const
{
    return {m_shape.keyColumn, m_shape.dateColumn};
}

// Both checks for an empty entry come before Condition is written. A refusal therefore leaves the
// dialog open with Condition untouched and the focus in the box to fill in. Unticked filters are
// not checked and add no test.
void BillSearchDialog::BitBtn1Click()
{
    const QString filter = ComboBox2->currentText();
    if (CheckBox9->isChecked() && filter.isEmpty()) {
        dialogs().message(m_shape.filterEmpty);
        ComboBox2->setFocus();
        return;
    }
    const bool supplierOn = suiCheckBox2 && suiCheckBox2->isChecked();
    const QString supplier = ComboBox4 ? ComboBox4->currentText() : QString();
    if (supplierOn && supplier.isEmpty()) {
        dialogs().message(QStringLiteral("供应商不能为空！"));
        ComboBox4->setFocus();
        return;
    }
    std::optional<BillDateRange> dates;
    if (CheckBox1->isChecked())
        dates = BillDateRange{DateTimePicker1->date(), DateTimePicker2->date()};
    QList<BillEquals> equals;
    if (CheckBox9->isChecked())
        equals.append({m_shape.filterColumn, filter});
    if (supplierOn)
        equals.append({QStringLiteral("Provider"), supplier});
    const auto [keyColumn, dateColumn] = conditionColumns();
    Condition = BillSearchCondition(keyColumn, dateColumn, dates, equals);
    accept();
}

void BillSearchDialog::suiButton1Click()
{
    // An empty condition is how the caller recognises a cancelled search. A confirmed one is not
    // empty even with no filter ticked, since it still has the base term.
    Condition = {};
    reject();
}
