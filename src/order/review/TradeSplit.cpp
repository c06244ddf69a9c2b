/*
 * Splits one order in two: the source order is shown above, the new one below, and quantities
 * typed in the source grid decide what moves. The SplitModel in m_model holds the figures; the
 * handlers pass edits to it and then redraw the fields that depend on them. TradeID must be set
 * before the dialog is first shown, since FormShow() loads that order. The user then builds the
 * new order, may discard it and build again, and confirms, which is the point where WriteSplit is
 * called. While code fills the widgets, m_showing is above zero so that their change signals are
 * not taken for user input.
 */
#include "order/review/TradeSplit.h"

#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/GridLayout.h"
#include "ui/Guarded.h"
#include "ui/SampleFit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace tradesplit_detail {

const QString Tick = QStringLiteral("√");
const QColor MoneyGreen(192, 220, 192);

// The width is a starting value: grid() passes it with the heading through FittedSaleLineWidth
// before using it.
struct ColumnSpec
{
    const char *heading;
    int width;
};

// The order must match the text lists in showSourceLines() and showNewLines(), because rows are
// filled by position. The last column of each table is the one the user may edit, so a column
// added at the end would take that role over.
const ColumnSpec SourceColumns[] = {{"", 18},         {"编号", 80},    {"名称", 220},  {"规格", 60},
                                    {"单位", 30},     {"数量", 28},    {"单价", 38},   {"折扣", 28},
                                    {"金额", 38},     {"赠品", 40},    {"组合装", 40}, {"备注", 70},
                                    {"剩余数量", 50}, {"分拆数量", 50}};
const ColumnSpec NewColumns[] = {{"", 18},     {"编号", 80}, {"名称", 250},  {"规格", 70},
                                 {"单位", 30}, {"数量", 50}, {"单价", 38},   {"折扣", 28},
                                 {"金额", 38}, {"赠品", 40}, {"组合装", 40}, {"备注", 100}};

// The mark boxes fill their list when first dropped down.
class MarkBox : public QComboBox
{
public:
    explicit MarkBox(QWidget *parent)
        : QComboBox(parent)
    {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
    }
    std::function<void()> aboutToDrop;

    // The hook runs first because QComboBox opens no popup while its list is empty. Without a hook
    // the box behaves like a plain one.
    void showPopup() override
    {
        if (aboutToDrop)
            aboutToDrop();
        QComboBox::showPopup();
    }
};

// The column count N comes from the array itself, so the table and its specification cannot differ
// in length. The table starts without rows; the show methods set the row count.
template <size_t N>
QTableWidget *grid(QWidget *parent, const char *name, const ColumnSpec (&columns)[N])
{
    auto *table = new QTableWidget(0, int(N), parent);
    table->setObjectName(QString::fromLatin1(name));
    QStringList headings;
    for (const ColumnSpec &column : columns)
        headings << QString::fromUtf8(column.heading);
    table->setHorizontalHeaderLabels(headings);
    int total = 0;
    for (int i = 0; i < int(N); ++i) {
        table->setColumnWidth(i, FittedSaleLineWidth(columns[i].width, headings.at(i)));
        total += table->columnWidth(i);
    }
    // Every column in view, so the dialog makes room for them.
    table->setMinimumWidth(TableWidthShowing(table, total));
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(19);
    table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Editing may start on any click or key; it is the item flags set in cell() that hold it to
    // the last column.
    table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    return table;
}

// One cell; only the last column takes typing, the others are shaded as fixed.
QTableWidgetItem *cell(const QString &text, bool editable)
{
    auto *item = new QTableWidgetItem(text);
    if (editable) {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    } else {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setBackground(MoneyGreen);
    }
    return item;
}

// The row must already exist, so callers set the row count first. Each call puts new items in
// place of the old ones, and the table reports that as cell changes, so callers also raise
// m_showing around it. In the source grid the last of the 14 columns, index 13, becomes editable.
void fillRow(QTableWidget *table, int row, const QStringList &texts)
{
    const int last = table->columnCount() - 1;
    for (int column = 0; column < texts.size(); ++column)
        table->setItem(row, column, cell(texts.at(column), column == last));
}

