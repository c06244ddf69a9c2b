/*
 * Ties one kind of settlement bill to the list window it inherits: the constructor hands the base
 * the bill table, the search modes and the columns of both grids. The mode box, the search text
 * and the advanced dialog each end in loadFirstPage with a condition, and a move in the bill grid
 * refills the order grid by the bill's key. Deleting passes the current row's identity to
 * DeleteMoneyBill, steps a progress window from its callback and reloads the list only when the
 * bill went.
 */
#include "accounts/MoneyBillSearch.h"

#include "accounts/SuperSh_COD.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/AskThroughDialogs.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"
#include "ui/Openers.h"
#include "ui/RecordGrid.h"
#include "ui/SearchBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>

namespace moneybillsearch_detail {

// The number, date and due columns have other names in each bill table and so come from the
// settlement; CashMoney, FreightCorp and Remark are named alike in both tables and are written
// out.
QList<RecordColumn> billColumns(const MoneyBillKind &kind)
{
    const SettlementKind &bills = *kind.settlement;
    return {{QStringLiteral("单据编号"), bills.billNoColumn, 120},
            {QStringLiteral("日期"), bills.billDateColumn, 90},
            {kind.dueCaption, bills.billDueColumn, 80},
            {kind.paidCaption, QStringLiteral("CashMoney"), 80},
            {QStringLiteral("快递公司"), QStringLiteral("FreightCorp"), 100},
            {QStringLiteral("备注"), QStringLiteral("Remark"), 240}};
}

QList<RecordColumn> orderColumns(const MoneyBillKind &kind)
{
    return {{QStringLiteral("发货日期"), QStringLiteral("sndTime"), 80},
            {QStringLiteral("货运单号"), QStringLiteral("PostID"), 100},
            {kind.amountCaption, kind.settlement->amountColumn, 60},
            {QStringLiteral("省"), QStringLiteral("Province"), 50},
            {QStringLiteral("城市"), QStringLiteral("City"), 60},
            {QStringLiteral("县/区"), QStringLiteral("Area"), 60},
            {QStringLiteral("目的地"), QStringLiteral("Adr"), 200},
            {QStringLiteral("收货人昵称"), QStringLiteral("CustomerID"), 90},
            {QStringLiteral("收件人姓名"), QStringLiteral("SndTo"), 80},
            {QStringLiteral("货运公司"), QStringLiteral("sndStyle"), 80}};
}

} // namespace moneybillsearch_detail

// `kind` is kept by reference and must outlive the window, which the static records of CodBills()
// and PostageBills() do. The base is built before m_kind is set, so its arguments are taken from
// the parameter.
MoneyBillSearchWindow::MoneyBillSearchWindow(const MoneyBillKind &kind, QWidget *parent)
    : BillListWindow({kind.settlement->billTable, kind.modes,
                      moneybillsearch_detail::billColumns(kind),
                      moneybillsearch_detail::orderColumns(kind)},
                     parent)
    , m_kind(kind)
{
    setWindowTitle(kind.caption);
    // A new search starts on page 1 with the page buttons its page count calls for.
    list().setButtonsFollowCount(true);
    buildUi();
    resize(800, 520);
}

void MoneyBillSearchWindow::buildUi()
{
    Edit_Find->setMaxVisibleItems(100);
    PopupMenu1 = new QMenu(this);
    AddMenuEntries(PopupMenu1, {{&N2, "N2", "导出"}});
    PopUpOnRightClick(DBGrid2, PopupMenu1);

    // QComboBox::activated fires on a choice by the user, even of the same entry again, and not
    // when code sets the index. The handler reads the index itself, so the lambda drops the
    // signal's argument.
    connect(ComboBox1, &QComboBox::activated, this,
            [this] { Guarded(this, &MoneyBillSearchWindow::ComboBox1Change)(); });
    connect(SpeedButton8, &QToolButton::clicked, this,
            Guarded(this, &MoneyBillSearchWindow::SpeedButton8Click));
    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &MoneyBillSearchWindow::SpeedButton1Click));
    connect(N2, &QAction::triggered, SpeedButton2, &QToolButton::click);
    connect(DBGrid2, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &MoneyBillSearchWindow::DBGrid2DblClick));
}

