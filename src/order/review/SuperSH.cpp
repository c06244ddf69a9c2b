/*
 * Turns a form of optional search criteria into a bound SQL condition on orders. On confirmation
 * the controls are read into a plain AdvancedCriteria, which is first checked and then translated;
 * both steps are free functions that touch no widget. The check has to come first, because the
 * translation parses the number texts without looking at the parse result. A refusal names the
 * control to focus by its objectName, so the names given while building the form matter to the
 * code.
 */
#include "order/review/SuperSH.h"

#include "catalogue/ShopRecord.h"
#include "core/AppGlobals.h"
#include "core/TableRows.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/Guarded.h"
#include "ui/SampleFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace supersh_detail {

bool isNumber(const QString &text)
{
    return Text::parseNumber(text, nullptr);
}

// The parse result is ignored here, so a text must have passed isNumber() in CheckAdvancedCriteria
// before its value goes into a condition.
double number(const QString &text)
{
    double value = 0;
    Text::parseNumber(text, &value);
    return value;
}

// A trimmed text for binding: the empty text stays a text, never NULL.
QString text(const QString &value)
{
    const QString trimmed = Text::trim(value);
    // Qt binds a null QString as SQL NULL, and a comparison with NULL matches no row; the empty
    // literal is not null, so an empty remark can still be searched for.
    return trimmed.isNull() ? QStringLiteral("") : trimmed;
}

// Adds one test to a condition that already has text, since it begins with AND. The parentheses
// keep the test together whatever operators it holds. The values must come in the order of the
// question marks in sql, because they are bound by position.
void append(BoundSql &condition, const QString &sql, const QVariantList &values)
{
    condition.sql += QStringLiteral(" AND (") + sql + u')';
    condition.values += values;
}

// Tests a half-open range that stops before the day after the last. For 2024-03-01 to 2024-03-31
// the bounds are 2024-03-01 and 2024-04-01, so an order timed 18:30 on the 31st still matches. The
// column is joined into the SQL because a name cannot be bound; the callers pass literals.
void appendRange(BoundSql &condition, const QString &column,
                 const AdvancedCriteria::DateRange &range)
{
    if (!range.on)
        return;
    append(condition, column + QStringLiteral(">=? AND ") + column + QStringLiteral("<?"),
           {Clock::dateText(range.from), Clock::dateText(range.to.addDays(1))});
}

// An empty list leaves the box as it was instead of clearing it. Otherwise the first new item
// becomes the choice, so a box filled here opens with a value, unlike the fixed lists.
void fill(QComboBox *box, const QStringList &items)
{
    if (items.isEmpty())
        return;
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(0);
}

void fill(QComboBox *box, const QString &sql)
{
    fill(box, FirstColumnTexts(Db::select(MainConnStr, sql)));
}

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items = {})
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // Filling an empty box makes Qt select its first item, which is why the index is reset
    // afterwards.
    box->addItems(items);
    // The fixed lists open empty: a ticked criterion wants a choice.
    box->setCurrentIndex(-1);
    return box;
}

QDateEdit *picker(QWidget *parent, const char *name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return edit;
}

QLineEdit *lineEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QCheckBox *tick(QWidget *parent, const QString &text, const char *name)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace supersh_detail

