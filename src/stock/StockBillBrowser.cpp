/*
 * Runs one list window for both kinds of stock bill, with a profile supplying the tables, captions
 * and fields that differ. A search yields a condition and a source, the header table or the goods
 * view, and the list is pointed at that source before its first page is fetched. Each move of the
 * bill cursor reloads the lines and sets the delete lock, so the buttons fit the current bill.
 * Deletions and remark edits are done by the stock bill functions; afterwards the bill list is
 * reloaded or the changed row is patched in place.
 */
#include "stock/StockBillBrowser.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/AskThroughDialogs.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/RecordGrid.h"
#include "ui/SearchBox.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace stockbillbrowser_detail {

QList<RecordColumn> billColumns(StockBillKind kind)
{
    // These columns stay the same when the list switches to the goods view, so a field added here
    // must exist in the header table and in the view to show after every search.
    if (kind == StockBillKind::Out)
        return {{QStringLiteral("单据编号"), QStringLiteral("BillID"), 120},
                {QStringLiteral("日期"), QStringLiteral("Date"), 116},
                {QStringLiteral("出库原因"), QStringLiteral("Reason"), 196},
                {QStringLiteral("备注"), QStringLiteral("Remark"), 202}};
    return {{QStringLiteral("单据编号"), QStringLiteral("BillID"), 100},
            {QStringLiteral("日期"), QStringLiteral("Date"), 120},
            {QStringLiteral("入库原因"), QStringLiteral("Reason"), 200},
            {QStringLiteral("金额"), QStringLiteral("Value"), 66},
            {QStringLiteral("供应商"), QStringLiteral("Provider"), 212},
            {QStringLiteral("关联单号"), QStringLiteral("OperationNO"), 91},
            {QStringLiteral("备注"), QStringLiteral("Remark"), 108}};
}

QList<RecordColumn> lineColumns(StockBillKind kind)
{
    // The amount is Total on out-bill lines and money on in-bill lines. The profile's lineAmounts
    // names the same fields, which is how they get their money format.
    if (kind == StockBillKind::Out)
        return {{QStringLiteral("编号 "), QStringLiteral("GoodsNO"), 72},
                {QStringLiteral("名称"), QStringLiteral("Name"), 176},
                {QStringLiteral("规格"), QStringLiteral("Spec"), 80},
                {QStringLiteral("单位"), QStringLiteral("Unit"), 40},
                {QStringLiteral("单价"), QStringLiteral("Price"), 50},
                {QStringLiteral("数量"), QStringLiteral("Count"), 40},
                {QStringLiteral("金额"), QStringLiteral("Total"), 60},
                {QStringLiteral("仓位"), QStringLiteral("Place"), 60},
                {QStringLiteral("备注"), QStringLiteral("Remark"), 161}};
    return StockInLineColumns();
}

} // namespace stockbillbrowser_detail

QList<RecordColumn> StockInLineColumns()
{
    return {{QStringLiteral("编号"), QStringLiteral("GoodsNO"), 78},
            {QStringLiteral("名称"), QStringLiteral("Name"), 168},
            {QStringLiteral("规格"), QStringLiteral("Spec"), 100},
            {QStringLiteral("单位"), QStringLiteral("Unit"), 50},
            {QStringLiteral("数量"), QStringLiteral("Count"), 40},
            {QStringLiteral("单价"), QStringLiteral("Price"), 60},
            {QStringLiteral("金额"), QStringLiteral("money"), 60},
            {QStringLiteral("备注"), QStringLiteral("Remark"), 184}};
}

// The base class is constructed before m_profile is bound, so its arguments ask for the profile
// anew. Holding it by reference works because the profiles are function statics, which outlive the
// window.
StockBillBrowser::StockBillBrowser(StockBillKind kind, QWidget *parent)
    : BillListWindow({StockBillProfileOf(kind).headerTable, StockBillProfileOf(kind).modes,
                      stockbillbrowser_detail::billColumns(kind),
                      stockbillbrowser_detail::lineColumns(kind), 193},
                     parent)
    , m_profile(StockBillProfileOf(kind))
{
    setWindowTitle(m_profile.caption);
    buildUi();
    if (kind == StockBillKind::Out)
        resize(788, 532);
    else
        resize(1129, 441);
}

