// The search window's order list, current order, panel, menus and double clicks.

#include "order/review/Tradesearch.h"

#include "order/review/OrderGoodsList.h"
#include "order/review/OrderSearchData.h"
#include "order/review/TradeSearchRules.h"
#include "ui/Openers.h"
#include "ui/PagedList.h"
#include "ui/PagedListBar.h"
#include "ui/RecordGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

void TForm_TradeSearch::SetupColumns()
{
    ListView2->SetupColumns();
}

// Starts a new search: the given condition goes to the pager, which loads its first page.
void TForm_TradeSearch::QueryFirstPage(const BoundSql &condition)
{
    // The list is empty while the count and the page run.
    ListView2->rows()->clear();
    Pager->loadFirstPage(condition);
}

// Runs the condition the list already holds once more, from the first page. This differs from
// passing an empty condition, which drops the search.
void TForm_TradeSearch::QueryFirstPage()
{
    QueryFirstPage(ListView2->Condition());
}

void TForm_TradeSearch::pageLoaded()
{
    ListView2->showPage();
}

void TForm_TradeSearch::LoadListRows()
{
    ListView2->LoadListRows();
    // The page read again may be of the size the settings ask for now.
    Pager->showPageButtons();
}

// With no rows there is no current order, and ListView2SelectItem returns early without one. The
// goods lines of the order shown before are therefore cleared here.
void TForm_TradeSearch::listLoaded(int count)
{
    enableOperation(SpeedButton1, count > 0);
    enableOperation(SpeedButton3, count > 0);
    if (count == 0)
        ListView1->clearLines();
    Pager->Label5->setText(ListView2->pages().pageText());
}

void TForm_TradeSearch::showListCount()
{
    Pager->showCountChanged();
    Pager->showPosition(ListView2->currentRow());
}

void TForm_TradeSearch::RefreshRow(int index)
{
    ListView2->RefreshRow(index);
}

// The order comes from currentRow(); changedRow only feeds the position display. Without a current
// row the buttons and the panel keep their state.
void TForm_TradeSearch::ListView2SelectItem(int changedRow)
{
    const int row = ListView2->currentRow();
    if (row < 0)
        return;
    // The side buttons follow the order as stored.
    const SearchEnables enables =
        SearchEnableRules(ReadStoredOrderState(ListView2->rows()->key(row)));
    enableOperation(suiButton1, enables.returnToStock);
    enableOperation(suiButton2, enables.refund);
    enableOperation(SpeedButton4, enables.backToProcessing);
    enableOperation(suiButton3, enables.receivable);
    enableOperation(SpeedButton10, enables.confirmPayment);
    PageControl1Change();
    Pager->showPosition(changedRow);
    // A remark can be added to an order in whatever state, so this button needs only a selected
    // row and no rule from SearchEnableRules.
    enableOperation(SpeedButton5, true);
    RefreshOrderPanel();
}

// Reads the trade log of the current order anew at each call; nothing is kept between orders.
void TForm_TradeSearch::showSecondTab()
{
    DBGrid4->setRows(ReadTradeLog(ListView2->currentKey()));
}

// Called after a selection and after edits that may have changed the order. The remarks are
// cleared before the read, so those of the previous order do not stay when the record comes back
// empty.
void TForm_TradeSearch::RefreshOrderPanel()
{
    const int row = ListView2->currentRow();
    if (row < 0)
        return;
    clearRemarks();
    const QSqlRecord order = ReadOrderPanel(ListView2->rows()->key(row));
    if (order.isEmpty())
        return;
    suiEdit3->setText(order.value(QStringLiteral("CustomerID")).toString());
    suiEdit2->setText(order.value(QStringLiteral("sTradeNO")).toString());
    suiEdit1->setText(ShippingText(order));
    // Both texts must be set before showRemarks(), which takes no arguments and works from what
    // the window holds.
    RemarkText = order.value(QStringLiteral("Remark")).toString();
    CustomerNeedsText = order.value(QStringLiteral("CustomerNeeds")).toString();
    showRemarks();
    const QString mark = order.value(QStringLiteral("flag")).toString();
    // Pairs each state box with its column in the panel record. A column that is null or 0 leaves
    // the box unticked, and other numbers tick it.
    const struct
    {
        QCheckBox *box;
        const char *column;
    } flags[] = {{suiCheckBox1, "bReach"},
                 {suiCheckBox2, "bEvaluate_Get"},
                 {suiCheckBox3, "bEvaluate_Post"},
                 {suiCheckBox4, "bDrawback"},
                 {suiCheckBox5, "bTrouble"}};
    {
        // Showing the order's own values stores nothing.
        const QSignalBlocker markBlocker(suiComboBox1);
        suiComboBox1->setEditText(mark);
        for (const auto &flag : flags) {
            // Lives for one pass of the loop, so each box sends its signals again as soon as its
            // value is set.
            const QSignalBlocker blocker(flag.box);
            flag.box->setChecked(order.value(QString::fromLatin1(flag.column)).toInt() != 0);
        }
    }
    // The row's hidden mark gets the value just read, so the list and the panel agree without a
    // reload of the page.
    ListView2->rows()->setHidden(row, OrderListModel::MarkCell, mark);
}

