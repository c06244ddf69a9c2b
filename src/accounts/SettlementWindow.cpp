/*
 * Lets the user gather waiting orders into a selection and settle them together. ListView2 shows
 * the waiting orders found by period and courier or by search text; a double click, select-all or
 * a scanned waybill moves orders into ListView1, and they can be moved back. The moves go through
 * functions that change the stored selection, and the grids and the sum in Edit1 follow it.
 * ListView2 fills in parts, so handlers that need it complete call finishFill() first. Settling
 * checks the sum, runs the amount dialog and empties the selection on success.
 */
#include "accounts/SettlementWindow.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "platform/datetime/Clock.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "stock/ListExportStyles.h"
#include "ui/DialogParts.h"
#include "ui/DropDownComboBox.h"
#include "ui/EntryParts.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"
#include "ui/Openers.h"
#include "ui/RecordGrid.h"
#include "ui/SampleFit.h"

#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace settlementwindow_detail {

// The amount column's light yellow.
const QColor AmountBackground(248, 248, 188);

QList<RecordColumn> listColumns(const SettlementKind &kind)
{
    // Date and amount columns differ by kind, the rest is shared. RecID must stay last, because
    // newList hides the last column.
    QList<RecordColumn> columns{
        {kind.dateCaption, QStringLiteral("sndTime"), 80},
        {QStringLiteral("货运单号"), QStringLiteral("PostID"), 100},
        {kind.amountCaption, kind.amountColumn, 60, AmountBackground},
        {QStringLiteral("省"), QStringLiteral("province"), 50},
        {QStringLiteral("城市"), QStringLiteral("City"), 60},
        {QStringLiteral("县/区"), QStringLiteral("Area"), 60},
        {QStringLiteral("目的地"), QStringLiteral("Adr"), 200},
        {QStringLiteral("收货人昵称"), QStringLiteral("CustomerID"), 90},
        {QStringLiteral("收件人姓名"), QStringLiteral("SndTo"), 80},
        {QStringLiteral("货运公司"), QStringLiteral("sndStyle"), 80},
        {QString(), QStringLiteral("RecID"), 0},
    };
    return columns;
}

QString recIdOf(const RecordGrid *list, int row)
{
    // Read by field name, not by position; the text form is what removeRecID compares, and callers
    // turn it into a number for the moves.
    return list->records()->value(row, QStringLiteral("RecID")).toString();
}

} // namespace settlementwindow_detail

// Builds the widgets alone; dates, selection and the first query wait for FormShow on the first
// show.
SettlementWindow::SettlementWindow(const SettlementKind &kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    setWindowTitle(kind.caption);
    buildUi();
}

SettlementWindow::~SettlementWindow() = default;