void StockBillBrowser::buildUi()
{
    const bool in = m_profile.kind == StockBillKind::In;
    SpeedButton5 =
        NewFlatButton(QStringLiteral("删除"), QStringLiteral("SpeedButton5"), DBGrid2->parentWidget());
    linesBar()->insertWidget(1, SpeedButton5);

    PopupMenu2 = new QMenu(this);
    AddMenuEntries(PopupMenu2, {{&N2, "N2", "删除当前记录"}});
    PopUpOnRightClick(DBGrid2, PopupMenu2);
    // For out-bills PopupMenu1 and N1 stay null, which is why N1 is tested before it is connected
    // below.
    if (in) {
        PopupMenu1 = new QMenu(this);
        AddMenuEntries(PopupMenu1, {{&N1, "N1", "修改备注"}});
        PopUpOnRightClick(DBGrid1, PopupMenu1);
    }

    // The activated signal fires when the user chooses an entry, also the same one again, but not
    // when code sets the index. The lambda drops the index it passes.
    connect(ComboBox1, &QComboBox::activated, this,
            [this] { Guarded(this, &StockBillBrowser::ComboBox1Change)(); });
    connect(Edit_Find, &DropDownComboBox::aboutToDropDown, this,
            Guarded(this, &StockBillBrowser::Edit_FindDropDown));
    connect(SpeedButton8, &QToolButton::clicked, this,
            Guarded(this, &StockBillBrowser::SpeedButton8Click));
    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &StockBillBrowser::SpeedButton1Click));
    connect(SpeedButton5, &QToolButton::clicked, this, Guarded(this, &StockBillBrowser::N2Click));
    connect(N2, &QAction::triggered, this, Guarded(this, &StockBillBrowser::N2Click));
    if (N1)
        connect(N1, &QAction::triggered, this, Guarded(this, &StockBillBrowser::N1Click));
    // "高级" waits for the advanced search dialogs.
    SpeedButton8->setEnabled(bool(AdvancedBillSearchOf(m_profile.kind)));
}

void StockBillBrowser::loadSearch(const BoundSql &condition, bool goodsView)
{
    m_useGoodsView = goodsView;
    const QString &table = goodsView ? m_profile.goodsView : m_profile.headerTable;
    // The table and the key order must be switched before the page is fetched: an out-bill goods
    // condition names line fields such as GoodsNO, which it expects from the view.
    list().setTable(table);
    // The goods view holds a row per bill line under the bill's RecID: the line's own key
    // orders the lines of a bill, so a page edge or a part's edge between two of them is a key.
    list().setKeyOrder(true, goodsView ? m_profile.goodsViewLineKey : QString());
    loadFirstPage(condition);
}

void StockBillBrowser::search(int mode, const QString &text)
{
    // The source is chosen anew with each search, so a search by bill number after one by goods
    // brings the list back to the header table.
    const StockBillSearch found = StockBillSearchCondition(m_profile.kind, mode, text);
    loadSearch(found.condition, found.goodsView);
}

void StockBillBrowser::ComboBox1Change()
{
    ResetSearchBox(Edit_Find);
    // Only "all" loads at once; the other modes empty the box and wait for a text.
    if (ComboBox1->currentIndex() != BillSearchAll)
        return;
    loadSearch({}, false);
    Edit_Find->setFocus();
}

void StockBillBrowser::Edit_FindDropDown()
{
    // In the other modes, and for out-bills, the box keeps the items it has.
    if (m_profile.kind != StockBillKind::In || ComboBox1->currentIndex() != BillSearchReason)
        return;
    Edit_Find->replaceItems(StockInSearchReasons());
}

