#pragma once

#include "core/DataHelpers.h"
#include "core/Questions.h"
#include "platform/db/Database.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The stock bills as their browsers see them: stock-in bills (zt_StockIN with the lines
// zt_StockIN_Detail) and stock-out bills (zt_StockOut with zt_StockOut_Detail), joined by the
// bill key `ID`. Here are what tells the two kinds apart, the search conditions, the delete
// lock and the deletes that put the stock back.

enum class StockBillKind { In, Out };

struct StockBillProfile
{
    StockBillKind kind;
    QString caption;     // window caption, also the word of the messages
    QString headerTable; // zt_StockIN, zt_StockOut
    QString lineTable;   // zt_StockIN_Detail, zt_StockOut_Detail
    QString goodsView;   // what a goods search lists (V_stockout), or the header table
    // The goods view's key of a line, which orders the lines of a bill (its rows share the
    // bill's RecID): LineRecID; none for the header table.
    QString goodsViewLineKey;
    QString statusColumn; // curStatus, Status
    QStringList modes;    // the search modes, in the mode box's order
    QString billSummary;  // stock change log of a deleted bill, before its number
    QString lineSummary;  // the same for a deleted line
    QString billDeleted;  // the message after a bill delete
    QString lineDeleted;  // the message after a line delete
    QStringList lineAmounts; // the lines' amounts: Price and money, Price and Total
};

const StockBillProfile &StockBillProfileOf(StockBillKind kind);

// Lines of a bill of `kind` as a grid shows them: their amounts as the figures they hold, digit
// for digit, where a number would show fifteen digits of them.
Db::Rows StockBillLinesShown(StockBillKind kind, Db::Rows lines);

// The search modes (index in the mode box; no mode chosen counts as fuzzy).
enum StockBillSearchMode {
    BillSearchAll = 0,
    BillSearchNumber = 1,
    BillSearchReason = 2,
    BillSearchRemarkOrProvider = 3, // out-bills: Remark; in-bills: Provider
    BillSearchGoodsNumber = 4,
    BillSearchGoodsName = 5,
    BillSearchFuzzy = 6,
};

// What a search lists: the condition, and whether it reads the goods view (one row per
// matching out-bill line) instead of the header table.
struct StockBillSearch
{
    BoundSql condition;
    bool goodsView = false;
};

// The condition of `mode` for `text`, which is matched as typed, "%" and "_" included.
StockBillSearch StockBillSearchCondition(StockBillKind kind, int mode, const QString &text);

// Bills made by an order may not be deleted here: a return into stock ("退货入库" with the
// order's number or key) or an order's stock-out (TradeID set). The hints say what to do
// instead; both are empty when the bill is not locked.
struct StockBillLock
{
    bool locked = false;
    QString billHint;
    QString lineHint;
};
// `bill` is a header row (or a row of the goods view).
StockBillLock StockBillDeleteLock(StockBillKind kind, const QSqlRecord &bill);

// What a delete did: whether rows went, and the message to show (empty for none).
struct StockBillDeleteOutcome
{
    bool deleted = false;
    QString message;
};

// Deletes the bill with the key `billKey` and all its lines after the question
// "库存将引起变动，确定删除吗？". A posted bill (neither "待审核" nor "被取消") has its stock
// movement reversed line by line and logged: an out-bill's quantities go back into stock at the
// goods' unit cost (a zero cost leaving the average alone), an in-bill's come out again. One
// immediate transaction: a failure leaves bill, stock and log as they were. An empty key does
// nothing and asks nothing; a locked bill is refused with its hint.
StockBillDeleteOutcome DeleteStockBill(StockBillKind kind, const QString &billKey,
                                       const AskUser &ask);

// The same for the one line whose RecID is `lineRecId`; the header, its amount included,
// stays as it is. A line without a bill key does nothing.
StockBillDeleteOutcome DeleteStockBillLine(StockBillKind kind, qint64 lineRecId,
                                           const AskUser &ask);

// Writes `remark` as the remark of the stock-in bill whose RecID is `billRecId`.
void SetStockInBillRemark(qint64 billRecId, const QString &remark);

// The non-empty stock-in reasons, as the in-bill browser offers them in its search box.
QStringList StockInSearchReasons();

// The key (ID) of the stock-in bill numbered `billID`; empty when there is none.
QString StockInBillKeyOf(const QString &billID);

// One stock-in bill to show: its header (empty when no bill has the key) and its lines in the
// order they were written.
struct StockInBillView
{
    QSqlRecord header;
    Db::Rows lines;
};
StockInBillView ReadStockInBill(const QString &billKey);

// The advanced search of a bill browser: runs its dialog modally over `owner` and answers the
// condition on the header table, empty when the user cancelled. The dialogs install theirs;
// until then the browsers keep "高级" disabled.
using AdvancedBillSearch = std::function<BoundSql(QWidget *owner)>;
void InstallAdvancedBillSearch(StockBillKind kind, AdvancedBillSearch search);
const AdvancedBillSearch &AdvancedBillSearchOf(StockBillKind kind);
