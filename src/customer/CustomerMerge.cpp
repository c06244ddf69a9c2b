/*
 * Merges two ticked customers through a dialog in which the user settles each value of the merged
 * row. MergeTickedCustomers sums up the two rows, hands sums and RecIDs to the dialog and runs it;
 * FormShow then offers both customers' values in every box. On OK, entry() gathers the boxes and
 * MergeCustomers does the work. Confirmed carries the outcome back to the caller, which reloads
 * the customer page only when it is not 0. The table mergeFields ties the boxes together: buildUi,
 * FormShow and entry() all go by its columns.
 */
#include "customer/CustomerMerge.h"

#include "customer/Customer.h"
#include "customer/CustomerMergeRecord.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/Guarded.h"
#include "ui/LayoutList.h"
#include "ui/SampleFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace CustomerMerge_detail {

// One box of the dialog: where it stands, and which column it is filled from.
struct MergeField
{
    int row;
    const char *caption;
    const char *control;
    // Also the key under which comboOf finds the box.
    const char *column;
    int span; // columns of the grid the box takes
    // The member that entry() writes the box's text into, so a new field needs a table line and no
    // further code there.
    QString CustomerMergeEntry::*text;
};

// In the order the merged row is written.
const MergeField mergeFields[] = {
    {1, "网名：", "suiComboBox1", "customerID", 1, &CustomerMergeEntry::customerID},
    {1, "姓名：", "suiComboBox2", "Name", 1, &CustomerMergeEntry::Name},
    {1, "类别：", "suiComboBox3", "Class", 1, &CustomerMergeEntry::Class},
    {2, "省/州：", "suiComboBox5", "province", 1, &CustomerMergeEntry::province},
    {2, "城市：", "suiComboBox6", "City", 1, &CustomerMergeEntry::City},
    {2, "城区：", "suiComboBox7", "Area", 1, &CustomerMergeEntry::Area},
    {3, "地址：", "suiComboBox8", "Adr", 5, &CustomerMergeEntry::Adr},
    {4, "邮编：", "suiComboBox9", "Zip", 1, &CustomerMergeEntry::Zip},
    {4, "电话：", "suiComboBox10", "Tel", 1, &CustomerMergeEntry::Tel},
    {4, "手机：", "suiComboBox11", "cellphone", 1, &CustomerMergeEntry::cellphone},
    {5, "Email：", "suiComboBox12", "eMail", 1, &CustomerMergeEntry::eMail},
    {5, "QQ/MSN：", "suiComboBox13", "QQ", 1, &CustomerMergeEntry::QQ},
    {5, "会员等级：", "suiComboBox14", "memberGrade", 1, &CustomerMergeEntry::memberGrade},
    {6, "会员编号：", "suiComboBox15", "memberID", 1, &CustomerMergeEntry::memberID},
    {6, "消费积分：", "suiComboBox16", "score", 1, &CustomerMergeEntry::score},
    {7, "风格：", "suiComboBox17", "style", 1, &CustomerMergeEntry::style},
    {7, "购买力：", "suiComboBox18", "purchasing_power", 1, &CustomerMergeEntry::purchasing_power},
    {7, "价格敏感：", "suiComboBox19", "price_sensitive", 1, &CustomerMergeEntry::price_sensitive},
    {8, "客户印象：", "suiComboBox20", "feelings", 1, &CustomerMergeEntry::feelings},
    {6, "预存余额：", "suiComboBox21", "preDeposit", 1, &CustomerMergeEntry::preDeposit},
    {10, "交易次数：", "suiComboBox26", "times", 1, &CustomerMergeEntry::times},
    {8, "交易额：", "suiComboBox27", "amount", 1, &CustomerMergeEntry::amount},
    {8, "交易额(含邮资)：", "suiComboBox28", "amount_include_ship", 1,
     &CustomerMergeEntry::amount_include_ship},
    {9, "自定义1：", "suiComboBox22", "Reserved1", 1, &CustomerMergeEntry::Reserved1},
    {9, "自定义2：", "suiComboBox23", "Reserved2", 1, &CustomerMergeEntry::Reserved2},
    {9, "自定义3：", "suiComboBox24", "Reserved3", 1, &CustomerMergeEntry::Reserved3},
    {11, "备注：", "suiComboBox25", "Remark", 5, &CustomerMergeEntry::Remark},
    {10, "分销商号：", "suiComboBox29", "FX_uID", 1, &CustomerMergeEntry::FX_uID},
};