// Works through the table in order and reports the first failure, so with both an empty shop and a
// bad profit the shop is named. A criterion that is off cannot fail, since each row begins with
// its switch. Date ranges and the remark have no row: a ticked, empty remark passes and searches
// for the empty text.
std::optional<AdvancedCriteriaProblem> CheckAdvancedCriteria(const AdvancedCriteria &c)
{
    using supersh_detail::isNumber;
    const auto blank = [](const QString &text) { return Text::trim(text).isEmpty(); };
    const struct
    {
        bool failed;
        const char *message;
        const char *control;
    } checks[] = {
        {c.classOn && blank(c.customerClass), "客户类别不能为空！", "ComboBox2"},
        {c.shopOn && blank(c.shop), "店铺不能为空！", "ComboBox6"},
        {c.chargeOn && blank(c.chargeType), "结算方式不能为空！", "suiComboBox1"},
        {c.styleOn && blank(c.shippingStyle), "发货方式不能为空！", "ComboBox7"},
        {c.stageOn && blank(c.stage), "当前状态不能为空！", "CheckBox7"},
        {c.profitOn && !isNumber(c.profitFrom), "毛利应该为数字！", "Edit5"},
        {c.profitOn && !isNumber(c.profitTo), "毛利应该为数字！", "Edit6"},
        {c.valueOn && !isNumber(c.valueFrom), "交易额应该为数字！", "suiEdit1"},
        {c.valueOn && !isNumber(c.valueTo), "交易额应该为数字！", "suiEdit2"},
    };
    for (const auto &check : checks) {
        if (check.failed)
            return AdvancedCriteriaProblem{QString::fromUtf8(check.message),
                                           QString::fromLatin1(check.control)};
    }
    return std::nullopt;
}

// Builds the text and the values in step. With just the shop on and set to A, the result is
// TradeNO<>'pp' AND (Shop=?) with the one value A. The criteria are joined by AND, so an order
// must meet all that are on.
BoundSql AdvancedSearchCondition(const AdvancedCriteria &c)
{
    using namespace supersh_detail;
    BoundSql condition{QStringLiteral("TradeNO<>'pp'"), {}};
    appendRange(condition, QStringLiteral("TradeTime"), c.tradeDate);
    appendRange(condition, QStringLiteral("RcvTime"), c.settleDate);
    appendRange(condition, QStringLiteral("sndTime"), c.shipDate);
    appendRange(condition, QStringLiteral("overTime"), c.finishDate);
    if (c.shopOn)
        append(condition, QStringLiteral("Shop=?"), {text(c.shop)});
    if (c.chargeOn)
        append(condition, QStringLiteral("ChargeType=?"), {text(c.chargeType)});
    if (c.styleOn)
        append(condition, QStringLiteral("sndStyle=?"), {text(c.shippingStyle)});
    if (c.stageOn)
        append(condition, QStringLiteral("TradeStatus=?"), {text(c.stage)});
    if (c.remarkOn)
        append(condition, QStringLiteral("Remark=?"), {text(c.remark)});
    // The upper bound comes first in the SQL, so valueTo is bound before valueFrom; both ends are
    // included. A range from 100 to 500 binds 500, then 100.
    if (c.valueOn)
        append(condition, QStringLiteral("TradeValue<=? AND TradeValue>=?"),
               {number(c.valueTo), number(c.valueFrom)});
    if (c.profitOn)
        append(condition, QStringLiteral("Profit<=? AND Profit>=?"),
               {number(c.profitTo), number(c.profitFrom)});
    // The class is looked up in the customer table: an order matches when its CustomerID is among
    // the customers of that class.
    if (c.classOn)
        append(condition,
               QStringLiteral("CustomerID IN (SELECT customerID FROM zt_Customer WHERE Class=?)"),
               {text(c.customerClass)});
    return condition;
}

TForm_SuperSH::TForm_SuperSH(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_SuperSH"));
    setWindowTitle(QStringLiteral("高级查询"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    buildUi();
    setFixedSize(542, 281);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm_SuperSH::BitBtn1Click));
    connect(suiButton1, &QPushButton::clicked, this, &TForm_SuperSH::suiButton1Click);
}