// Greyed is a matter of colour alone: such a box still takes typing, and connectHandlers() carries
// the text to the model.
QLineEdit *box(QWidget *parent, const char *name, bool greyed = false, int width = 80)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFixedWidth(width);
    if (greyed)
        edit->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    return edit;
}

QWidget *headerBar(QWidget *parent, const QString &title, const QString &colour, QLineEdit *numbers,
                   const char *name)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setAutoFillBackground(true);
    // The selector names the bar itself, so the colour does not spread to the labels and the edit
    // inside it. That is why the object name is set to the same text.
    bar->setStyleSheet(
        QStringLiteral("#%1 { background: %2; }").arg(QString::fromLatin1(name), colour));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new QLabel(title, bar));
    layout->addStretch();
    layout->addWidget(new QLabel(QStringLiteral("原始单号："), bar));
    // Adding the edit to this layout makes the bar its parent, although it was created as a child
    // of the dialog.
    layout->addWidget(numbers);
    return bar;
}

QString tick(bool on)
{
    return on ? Tick : QString();
}

} // namespace tradesplit_detail

// The order matters: the width is taken from the layout that buildUi() creates, and the
// connections need its widgets. A layout minimum of 800 gives a width of 850, one of 910 gives
// 910.
TForm_TradeSplit::TForm_TradeSplit(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form_TradeSplit"));
    setWindowTitle(QStringLiteral("订单拆分"));
    buildUi();
    // As designed, or wider where the goods columns need more in the program's font.
    setFixedSize(qMax(850, layout()->minimumSize().width()), 527);
    connectHandlers();
}

void TForm_TradeSplit::buildUi()
{
    using namespace tradesplit_detail;
    suiEdit4 = box(this, "suiEdit4", false, 247);
    Panel2 = headerBar(this, QStringLiteral("主订单"), QStringLiteral("palette(button)"), suiEdit4,
                       "Panel2");
    StringGrid1 = grid(this, "StringGrid1", SourceColumns);
    suiEdit13 = box(this, "suiEdit13", true);
    suiEdit14 = box(this, "suiEdit14");
    suiEdit15 = box(this, "suiEdit15", true);
    auto *markBox1 = new MarkBox(this);
    // The drop-down arrives as a virtual call and not as a signal, so RunGuarded wraps it here in
    // place of the Guarded connections used for the buttons.
    markBox1->aboutToDrop = [this] { RunGuarded([this] { suiComboBox1DropDown(); }); };
    suiComboBox1 = markBox1;
    suiComboBox1->setObjectName(QStringLiteral("suiComboBox1"));
    SpeedButton3 = NewFlatButton(QStringLiteral("拆分有库存货品"), "SpeedButton3", this);
    SpeedButton4 = NewFlatButton(QStringLiteral("拆分代销货品"), "SpeedButton4", this);
    SpeedButton1 = new QPushButton(QStringLiteral("生成新订单"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));

    suiEdit5 = box(this, "suiEdit5", false, 247);
    Panel4 = headerBar(this, QStringLiteral("新订单"), QStringLiteral("rgb(191, 205, 219)"),
                       suiEdit5, "Panel4");
    StringGrid2 = grid(this, "StringGrid2", NewColumns);
    suiEdit1 = box(this, "suiEdit1", true);
    suiEdit2 = box(this, "suiEdit2");
    suiEdit3 = box(this, "suiEdit3", true);
    for (QLineEdit *money : {suiEdit13, suiEdit14, suiEdit15, suiEdit1, suiEdit2, suiEdit3})
        FitToMoney(money);
    auto *markBox2 = new MarkBox(this);
    markBox2->aboutToDrop = [this] { RunGuarded([this] { suiComboBox2DropDown(); }); };
    suiComboBox2 = markBox2;
    suiComboBox2->setObjectName(QStringLiteral("suiComboBox2"));
    SpeedButton2 = NewFlatButton(QStringLiteral("作废新订单"), "SpeedButton2", this);
    BitBtn1 = new QPushButton(QStringLiteral("确定[&O]"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("取消[&C]"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    // Lays out the totals of either order, with as many buttons at the end as are passed in. The
    // fields move to the frame's panel once the row is added to its layout.
    const auto totalsRow = [this](QLineEdit *total, QLineEdit *postage, QLineEdit *due,
                                  QComboBox *mark, QList<QToolButton *> buttons) {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("货款合计："), this));
        row->addWidget(total);
        row->addWidget(new QLabel(QStringLiteral("应收邮资："), this));
        row->addWidget(postage);
        row->addWidget(new QLabel(QStringLiteral("应收合计："), this));
        row->addWidget(due);
        row->addWidget(new QLabel(QStringLiteral("标记："), this));
        row->addWidget(mark);
        row->addStretch();
        for (QToolButton *button : buttons)
            row->addWidget(button);
        return row;
    };
    const auto frame = [this](QWidget *bar, QTableWidget *table, QHBoxLayout *totals) {
        auto *panel = new QFrame(this);
        panel->setFrameShape(QFrame::StyledPanel);
        auto *layout = new QVBoxLayout(panel);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(bar);
        // The table takes the spare height. Both frames get the same stretch in the dialog, so the
        // two grids share the room.
        layout->addWidget(table, 1);
        layout->addLayout(totals);
        return panel;
    };

    auto *middle = new QHBoxLayout;
    middle->addStretch();
    middle->addWidget(SpeedButton1);
    middle->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame(Panel2, StringGrid1,
                            totalsRow(suiEdit13, suiEdit14, suiEdit15, suiComboBox1,
                                      {SpeedButton3, SpeedButton4})),
                      1);
    layout->addLayout(middle);
    layout->addWidget(frame(Panel4, StringGrid2,
                            totalsRow(suiEdit1, suiEdit2, suiEdit3, suiComboBox2, {SpeedButton2})),
                      1);
    layout->addLayout(buttons);
}