// Both lists get the same columns, so a record moved from one shows up alike in the other.
RecordGrid *SettlementWindow::newList(const QString &name, QWidget *parent)
{
    auto *list = new RecordGrid(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setColumns(settlementwindow_detail::listColumns(m_kind));
    // The RecID column has no title and no width, as the exports show it.
    list->setColumnHidden(list->records()->columnCount() - 1, true);
    return list;
}

void SettlementWindow::buildUi()
{
    ComboBox1 = new DropDownComboBox(QStringLiteral("ComboBox1"), this);
    // Gives the box a usable courier before its items are loaded. This runs before the change
    // signal is connected below, so it starts no loading.
    ComboBox1->setEditText(AllCouriers);
    ComboBox1->setMinimumWidth(110);
    ComboBox1->installEventFilter(this);
    DateTimePicker1 = NewDatePicker(QStringLiteral("DateTimePicker1"), this);
    DateTimePicker2 = NewDatePicker(QStringLiteral("DateTimePicker2"), this);
    BitBtn1 = NewNamedButton(QStringLiteral("查询"), QStringLiteral("BitBtn1"), this);
    suiEdit2 = NewNamedLineEdit(QStringLiteral("suiEdit2"), this);
    suiButton5 = NewNamedButton(QStringLiteral("导出"), QStringLiteral("suiButton5"), this);

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("货运公司："), this));
    bar->addWidget(ComboBox1);
    bar->addWidget(DateTimePicker1);
    bar->addWidget(new QLabel(QStringLiteral("至"), this));
    bar->addWidget(DateTimePicker2);
    bar->addWidget(BitBtn1);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("查询："), this));
    bar->addWidget(suiEdit2, 1);
    bar->addWidget(suiButton5);

    ListView2 = newList(QStringLiteral("ListView2"), this);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N2 = NewNamedAction(PopupMenu1, QStringLiteral("关联业务"), "N2");
    PopUpOnRightClick(ListView2, PopupMenu1);

    QLabel *hint =
        NewGreyNote(QStringLiteral("此外，在上表，双击对应的记录，将自动加入下面的选择框；"
                                   "在下面的选择框双击已选择的记录，将删除。"),
                    this);
    SpeedButton1 = NewFlatButton(QStringLiteral("全选"), QStringLiteral("SpeedButton1"), this);
    suiEdit1 = NewNamedLineEdit(QStringLiteral("suiEdit1"), this);
    auto *scanRow = new QHBoxLayout;
    scanRow->addWidget(hint, 1);
    scanRow->addWidget(SpeedButton1);
    scanRow->addWidget(new QLabel(QStringLiteral("单号扫描选择："), this));
    scanRow->addWidget(suiEdit1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *selectionPage = new QWidget(PageControl1);
    ListView1 = newList(QStringLiteral("ListView1"), selectionPage);
    Edit1 = NewNamedLineEdit(QStringLiteral("Edit1"), selectionPage);
    // The text of this box is the due amount a settlement starts from, so it must not be typed
    // over.
    Edit1->setReadOnly(true);
    FitToMoney(Edit1);
    suiButton1 = NewNamedButton(m_kind.settleCaption, QStringLiteral("suiButton1"), selectionPage);
    suiButton4 =
        NewNamedButton(QStringLiteral("清空选择"), QStringLiteral("suiButton4"), selectionPage);
    suiButton3 =
        NewNamedButton(QStringLiteral("导出Excel"), QStringLiteral("suiButton3"), selectionPage);
    auto *commands = new QHBoxLayout;
    commands->addWidget(new QLabel(QStringLiteral("合计："), selectionPage));
    commands->addWidget(Edit1);
    commands->addStretch(1);
    commands->addWidget(suiButton1);
    commands->addWidget(suiButton4);
    commands->addWidget(suiButton3);
    auto *selectionLayout = new QVBoxLayout(selectionPage);
    selectionLayout->addWidget(ListView1, 1);
    selectionLayout->addLayout(commands);
    PageControl1->addTab(selectionPage, QStringLiteral("待结算账单"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(ListView2, 3);
    layout->addLayout(scanRow);
    layout->addWidget(PageControl1, 2);

    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &SettlementWindow::BitBtn1Click));
    // Each change of the text runs a query, down to the single character.
    connect(suiEdit2, &QLineEdit::textChanged, this,
            [this] { RunGuarded([this] { suiEdit2Change(); }); });
    connect(suiButton5, &QPushButton::clicked, this,
            Guarded(this, &SettlementWindow::suiButton5Click));
    connect(ListView2, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &SettlementWindow::ListView2DblClick));
    // Asked at every opening of the menu, so an opener installed after this window was built is
    // noticed.
    connect(PopupMenu1, &QMenu::aboutToShow, this,
            [this] { N2->setEnabled(Openers::tradeDetail().installed()); });
    connect(N2, &QAction::triggered, this, Guarded(this, &SettlementWindow::N2Click));
    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &SettlementWindow::SpeedButton1Click));
    // A scanner that ends its code with Enter works like typing the number and pressing Enter.
    connect(suiEdit1, &QLineEdit::returnPressed, this,
            Guarded(this, &SettlementWindow::suiEdit1KeyPress));
    connect(ListView1, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &SettlementWindow::ListView1DblClick));
    connect(suiButton1, &QPushButton::clicked, this,
            Guarded(this, &SettlementWindow::suiButton1Click));
    connect(suiButton4, &QPushButton::clicked, this,
            Guarded(this, &SettlementWindow::suiButton4Click));
    connect(suiButton3, &QPushButton::clicked, this,
            Guarded(this, &SettlementWindow::suiButton3Click));
    // Kinds with this flag load the couriers on the first edit as well as on focus.
    if (m_kind.couriersOnChange)
        connect(ComboBox1, &QComboBox::editTextChanged, this,
                [this] { RunGuarded([this] { ComboBox1Change(); }); });
}

void SettlementWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