void TForm_SuperSH::buildUi()
{
    using namespace supersh_detail;
    CheckBox1 = tick(this, QStringLiteral("成交日期："), "CheckBox1");
    // The one criterion ticked from the start; with the dates set in FormShow() an untouched form
    // searches the current month up to today.
    CheckBox1->setChecked(true);
    DateTimePicker1 = picker(this, "DateTimePicker1");
    DateTimePicker2 = picker(this, "DateTimePicker2");
    CheckBox2 = tick(this, QStringLiteral("结算日期："), "CheckBox2");
    DateTimePicker3 = picker(this, "DateTimePicker3");
    DateTimePicker4 = picker(this, "DateTimePicker4");
    suiCheckBox2 = tick(this, QStringLiteral("发货日期："), "suiCheckBox2");
    DateTimePicker5 = picker(this, "DateTimePicker5");
    DateTimePicker6 = picker(this, "DateTimePicker6");
    suiCheckBox3 = tick(this, QStringLiteral("结束日期："), "suiCheckBox3");
    DateTimePicker7 = picker(this, "DateTimePicker7");
    DateTimePicker8 = picker(this, "DateTimePicker8");
    CheckBox9 = tick(this, QStringLiteral("客户类别："), "CheckBox9");
    ComboBox2 = combo(this, "ComboBox2");
    CheckBox11 = tick(this, QStringLiteral("所在店铺："), "CheckBox11");
    ComboBox6 = combo(this, "ComboBox6");
    CheckBox7 = tick(this, QStringLiteral("当前状态："), "CheckBox7");
    ComboBox1 = combo(this, "ComboBox1",
                      {QStringLiteral("确认订单"), QStringLiteral("收款发货"),
                       QStringLiteral("交易完成"), QStringLiteral("交易取消")});
    CheckBox4 = tick(this, QStringLiteral("结算方式："), "CheckBox4");
    suiComboBox1 = combo(this, "suiComboBox1",
                         {QStringLiteral("担保交易"), QStringLiteral("银行收款"),
                          QStringLiteral("现金收款"), QStringLiteral("快递代收"),
                          QStringLiteral("欠款计应收"), QStringLiteral("客户预存款")});
    CheckBox13 = tick(this, QStringLiteral("发货方式："), "CheckBox13");
    ComboBox7 = combo(this, "ComboBox7");
    suiCheckBox1 = tick(this, QStringLiteral("交易额："), "suiCheckBox1");
    suiEdit1 = lineEdit(this, "suiEdit1");
    suiEdit2 = lineEdit(this, "suiEdit2");
    CheckBox8 = tick(this, QStringLiteral("毛    利："), "CheckBox8");
    Edit5 = lineEdit(this, "Edit5");
    Edit6 = lineEdit(this, "Edit6");
    CheckBox16 = tick(this, QStringLiteral("备注："), "CheckBox16");
    suiEdit3 = lineEdit(this, "suiEdit3");
    // The ranges of the amount and of the gross profit.
    for (QLineEdit *money : {suiEdit1, suiEdit2, Edit5, Edit6})
        FitToMoney(money);
    BitBtn1 = new QPushButton(QStringLiteral("确定[&O]"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    suiButton1 = new QPushButton(QStringLiteral("取消[&C]"), this);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));

    auto *grid = new QGridLayout;
    const auto range = [&](int row, QCheckBox *box, QWidget *from, QWidget *to) {
        grid->addWidget(box, row, 0);
        grid->addWidget(from, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("至"), this), row, 2, Qt::AlignCenter);
        grid->addWidget(to, row, 3);
    };
    const auto pair = [&](int row, QCheckBox *left, QWidget *leftValue, QCheckBox *right,
                          QWidget *rightValue) {
        grid->addWidget(left, row, 0);
        grid->addWidget(leftValue, row, 1);
        if (right) {
            grid->addWidget(right, row, 4);
            grid->addWidget(rightValue, row, 5);
        }
    };
    range(0, CheckBox1, DateTimePicker1, DateTimePicker2);
    range(1, CheckBox2, DateTimePicker3, DateTimePicker4);
    range(2, suiCheckBox2, DateTimePicker5, DateTimePicker6);
    range(3, suiCheckBox3, DateTimePicker7, DateTimePicker8);
    pair(4, CheckBox9, ComboBox2, CheckBox11, ComboBox6);
    pair(5, CheckBox7, ComboBox1, CheckBox4, suiComboBox1);
    // The amount sits in the right half of this row, so its second bound is added separately in
    // columns 6 and 7.
    pair(6, CheckBox13, ComboBox7, suiCheckBox1, suiEdit1);
    grid->addWidget(new QLabel(QStringLiteral("至"), this), 6, 6);
    grid->addWidget(suiEdit2, 6, 7);
    range(7, CheckBox8, Edit5, Edit6);
    grid->addWidget(CheckBox16, 8, 0);
    grid->addWidget(suiEdit3, 8, 1, 1, 7);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(suiButton1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
}