// Two kinds of signal are used on purpose. A box connected by textChanged or currentTextChanged
// also reports changes made by code and so tests m_showing; one connected by textEdited reports
// typing alone and needs no test.
void TForm_TradeSplit::connectHandlers()
{
    connect(SpeedButton1, &QPushButton::clicked, this,
            Guarded(this, &TForm_TradeSplit::SpeedButton1Click));
    connect(SpeedButton2, &QToolButton::clicked, this,
            Guarded(this, &TForm_TradeSplit::SpeedButton2Click));
    connect(SpeedButton3, &QToolButton::clicked, this,
            Guarded(this, &TForm_TradeSplit::SpeedButton3Click));
    connect(SpeedButton4, &QToolButton::clicked, this,
            Guarded(this, &TForm_TradeSplit::SpeedButton4Click));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm_TradeSplit::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_TradeSplit::BitBtn2Click);
    connect(StringGrid1, &QTableWidget::cellChanged, this, &TForm_TradeSplit::sourceCellChanged);
    connect(StringGrid2, &QTableWidget::cellChanged, this, &TForm_TradeSplit::newCellChanged);
    // Either platform-number box recomputes the source side's totals.
    connect(suiEdit4, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_showing == 0) {
            m_model.mainNumbers = text;
            UpdateMainOrderTotals();
        }
    });
    connect(suiEdit5, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_showing == 0) {
            m_model.newNumbers = text;
            UpdateMainOrderTotals();
        }
    });
    // A new postage changes the amount due, so the model takes it first and the totals are shown
    // after. The postage box itself is not rewritten, which leaves the cursor where the user is
    // typing.
    connect(suiEdit14, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_model.setMainPostage(text);
        showMainTotals();
    });
    connect(suiEdit2, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_model.setNewPostage(text);
        showNewTotals();
    });
    // A total typed by hand is stored as it stands, with no recalculation. It holds until the
    // model sets the total again.
    connect(suiEdit13, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_model.mainTotal = text; });
    connect(suiEdit15, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_model.mainDue = text; });
    connect(suiEdit1, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_model.newTotal = text; });
    connect(suiEdit3, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_model.newDue = text; });
    connect(suiComboBox1, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (m_showing == 0)
            m_model.mainMark = text;
    });
    connect(suiComboBox2, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (m_showing == 0)
            m_model.newMark = text;
    });
}