bool SettlementWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Couriers are loaded when the focus moves to the box inside the window. The event is passed
    // on either way, so the box still takes the focus.
    if (watched == ComboBox1 && event->type() == QEvent::FocusIn && IsFocusMoveInWindow(event))
        RunGuarded([this] { ComboBox1Enter(); });
    return QWidget::eventFilter(watched, event);
}

// Sets the period from the first of the month to today, so on 15 March it runs from 1 to 15 March,
// then loads the list. The dates must be in place before BitBtn1Click reads them.
void SettlementWindow::FormShow()
{
    const QDate today = Clock::today();
    DateTimePicker2->setDate(today);
    DateTimePicker1->setDate(QDate(today.year(), today.month(), 1));
    if (m_kind.focusSettleOnOpening)
        suiButton1->setFocus();
    // Releasing comes before the query, so orders left over in the stored selection can be listed
    // as waiting again; ListView1 starts empty to match.
    ReleaseSelection(m_kind);
    if (m_kind.couriersOnOpening)
        fillCouriersOnce();
    BitBtn1Click();
}

void SettlementWindow::fillCouriersOnce()
{
    // Items already present end the call, so focus, edits and opening can all call this while the
    // couriers are read once.
    if (ComboBox1->count() > 0)
        return;
    // The entry for all couriers goes to the end of the list.
    ComboBox1->replaceItems(CourierStyles() << AllCouriers);
}

void SettlementWindow::ComboBox1Enter()
{
    fillCouriersOnce();
}

void SettlementWindow::ComboBox1Change()
{
    fillCouriersOnce();
}

void SettlementWindow::BitBtn1Click()
{
    const QDate from = DateTimePicker1->date();
    // The end day is moved on by one to take in the whole day: an end of 31 March becomes 1 April.
    // A start of 1 April then still passes the check, one of 2 April is refused.
    const QDate to = DateTimePicker2->date().addDays(1);
    // Compared as the texts the query uses: a start on the day after the end finds nothing.
    if (Clock::dateText(from) > Clock::dateText(to)) {
        dialogs().message(QStringLiteral("时间不正确！"));
        DateTimePicker1->setFocus();
        return;
    }
    BitBtn1->setEnabled(false);
    // Enables the button again on whichever way the function is left, the early return below
    // included.
    const auto enable = qScopeGuard([this] { BitBtn1->setEnabled(true); });
    const QString courier = ComboBox1->currentText();
    // An empty box is refused and not read as all couriers; that choice has its own entry.
    if (courier.isEmpty()) {
        dialogs().message(QStringLiteral("请选择货运公司！"));
        ComboBox1->setFocus();
        return;
    }
    LoadResultList(WaitingOrdersQuery(m_kind, from, to, courier));
}

void SettlementWindow::suiEdit2Change()
{
    const QString text = suiEdit2->text();
    // Clearing the search goes back to the list by period and courier.
    if (text.isEmpty()) {
        BitBtn1Click();
        return;
    }
    // The search takes the kind and the text alone; the dates and the courier box do not narrow
    // it.
    LoadResultList(WaitingOrdersHoldingQuery(m_kind, text));
}

void SettlementWindow::LoadResultList(const PartedQuery &query)
{
    // Rows can still be arriving after this returns, which is why other handlers finish the fill
    // before they read or append.
    ListView2->fillInParts(MainConnStr, query);
}

void SettlementWindow::RefreshSelectedSum()
{
    // The sum is asked for by kind and not added up from the rows of ListView1, so it follows the
    // stored selection even where the grid differs.
    Edit1->setText(SelectedSum(m_kind).text());
}

// Appends a moved order and remembers its RecID. suiEdit1KeyPress relies on that to find the same
// order in the upper list.
void SettlementWindow::appendMoved(RecordGrid *list, const QSqlRecord &row)
{
    list->records()->appendRecords({row});
    LastMovedRecID = row.value(QStringLiteral("RecID")).toString();
}

void SettlementWindow::removeRecID(RecordGrid *list, const QString &recId)
{
    // Runs from the bottom, so a removal does not shift rows still to be looked at: taking out row
    // 3 leaves 0 to 2 in place. No match removes nothing.
    for (int row = list->records()->rowCount() - 1; row >= 0; --row) {
        if (settlementwindow_detail::recIdOf(list, row) == recId)
            list->records()->removeRecord(row);
    }
}