// FormShow() resets the dates and refills the lists, so it goes through runOnFirstShow with
// m_shown; running it at each show would discard what the user had set.
void TForm_SuperSH::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

// On 2024-05-17 the ranges run from 2024-05-01 to 2024-05-17. Unticked ranges get their dates too,
// so ticking one gives it a period at once.
void TForm_SuperSH::FormShow()
{
    const QDate today = Clock::today();
    const QDate monthStart(today.year(), today.month(), 1);
    for (QDateEdit *start : {DateTimePicker1, DateTimePicker3, DateTimePicker5, DateTimePicker7})
        start->setDate(monthStart);
    for (QDateEdit *end : {DateTimePicker2, DateTimePicker4, DateTimePicker6, DateTimePicker8})
        end->setDate(today);
    supersh_detail::fill(ComboBox2,
                         QStringLiteral("SELECT Class FROM zt_CustomerClass ORDER BY Hot DESC"));
    supersh_detail::fill(ComboBox6, ReadShopNames());
    supersh_detail::fill(ComboBox7,
                         QStringLiteral("SELECT Style FROM zt_SndStyle ORDER BY Hot DESC"));
}

// Copies the controls as they stand, ticked or not, without trimming or parsing. Values of
// unticked criteria have no effect, because the check and the condition both look at the switch
// first.
AdvancedCriteria TForm_SuperSH::criteria() const
{
    AdvancedCriteria c;
    const auto range = [](QCheckBox *box, QDateEdit *from, QDateEdit *to) {
        return AdvancedCriteria::DateRange{box->isChecked(), from->date(), to->date()};
    };
    c.tradeDate = range(CheckBox1, DateTimePicker1, DateTimePicker2);
    c.settleDate = range(CheckBox2, DateTimePicker3, DateTimePicker4);
    c.shipDate = range(suiCheckBox2, DateTimePicker5, DateTimePicker6);
    c.finishDate = range(suiCheckBox3, DateTimePicker7, DateTimePicker8);
    c.classOn = CheckBox9->isChecked();
    c.customerClass = ComboBox2->currentText();
    c.shopOn = CheckBox11->isChecked();
    c.shop = ComboBox6->currentText();
    c.stageOn = CheckBox7->isChecked();
    c.stage = ComboBox1->currentText();
    c.chargeOn = CheckBox4->isChecked();
    c.chargeType = suiComboBox1->currentText();
    c.styleOn = CheckBox13->isChecked();
    c.shippingStyle = ComboBox7->currentText();
    c.valueOn = suiCheckBox1->isChecked();
    c.valueFrom = suiEdit1->text();
    c.valueTo = suiEdit2->text();
    c.profitOn = CheckBox8->isChecked();
    c.profitFrom = Edit5->text();
    c.profitTo = Edit6->text();
    c.remarkOn = CheckBox16->isChecked();
    c.remark = suiEdit3->text();
    return c;
}

// A refused form stays open with WhereClause unchanged, so the user can correct the entry and
// confirm again.
void TForm_SuperSH::BitBtn1Click()
{
    const AdvancedCriteria c = criteria();
    if (const auto problem = CheckAdvancedCriteria(c)) {
        dialogs().message(problem->message);
        if (auto *control = findChild<QWidget *>(problem->control))
            control->setFocus();
        return;
    }
    WhereClause = AdvancedSearchCondition(c);
    accept();
}

void TForm_SuperSH::suiButton1Click()
{
    reject();
}