// Shown with the sums, not with the first customer's value.
const QStringList numberColumns = {QStringLiteral("score"), QStringLiteral("preDeposit"),
                                   QStringLiteral("times"), QStringLiteral("amount"),
                                   QStringLiteral("amount_include_ship")};

} // namespace CustomerMerge_detail

TForm_CustomerMerge::TForm_CustomerMerge(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_CustomerMerge"));
    setWindowTitle(QStringLiteral("合并客户"));
    buildUi();
}

void TForm_CustomerMerge::buildUi()
{
    using namespace CustomerMerge_detail;
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // The next free grid column of each row, needed because the table does not keep the fields of
    // a row together. In row 1 the first label and box take columns 0 and 1, so the next label
    // goes to 2; the address box with its span of 5 takes 1 to 5.
    QMap<int, int> nextColumn;
    for (const MergeField &field : mergeFields) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(QString::fromLatin1(field.control));
        combo->setEditable(true);
        // Typed text stays in the edit line and does not join the list, which keeps offering just
        // the customers' own values.
        combo->setInsertPolicy(QComboBox::NoInsert);
        const int column = nextColumn.value(field.row);
        grid->addWidget(new QLabel(QString::fromUtf8(field.caption), this), field.row, column);
        grid->addWidget(combo, field.row, column + 1, 1, field.span);
        nextColumn[field.row] = column + 1 + field.span;
        m_fields.append({QString::fromLatin1(field.column), combo});
    }
    for (const char *money : {"preDeposit", "amount", "amount_include_ship"})
        FitToMoney(comboOf(QString::fromLatin1(money)));
    CheckBox1 = new QCheckBox(QStringLiteral("黑名单"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Row 10 already holds two label and box pairs, so its next column is 4; the + 1 puts the
    // check box in column 5, under the boxes and not under the labels.
    grid->addWidget(CheckBox1, 10, nextColumn.value(10) + 1);
    layout->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("确定[&O]"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn4 = new QPushButton(QStringLiteral("关闭[&C]"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn4);
    layout->addLayout(buttons);
    // The dialog keeps the size its contents ask for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One tick a second; the timer is not started until a merge has succeeded.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm_CustomerMerge::Timer1Timer);
    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_CustomerMerge::BitBtn1Click));
    connect(BitBtn4, &QPushButton::clicked, this, &TForm_CustomerMerge::BitBtn4Click);
}

QComboBox *TForm_CustomerMerge::comboOf(const QString &column) const
{
    for (const auto &field : m_fields) {
        if (field.first == column)
            return field.second;
    }
    // Callers use the answer without testing it, so they may only ask for columns listed in
    // mergeFields.
    return nullptr;
}

void TForm_CustomerMerge::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. Filling the boxes again then would discard what the user has chosen.
    if (!event->spontaneous())
        RunGuarded([this] { FormShow(); });
}

void TForm_CustomerMerge::FormShow()
{
    using namespace CustomerMerge_detail;
    // The RecIDs and sums must be set before the dialog is shown, as everything here is read from
    // them.
    if (const std::optional<QSqlRecord> first = ReadCustomerRow(FirstRecID)) {
        FirstCustomerID = first->value(QStringLiteral("customerID")).toString();
        for (const auto &[column, combo] : m_fields) {
            combo->clear();
            combo->addItem(RecordTableModel::valueText(first->value(column)));
            if (!numberColumns.contains(column))
                combo->setEditText(combo->itemText(0));
        }
    }
    if (const std::optional<QSqlRecord> second = ReadCustomerRow(SecondRecID)) {
        SecondCustomerID = second->value(QStringLiteral("customerID")).toString();
        for (const auto &[column, combo] : m_fields) {
            // The second customer's value is only added as a choice: the text shown is remembered
            // and put back, so the first customer's value stays preset.
            const QString shown = combo->currentText();
            combo->addItem(RecordTableModel::valueText(second->value(column)));
            combo->setEditText(shown);
        }
    }
    // The number boxes start with the sums of both customers, while their lists still offer the
    // single values. The profit sum has no box.
    comboOf(QStringLiteral("score"))->setEditText(ScoreSum.text());
    comboOf(QStringLiteral("preDeposit"))->setEditText(PreDepositSum.text());
    comboOf(QStringLiteral("times"))->setEditText(QString::number(TimesSum));
    comboOf(QStringLiteral("amount"))->setEditText(AmountSum.text());
    comboOf(QStringLiteral("amount_include_ship"))->setEditText(AmountInclShipSum.text());
    // Each showing starts as not merged, with the full countdown.
    Confirmed = 0;
    Countdown = 10;
    CheckBox1->setChecked(false);
}