void TForm_TradeSplit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

// Loads the order and draws both sides from the model. The first fields are set with m_showing
// raised, because otherwise setting the platform numbers would write them back and recompute the
// totals halfway through. The totals come last, when the model is loaded and the grid is filled.
void TForm_TradeSplit::FormShow()
{
    m_model.load(TradeID);
    SourceTradeNO = m_model.sourceTradeNo();
    // A counter and not a flag, so one guarded stretch may run inside another without ending the
    // protection early.
    ++m_showing;
    suiEdit14->setText(m_model.mainPostage);
    suiEdit4->setText(m_model.mainNumbers);
    suiComboBox1->setEditText(m_model.mainMark);
    --m_showing;
    showSourceLines();
    showNewLines();
    UpdateMainOrderTotals();
    Done = false;
}

// Row i of the grid stands for line i of the model, and sourceCellChanged() relies on that when it
// passes the row on. The number shown is one higher, so the first line reads 1.
void TForm_TradeSplit::showSourceLines()
{
    using namespace tradesplit_detail;
    ++m_showing;
    const QList<SplitModel::SourceLine> &lines = m_model.lines();
    StringGrid1->setRowCount(int(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        const SplitModel::SourceLine &line = lines.at(row);
        fillRow(StringGrid1, row,
                {QString::number(row + 1), line.goodsNo, line.name, line.spec, line.unit,
                 line.count, line.price, line.discount, line.amount, tick(line.gift),
                 tick(line.bundle), line.remark, line.remaining, line.moved});
    }
    --m_showing;
}

// Keeps the same tie between row and line index, which newCellChanged() needs for the remarks. An
// empty list leaves the grid without rows.
void TForm_TradeSplit::showNewLines()
{
    using namespace tradesplit_detail;
    ++m_showing;
    const QList<SplitModel::NewLine> &lines = m_model.newLines();
    StringGrid2->setRowCount(int(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        const SplitModel::NewLine &line = lines.at(row);
        fillRow(StringGrid2, row,
                {QString::number(row + 1), line.goodsNo, line.name, line.spec, line.unit,
                 line.count, line.price, line.discount, line.amount, tick(line.gift),
                 tick(line.bundle), line.remark});
    }
    --m_showing;
}

// The postage is left out here: it is an input on this side, filled once in FormShow() and then
// changed by the user.
void TForm_TradeSplit::showMainTotals()
{
    ++m_showing;
    suiEdit13->setText(m_model.mainTotal);
    suiEdit15->setText(m_model.mainDue);
    --m_showing;
}

// Here the postage is written as well, because it is shown from the model after the new order has
// been built or discarded.
void TForm_TradeSplit::showNewTotals()
{
    ++m_showing;
    suiEdit1->setText(m_model.newTotal);
    suiEdit2->setText(m_model.newPostage);
    suiEdit3->setText(m_model.newDue);
    --m_showing;
}

// Passes a typed quantity to the model and shows what follows from it. A missing item counts as
// empty text. Just the remaining cell of the same row is rewritten; redrawing the grid would
// replace the very item whose change is being reported.
void TForm_TradeSplit::sourceCellChanged(int row, int column)
{
    if (m_showing > 0 || column != SourceMovedColumn)
        return;
    const QTableWidgetItem *item = StringGrid1->item(row, column);
    m_model.setMoved(row, item ? item->text() : QString());
    ++m_showing;
    if (QTableWidgetItem *remaining = StringGrid1->item(row, SourceRemainingColumn))
        remaining->setText(m_model.lines().at(row).remaining);
    --m_showing;
    showMainTotals();
}

void TForm_TradeSplit::newCellChanged(int row, int column)
{
    if (m_showing > 0 || column != NewRemarkColumn)
        return;
    const QTableWidgetItem *item = StringGrid2->item(row, column);
    // A remark changes no amount, so nothing is redrawn.
    m_model.setNewRemark(row, item ? item->text() : QString());
}

void TForm_TradeSplit::UpdateMainOrderTotals()
{
    m_model.updateMainTotals();
    showMainTotals();
}

void TForm_TradeSplit::UpdateNewOrderTotals()
{
    m_model.updateNewTotals();
    showNewTotals();
}

// The model may change the moved quantity of several lines at once, so the whole source grid is
// redrawn. The new order stays as it is until SpeedButton1Click() builds it.
void TForm_TradeSplit::SpeedButton3Click()
{
    m_model.moveInStock();
    showSourceLines();
    showMainTotals();
}

void TForm_TradeSplit::SpeedButton4Click()
{
    // Same course as for the goods in stock, with the model choosing the lines by another rule.
    m_model.moveConsignment();
    showSourceLines();
    showMainTotals();
}

// Builds the new order from the quantities marked in the source grid. If the model returns an
// error text it is shown and the lower half is not redrawn. An empty text means success.
void TForm_TradeSplit::SpeedButton1Click()
{
    const QString error = m_model.buildNewOrder();
    if (!error.isEmpty()) {
        dialogs().message(error);
        return;
    }
    // Setting the text makes the box report a change; the guard keeps that from being written back
    // as if the user had chosen the mark.
    ++m_showing;
    suiComboBox2->setEditText(m_model.newMark);
    --m_showing;
    showNewLines();
    showNewTotals();
}

// Discarding affects both orders, so both grids and both sets of totals are drawn again from the
// model.
void TForm_TradeSplit::SpeedButton2Click()
{
    m_model.discardNewOrder();
    showSourceLines();
    showNewLines();
    showNewTotals();
    showMainTotals();
}

// Reads the mark names on the first drop-down and keeps them, since a filled box returns at once.
// Adding items to an empty box makes Qt select the first one, so the current text is saved and put
// back. With X in the box and a list of A and B, it would otherwise change to A. The guard keeps
// that passing change out of the model.
void TForm_TradeSplit::fillMarks(QComboBox *box)
{
    if (box->count() > 0)
        return;
    const QString text = box->currentText();
    ++m_showing;
    box->addItems(SplitModel::markNames());
    box->setEditText(text);
    --m_showing;
}

void TForm_TradeSplit::suiComboBox1DropDown()
{
    fillMarks(suiComboBox1);
}

void TForm_TradeSplit::suiComboBox2DropDown()
{
    fillMarks(suiComboBox2);
}

// Checks, writes and closes, in that order. An error from the check leaves the dialog open for
// correction, whereas a failed write closes it with Done still false. The caller can thus tell
// from Done whether the split took place.
void TForm_TradeSplit::BitBtn1Click()
{
    const QString error = m_model.confirmError();
    // Shown before the error is looked at, so the amounts on screen agree with the model even when
    // the user is sent back to correct something.
    showNewTotals();
    if (!error.isEmpty()) {
        dialogs().message(error);
        return;
    }
    const SplitOutcome outcome = WriteSplit(m_model.toSplitOrder());
    if (!outcome.written()) {
        // What the dialog shows is no longer the order: it closes, to be opened afresh.
        dialogs().message(outcome.message);
        reject();
        return;
    }
    dialogs().message(QStringLiteral("拆分完成！"));
    Done = true;
    accept();
}

void TForm_TradeSplit::BitBtn2Click()
{
    // Nothing has been written at this point, as the changes so far live in the model; Done keeps
    // the false that FormShow() gave it.
    reject();
}