void MoneyBillSearchWindow::search(int mode, const QString &text)
{
    loadFirstPage(MoneyBillSearchCondition(m_kind, mode, text));
}

// Only the "all" mode loads at once, since it needs no text. The courier mode offers the courier
// names to pick from, and the other modes leave the list as it is until a search is made.
void MoneyBillSearchWindow::ComboBox1Change()
{
    ResetSearchBox(Edit_Find);
    switch (ComboBox1->currentIndex()) {
    case MoneyBillAll:
        loadFirstPage({});
        Edit_Find->setFocus();
        break;
    case MoneyBillCourier:
        OfferSearchValues(Edit_Find, CourierStyles());
        break;
    default:
        break;
    }
}

void MoneyBillSearchWindow::SpeedButton8Click()
{
    BoundSql condition;
    {
        TForm_SuperSh_COD dialog(this);
        dialog.BillKind = m_kind.billKind;
        // Set for postage bills only; for collection bills it is empty and the check box keeps its
        // own text.
        if (!m_kind.dateCaption.isEmpty())
            dialog.CheckBox1->setText(m_kind.dateCaption);
        dialog.exec();
        condition = dialog.Condition;
    }
    // An empty condition here leaves the list untouched, whereas the "all" mode passes one on
    // purpose to load every bill.
    if (!condition.isEmpty())
        loadFirstPage(condition);
}

// A negative row means there is no current bill; the order grid is then emptied, or it would go on
// showing the orders of the bill before.
void MoneyBillSearchWindow::billMoved(int row)
{
    if (row < 0) {
        DBGrid2->setRows({});
        return;
    }
    DBGrid2->setRowSet(MoneyBillOrders(
        m_kind, DBGrid1->currentValue(m_kind.settlement->billKeyColumn).toString()));
}

void MoneyBillSearchWindow::SpeedButton1Click()
{
    if (DBGrid1->isEmpty())
        return;
    const SettlementKind &bills = *m_kind.settlement;
    std::unique_ptr<TForm_Importprocess> progress;
    // The three values play different parts: RecID removes the bill row, the key finds its orders,
    // and the number goes into the log and the message.
    const MoneyBillDeleteOutcome outcome = DeleteMoneyBill(
        m_kind, DBGrid1->currentValue(QStringLiteral("RecID")).toLongLong(),
        DBGrid1->currentValue(bills.billKeyColumn).toString(),
        DBGrid1->currentValue(bills.billNoColumn).toString(), AskThroughDialogs(),
        [this, &progress](int logged, int orders) {
            // The window is made at the first logged order, so a declined question or a bill
            // without orders never shows one. With 3 orders, the first call opens it for 3 and
            // steps it, and the third steps it and closes it.
            if (!progress)
                progress = ShowImportProgress(this, orders);
            progress->stepHeld();
            if (logged == orders)
                progress.reset();
        });
    progress.reset();
    // A declined question comes back with an empty message and `deleted` false, so nothing is
    // shown and the list is not read again.
    if (!outcome.message.isEmpty())
        dialogs().message(outcome.message);
    if (outcome.deleted)
        reloadBills();
}

void MoneyBillSearchWindow::DBGrid2DblClick()
{
    if (DBGrid2->isEmpty())
        return;
    const QString tradeId = DBGrid2->currentValue(QStringLiteral("ID")).toString();
    // The grid holds rows read earlier, so the order may have been removed since; its detail is
    // opened only if the key is still stored.
    if (!OrderKeyExists(tradeId))
        return;
    using State = Openers::DetailButton::State;
    Openers::tradeDetail().open(this,
                                Openers::viewOnlyTrade(tradeId, State::Hidden, State::Hidden));
}