void StockBillBrowser::SpeedButton8Click()
{
    const AdvancedBillSearch &search = AdvancedBillSearchOf(m_profile.kind);
    // This method is public and can be called without the button, so the disabled button alone
    // does not guard the call.
    if (!search)
        return;
    const BoundSql condition = search(this);
    // An empty condition counts as no search and leaves the list alone; passed on, it would list
    // all bills.
    if (condition.isEmpty())
        return;
    loadSearch(condition, false);
}

void StockBillBrowser::billMoved(int row)
{
    // Without a current bill the lines are cleared, so those of the previous bill do not stay on
    // screen. The delete buttons keep their last state; their slots test for an empty grid
    // themselves.
    if (row < 0) {
        DBGrid2->setRows({});
        return;
    }
    // Looked up by the bill's ID, so all its lines appear even when the goods view listed the bill
    // for one matching line.
    const QString billKey = DBGrid1->currentValue(QStringLiteral("ID")).toString();
    DBGrid2->setRows(StockBillLinesShown(
        m_profile.kind, Db::select(MainConnStr,
                                   QStringLiteral("SELECT * FROM ") +
                                       Db::quoteName(m_profile.lineTable) +
                                       QStringLiteral(" WHERE ID = ? ORDER BY RecID"),
                                   {billKey})));
    // Judged on the listed record, so the list's source, the goods view included, must carry the
    // fields the lock reads.
    showLock(StockBillDeleteLock(m_profile.kind, DBGrid1->currentRecord()));
}

void StockBillBrowser::showLock(const StockBillLock &lock)
{
    SpeedButton1->setEnabled(!lock.locked);
    SpeedButton5->setEnabled(!lock.locked);
    N2->setEnabled(!lock.locked);
    // An unlocked bill has empty hints, which wipes the tool tips of a locked bill shown before.
    SpeedButton1->setToolTip(lock.billHint);
    SpeedButton5->setToolTip(lock.lineHint);
}

void StockBillBrowser::SpeedButton1Click()
{
    if (DBGrid1->isEmpty())
        return;
    const StockBillDeleteOutcome outcome =
        DeleteStockBill(m_profile.kind, DBGrid1->currentValue(QStringLiteral("ID")).toString(),
                        AskThroughDialogs());
    // The message is empty when the user declined or the bill no longer exists; both pass in
    // silence.
    if (!outcome.message.isEmpty())
        dialogs().message(outcome.message);
    // Reloaded rather than patched, since in the goods view several rows can belong to the deleted
    // bill.
    if (outcome.deleted)
        reloadBills();
}

void StockBillBrowser::N2Click()
{
    if (DBGrid2->isEmpty())
        return;
    // Taken before the question opens, so the row removed is the one whose RecID was sent.
    const int row = DBGrid2->currentRow();
    const StockBillDeleteOutcome outcome = DeleteStockBillLine(
        m_profile.kind, DBGrid2->currentValue(QStringLiteral("RecID")).toLongLong(),
        AskThroughDialogs());
    // Only the line leaves its grid; the bill stays listed, even without lines.
    if (outcome.deleted)
        DBGrid2->records()->removeRecord(row);
    if (!outcome.message.isEmpty())
        dialogs().message(outcome.message);
}

void StockBillBrowser::N1Click()
{
    if (DBGrid1->isEmpty())
        return;
    const int row = DBGrid1->currentRow();
    QSqlRecord bill = DBGrid1->currentRecord();
    const std::optional<QString> remark =
        dialogs().input(QStringLiteral("备注"), QStringLiteral("备注:        "),
                        bill.value(QStringLiteral("Remark")).toString());
    // No value means cancelled, while an empty text is an answer and clears the remark.
    if (!remark)
        return;
    SetStockInBillRemark(bill.value(QStringLiteral("RecID")).toLongLong(), *remark);
    // The table is updated first, then the listed copy, which spares a reload and keeps the page
    // and the cursor in place.
    bill.setValue(QStringLiteral("Remark"), *remark);
    DBGrid1->records()->setRecord(row, bill);
}