void SettlementWindow::ListView2DblClick()
{
    const int row = ListView2->selectedRow();
    if (row < 0)
        return;
    const qint64 recId = settlementwindow_detail::recIdOf(ListView2, row).toLongLong();
    // The order may have gone since the list was filled; its row is then dropped without a move.
    // The row is removed before the message opens, while its index is still the one read above.
    if (!OrderRowExists(recId)) {
        ListView2->records()->removeRecord(row);
        dialogs().message(QStringLiteral("该记录不存在！"));
        return;
    }
    const std::optional<QSqlRecord> moved = MoveToSelection(m_kind, recId);
    // The row leaves the list whether or not the move succeeded, so a failed order does not stay
    // on offer until the next query.
    ListView2->records()->removeRecord(row);
    if (!moved) {
        dialogs().message(MoveFailedText);
        return;
    }
    // The record handed back by the move is shown, not the one the upper list held.
    appendMoved(ListView1, *moved);
    RefreshSelectedSum();
}

void SettlementWindow::ListView1DblClick()
{
    const int row = ListView1->selectedRow();
    if (row < 0)
        return;
    // The order goes back after the whole list, as a later part would list it again.
    ListView2->finishFill();
    const qint64 recId = settlementwindow_detail::recIdOf(ListView1, row).toLongLong();
    if (!OrderRowExists(recId)) {
        ListView1->records()->removeRecord(row);
        dialogs().message(QStringLiteral("该记录不存在！"));
        return;
    }
    const std::optional<QSqlRecord> moved = MoveBackFromSelection(m_kind, recId);
    // As in the other direction, the row goes even when the move fails; the sum is then left as it
    // was.
    ListView1->records()->removeRecord(row);
    if (!moved) {
        dialogs().message(MoveFailedText);
        return;
    }
    appendMoved(ListView2, *moved);
    RefreshSelectedSum();
    // With the last order gone the box is emptied, instead of showing the sum of nothing.
    if (ListView1->isEmpty())
        Edit1->clear();
}

void SettlementWindow::SpeedButton1Click()
{
    SpeedButton1->setEnabled(false);
    const auto enable = qScopeGuard([this] { SpeedButton1->setEnabled(true); });
    // An empty list ends here, before any progress is shown; the guard above enables the button
    // again.
    if (ListView2->isEmpty()) {
        dialogs().message(QStringLiteral("没有内容可选!"));
        return;
    }
    // Without this, select-all would take just the parts loaded so far.
    ListView2->finishFill();
    // The rows as they stand now: the progress lets other events in between rows.
    QList<qint64> recIds;
    for (int row = 0; row < ListView2->records()->rowCount(); ++row)
        recIds << settlementwindow_detail::recIdOf(ListView2, row).toLongLong();
    {
        auto progress = ShowImportProgress(this, int(recIds.size()));
        // The moves run one by one, and a failure is reported and passed over. Of five orders with
        // one failing, four arrive in ListView1 and one message appears.
        for (qint64 recId : std::as_const(recIds)) {
            progress->step();
            if (const std::optional<QSqlRecord> moved = MoveToSelection(m_kind, recId))
                appendMoved(ListView1, *moved);
            else
                dialogs().message(MoveFailedText);
        }
    }
    // Summed once after all moves, not per order.
    RefreshSelectedSum();
    // The whole upper list is emptied, rows whose move failed included; a new query shows what is
    // still waiting.
    ListView2->setRows({});
}

void SettlementWindow::suiEdit1KeyPress()
{
    // The waybill is looked up by kind and text, so the order need not be in the upper list.
    const std::optional<QSqlRecord> moved = MoveWaybillToSelection(m_kind, suiEdit1->text());
    if (!moved) {
        dialogs().message(MoveFailedText);
        // Emptied after a failure as after a success, so the next scan does not add to the old
        // number.
        suiEdit1->clear();
        return;
    }
    appendMoved(ListView1, *moved);
    // Must follow appendMoved, which sets LastMovedRecID. When the order is not listed above,
    // nothing is removed.
    removeRecID(ListView2, LastMovedRecID);
    suiEdit1->clear();
    RefreshSelectedSum();
}