CustomerMergeEntry TForm_CustomerMerge::entry() const
{
    CustomerMergeEntry entry;
    entry.FirstRecID = FirstRecID;
    entry.SecondRecID = SecondRecID;
    entry.FirstCustomerID = FirstCustomerID;
    entry.SecondCustomerID = SecondCustomerID;
    for (const CustomerMerge_detail::MergeField &field : CustomerMerge_detail::mergeFields)
        entry.*field.text = comboOf(QString::fromLatin1(field.column))->currentText();
    entry.blacklist = CheckBox1->isChecked();
    // The sums go along as they were handed in, apart from the box texts, which the user may have
    // changed.
    entry.shownSums.amount = AmountSum;
    entry.shownSums.score = ScoreSum;
    entry.shownSums.times = TimesSum;
    entry.shownSums.amountInclShip = AmountInclShipSum;
    entry.shownSums.preDeposit = PreDepositSum;
    entry.shownSums.profit = ProfitSum;
    return entry;
}

void TForm_CustomerMerge::BitBtn1Click()
{
    const CustomerMergeResult result = MergeCustomers(entry());
    // After a refusal the dialog stays open with its entries, so the user can correct them and
    // press OK again.
    if (!result.merged()) {
        dialogs().warning(result.message);
        return;
    }
    // Set before the countdown, so the merge also counts when the user closes the window without
    // waiting. Both buttons are locked because a second OK would run the merge again, and the
    // close button would set Confirmed back to 0 and the page would not be reloaded.
    Confirmed = 1;
    BitBtn1->setEnabled(false);
    BitBtn4->setEnabled(false);
    Timer1->start();
}

void TForm_CustomerMerge::Timer1Timer()
{
    // Counts down from 10: the first tick shows 9, and the tenth reaches 0 and closes the dialog,
    // about ten seconds after the merge.
    --Countdown;
    BitBtn1->setText(QStringLiteral("倒计时：%1").arg(Countdown));
    BitBtn1->repaint();
    if (Countdown <= 0) {
        Timer1->stop();
        close();
    }
}

void TForm_CustomerMerge::BitBtn4Click()
{
    Confirmed = 0;
    close();
}

void MergeTickedCustomers(TForm_Customer &window)
{
    // Exactly two rows are needed; fewer and more are refused with messages of their own.
    const QList<int> ticked = window.ListView1->records()->tickedRows();
    if (ticked.size() < 2) {
        dialogs().warning(QStringLiteral("请勾选要合并的客户两条记录！"));
        return;
    }
    if (ticked.size() > 2) {
        dialogs().warning(QStringLiteral("勾选的待合并的客户记录多于两条！"));
        return;
    }
    TForm_CustomerMerge dialog(&window);
    QList<qint64> recIds;
    // The order of the ticked rows decides who is first, and the first customer's values are the
    // ones preset in the boxes.
    for (int i = 0; i < 2; ++i)
        recIds << window.ListView1->hiddenValue(ticked.at(i), QStringLiteral("RecID")).toLongLong();
    // All of this is filled in before exec(), which shows the dialog and thereby runs FormShow.
    const CustomerMergeSums sums = SumCustomerTotals(recIds);
    dialog.AmountSum = sums.amount;
    dialog.ScoreSum = sums.score;
    dialog.TimesSum = sums.times;
    dialog.AmountInclShipSum = sums.amountInclShip;
    dialog.PreDepositSum = sums.preDeposit;
    dialog.ProfitSum = sums.profit;
    dialog.FirstRecID = recIds.at(0);
    dialog.SecondRecID = recIds.at(1);
    dialog.exec();
    // Still 0 when the dialog was closed without a merge; the page then stays as it is.
    if (dialog.Confirmed == 0)
        return;
    // The old rows went in the merge's own transaction.
    dialogs().info(QStringLiteral("客户合并完成！"));
    window.LoadCustomerPage();
}