// Handed to DeliveryNoteData by N10Click as the source of an order's goods lines.
Db::Rows TForm_TradeSearch::ADOQuery6AfterScroll(const QString &tradeId) const
{
    return DeliveryNoteGoodsLines(tradeId);
}

// The opener of the detail window is asked at each opening, so N4 follows a subsystem installed
// later. Without a current row the order entries keep the state of the last opening.
void TForm_TradeSearch::PopupMenu1Popup()
{
    N4->setEnabled(Openers::tradeDetail().installed());
    const int row = ListView2->currentRow();
    if (row < 0)
        return;
    // Stage and trade style as the row was loaded; the money states as stored now.
    const OrderListModel *rows = ListView2->rows();
    // Two sources are mixed on purpose. If the stage has changed since the page was loaded, the
    // entries still follow the loaded stage, while a payment booked meanwhile already counts.
    // Handlers such as N8Click therefore test the order again before they report success.
    const SearchOrderState stored = ReadStoredOrderState(rows->key(row));
    SearchOrderState order;
    order.stage = rows->hidden(row, OrderListModel::StageCell);
    order.tradeStyle = rows->hidden(row, OrderListModel::TradeStyleCell);
    order.chargeType = stored.chargeType;
    order.cashStatus = stored.cashStatus;
    const SearchEnables enables = SearchEnableRules(order);
    enableOperation(N8, enables.restoreOrder);
    enableOperation(N22, enables.deleteOrder);
    enableOperation(N14, enables.menuBackToProcessing);
    enableOperation(N42, enables.menuReceivable);
    enableOperation(N23, enables.reverseConfirm);
    enableOperation(N37, enables.cashReceipt);
}

// A double click beside the rows opens the column configuration, even while an order is selected.
// On a row it opens the order's detail window.
void TForm_TradeSearch::ListView2DblClick(bool onRow)
{
    const int row = ListView2->currentRow();
    if (!onRow || row < 0) {
        N18Click();
        return;
    }
    const QString key = ListView2->rows()->key(row);
    // Read from the store and not from the row's hidden cell, because the stage decides whether
    // the order may be edited.
    const QString stage = ReadOrderStage(key);
    using State = Openers::DetailButton::State;
    Openers::TradeDetailRequest request;
    request.tradeId = key;
    // A completed order is only shown: with stage "交易完成" the save button is disabled, the cancel
    // button reads "关闭[&C]" and viewOnly is true.
    if (stage == QStringLiteral("交易完成")) {
        request.saveButton.state = State::Disabled;
        request.cancelButton.caption = QStringLiteral("关闭[&C]");
        request.viewOnly = true;
    } else if (stage == QStringLiteral("收款发货")) {
        // The stage is stored as "收款发货", but its window is titled "发货出库", and the detail window is
        // given that title.
        request.stageName = QStringLiteral("发货出库");
    } else {
        request.saveButton.state = State::Enabled;
        request.cancelButton.state = State::Enabled;
    }
    // A false answer ends the operation here, so the row and the panel are read again only after a
    // true one.
    if (!Openers::tradeDetail().open(this, request))
        return;
    RefreshRow(row);
    RefreshOrderPanel();
}

void TForm_TradeSearch::ListView1DblClick()
{
    showSelectedGoods();
}

void TForm_TradeSearch::N18Click()
{
    ListView2->ConfigureColumns();
}

void TForm_TradeSearch::N41Click()
{
    ListView2->SaveLayout();
}

void TForm_TradeSearch::N38Click()
{
    ListView1->SaveGoodsColumnWidths();
}

// The counterpart of N38Click, which saves the widths this loads.
void TForm_TradeSearch::LoadGoodsColumnWidths()
{
    ListView1->LoadGoodsColumnWidths();
}

namespace tradesearchorders_detail {

// Shared by the five state boxes: the new state is stored at once for the current order, with no
// separate save. Without a current row nothing is written.
void storeFlag(OrderList *list, OrderFlag flag, bool on)
{
    const int row = list->currentRow();
    if (row < 0)
        return;
    StoreOrderFlag(list->rows()->key(row), flag, on);
    // Returned is the only flag with a copy in the row's hidden cells. It is kept as the text "1"
    // or "0" and must change with the stored flag, or the row would show the old state until it is
    // refreshed.
    if (flag == OrderFlag::Returned)
        list->rows()->setHidden(row, OrderListModel::ReturnedCell,
                                on ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace tradesearchorders_detail

void TForm_TradeSearch::suiCheckBox1Click(bool checked)
{
    tradesearchorders_detail::storeFlag(ListView2, OrderFlag::Arrived, checked);
}

void TForm_TradeSearch::suiCheckBox2Click(bool checked)
{
    tradesearchorders_detail::storeFlag(ListView2, OrderFlag::PraiseReceived, checked);
}

void TForm_TradeSearch::suiCheckBox3Click(bool checked)
{
    tradesearchorders_detail::storeFlag(ListView2, OrderFlag::PraiseGiven, checked);
}

// The one box whose click also changes the row itself, through the ReturnedCell branch of
// storeFlag.
void TForm_TradeSearch::suiCheckBox4Click(bool checked)
{
    tradesearchorders_detail::storeFlag(ListView2, OrderFlag::Returned, checked);
}

void TForm_TradeSearch::suiCheckBox5Click(bool checked)
{
    tradesearchorders_detail::storeFlag(ListView2, OrderFlag::Dispute, checked);
}