void SettlementWindow::suiButton4Click()
{
    suiButton4->setEnabled(false);
    const auto enable = qScopeGuard([this] { suiButton4->setEnabled(true); });
    // Finished before the release, so returned orders go after the complete list and a later part
    // cannot list them a second time.
    ListView2->finishFill();
    const bool releaseFirst = m_kind.clearOrder == ClearSelectionOrder::ReleaseThenLastToFirst;
    // Kinds with this order release the stored selection even when ListView1 is empty; the others
    // release it after the empty check, when there are rows to give back.
    if (releaseFirst)
        ReleaseSelection(m_kind);
    if (ListView1->isEmpty()) {
        dialogs().message(QStringLiteral("没有内容可选!"));
        return;
    }
    if (!releaseFirst)
        ReleaseSelection(m_kind);
    RecordTableModel *selection = ListView1->records();
    // The rows are copied before anything is appended or cleared, so their order can be turned
    // round without touching ListView1.
    Db::Rows back;
    for (int row = 0; row < selection->rowCount(); ++row)
        back << selection->record(row);
    // Rows A, B, C then return to the upper list as C, B, A; for the other kinds they keep their
    // order.
    if (releaseFirst)
        std::reverse(back.begin(), back.end());
    {
        auto progress = ShowImportProgress(this, int(back.size()));
        for (const QSqlRecord &row : std::as_const(back)) {
            progress->stepHeld();
            ListView2->records()->appendRecords({row});
        }
    }
    ListView1->setRows({});
    Edit1->clear();
}

void SettlementWindow::suiButton1Click()
{
    // The same text goes to the check and to the settlement, which can thus tell that the
    // selection no longer matches the sum the user saw.
    const QString dueText = Edit1->text();
    const BillSettlementOutcome start = CheckSettlementStart(m_kind, dueText);
    if (start.result != SettlementResult::Ready) {
        dialogs().message(SettlementMessage(m_kind, start));
        return;
    }
    double due = 0;
    ParseMoneyText(dueText, &due);
    SettlementEntry entry;
    {
        // The block ends the dialog before the settlement runs; the entry is copied out first.
        // newMoneyDialog supplies the dialog, and its inputs must be set before exec(), as its
        // first show copies them into the boxes.
        std::unique_ptr<SettlementMoneyDialog> dialog = newMoneyDialog();
        dialog->setDueAmount(due);
        // Offering the due amount as paid makes an unedited OK come out as equal amounts, nMode 0.
        dialog->CashMoney = due;
        // An empty courier makes the dialog insist on a choice, since its OK refuses a blank one.
        dialog->FreightCorp.clear();
        dialog->Remark.clear();
        dialog->exec();
        // Cancelling leaves the selection and its sum as they were.
        if (dialog->bOK == 0)
            return;
        entry = dialog->entry();
    }
    const BillSettlementOutcome outcome = SettleSelection(m_kind, dueText, entry);
    dialogs().message(SettlementMessage(m_kind, outcome));
    // The box gets the new sum, so another click starts from the current selection.
    if (outcome.result == SettlementResult::SelectionChanged)
        RefreshSelectedSum();
    if (outcome.result != SettlementResult::Settled)
        return;
    // Reached on success alone; after any other outcome the orders stay in ListView1 for another
    // try.
    Edit1->clear();
    ListView1->setRows({});
}

void SettlementWindow::N2Click()
{
    const int row = ListView2->selectedRow();
    if (row < 0)
        return;
    // ID is a field of the record without a grid column, so the list query has to deliver it. It
    // is the order's key, unlike the RecID used by the moves.
    const QString tradeId = ListView2->records()->value(row, QStringLiteral("ID")).toString();
    // An order that is gone ends the command without a message.
    if (!OrderKeyExists(tradeId))
        return;
    Openers::tradeDetail().open(
        this, Openers::viewOnlyTrade(tradeId, Openers::DetailButton::State::Disabled));
}

void SettlementWindow::exportList(RecordGrid *list)
{
    // Every column but the amount as text: 金额 of the collection, 邮资 of the postage.
    ExportListViewToExcel(list, AllButOneTextExportStyle(list, m_kind.amountCaption));
}

void SettlementWindow::suiButton5Click()
{
    // The export takes the list's rows, so the parts still to come are loaded first.
    ListView2->finishFill();
    exportList(ListView2);
}

void SettlementWindow::suiButton3Click()
{
    // ListView1 gets its rows by appending and not in parts, so there is no fill to finish.
    exportList(ListView1);
}
