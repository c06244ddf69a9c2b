#pragma once

#include "core/MoneyText.h"
#include "platform/db/Database.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// What a decision on an order rests on, read when the user started it (a merge, a split) and
// read again inside the write's transaction: the other program may have settled, shipped or
// changed the order while a dialog was open.
struct OrderStanding
{
    QString key;
    QString tradeNo;
    QString stage;        // TradeStatus
    bool paid = false;    // bRcv
    bool shipped = false; // bSnd, or a sale bill of the order exists
    QString lines;        // the goods lines (goods, spec, quantity, price, discount, gift, bundle)
};

// Order `key` as it stands now; none when no order has that key.
std::optional<OrderStanding> ReadOrderStanding(const QString &key);

// Whether the decision on `checked` still holds for the order now: it exists, is in the same
// stage and is paid and shipped as it was; with `sameLines` its goods lines are also unchanged.
// Run inside the write's transaction, so nothing can change between this test and the write.
bool OrderStandsAsChecked(const OrderStanding &checked, bool sameLines);

// "订单" + the order's number + `tail`: the refusal that names the order that changed.
QString OrderChangedMessage(const OrderStanding &checked, const QString &tail);

// What the buyer owes for an order (TradeValue, 合计应收): its goods (Total) and postage
// (PostFee) less the discount the platform granted on a downloaded order (favourableMoney,
// none on the others). Every window and posting that makes the figure again from goods and
// postage makes it here, so that the buyer is never asked for the discount again.
MoneyFigure OrderAmountDue(const MoneyFigure &goods, const MoneyFigure &postage,
                           const MoneyFigure &discount);

// The one owner of the order rows (zt_Trade) and their goods lines (zt_TradeGoods): every
// statement that inserts, changes or deletes them is here. Postings keep their decisions and
// their transaction and call these for the writes. Each function writes on MainConnStr with its
// values bound and amounts rounded as currency (Db::ToCurrency); a failure throws (Db::SqlError)
// and changes nothing. Column names passed in come from the program, never from input.

// Order `key` as stored (the first row by RecID), all columns; none when there is no such order.
std::optional<QSqlRecord> ReadOrder(const QString &key);

// What a change asks of the order besides its key, tested in the same statement, so that what
// the other program did meanwhile is never overwritten.
struct OrderGuard
{
    QString stage;          // only while the order is in this stage (TradeStatus); empty: any
    bool unpaid = false;    // only while bRcv is 0
    bool unshipped = false; // only while bSnd is 0
};

// The readers of one order, for postings, runs and decisions that rest on a few of its columns.
// Lists, searches and reports over many orders are queries of their own and stay with their
// windows. A read that must see what the write will change is called inside the write's
// transaction.

// The columns `columns` of order `key` (the first row by RecID that `guard` lets through);
// none when there is no such order.
std::optional<QSqlRecord> ReadOrderColumns(const QString &key, const QStringList &columns,
                                           const OrderGuard &guard = {});
// The columns `columns` of the one order row `key` that `guard` lets through; none when no row,
// or more than one, carries the key: a key shared by two orders names neither of them for sure.
std::optional<QSqlRecord> ReadSoleOrder(const QString &key, const QStringList &columns,
                                        const OrderGuard &guard = {});
// Whether an order row carries the key `key`.
bool OrderExists(const QString &key);

// The order in which an order's goods lines are read: as they were added (RecID), or as the
// order shows them (RecNO, then RecID).
enum class LineOrder { Added, Shown };
// The goods lines of order `key` with the columns `columns` (all when none are named).
Db::Rows ReadOrderLines(const QString &key, const QStringList &columns = {},
                        LineOrder order = LineOrder::Added);

// Writes `changed` (column name and value; a null value empties the column) into order `key`:
// only those columns, by key, and only while `guard` holds. Answers how many rows changed: 0
// when the order is gone or the guard refused, with nothing written.
int WriteOrderChanges(const QString &key, const Db::Named &changed, const OrderGuard &guard = {});

// Adds an order row of `columns` (the others keep their defaults).
void AddOrderRow(const Db::Named &columns);
// Adds goods line `recNo` of order `tradeId` with `columns`; a new line has made no profit and
// had nothing returned, is open (bOver 0) and is no bundle unless `columns` say otherwise.
// Answers the line's RecID.
qint64 AddOrderLine(const QString &tradeId, const QVariant &recNo, const Db::Named &columns);
// Deletes the goods lines of order `key`, keeping the order.
void DeleteOrderLines(const QString &key);
// Deletes order `key` with its goods lines, in one transaction.
void DeleteOrderWithLines(const QString &key);
// Moves the goods lines of order `fromKey` to order `toKey` and deletes the row of `fromKey`,
// in one transaction (a merge).
void FoldOrderInto(const QString &fromKey, const QString &toKey);
// Numbers the goods lines of order `key` 1, 2, ... in the order they were added.
void RenumberOrderLines(const QString &key);
// Gives line `lineId` of order `key` the place `to`; the line at `to` takes the place `from`.
void SwapOrderLinePlaces(const QString &key, qint64 lineId, int from, int to);
// Gives every bundle line of goods number `oldNo` the number `newNo`.
void RenameBundleInOrderLines(const QString &oldNo, const QString &newNo);

// The profit of a line (zt_TradeGoods.Profit), as the profit recount finds it.
void StoreLineProfit(qint64 lineId, double profit);
// A line booked on the customer: its profit, and the line completed (bOver).
void MarkLineSettled(qint64 lineId, double profit);
// Every line of order `key` open again (bOver 0).
void ReopenOrderLines(const QString &key);
// A line of which `returned` units in all came back (Count_sellback), with its profit now.
void StoreLineReturn(qint64 lineId, double returned, double profit);

// What the profit of a shipped order is made of, each figure exact.
struct OrderProfitFigures
{
    MoneyFigure received;                // RcvValue
    MoneyFigure goodsCost;               // the cost of the goods that left (and stayed out)
    MoneyFigure postage;                 // PostFee2
    MoneyFigure other;                   // otherFee
    MoneyFigure packaging;               // packagingCost
    std::optional<MoneyFigure> refunded; // drawbackValue, counted by the recount after shipping
};

// A figure of an order's profit (its goods cost, its profit, a line's profit) that no currency
// column keeps as it is. Thrown before the figure is written, so that inside the caller's
// transaction nothing of the write stays; what() names the figure and what it is worked out
// from: "由订单的实际收款和各项成本算出的毛利（…）位数太多，无法准确记下！".
class OrderProfitRefused : public std::domain_error
{
public:
    OrderProfitRefused(const QString &from, const QString &figureName, const MoneyFigure &figure);

    // The refusal of the amount in `box` that makes the figure what it is (FigureRefusal).
    QString refusalOf(const QString &box) const;

    QString figureName;
    MoneyFigure figure;
};

// Writes the order's goodsCost, Profit (what was received less every cost) and profitCalc (the
// sum spelled out, each figure in its exact text) and answers that text. A goods cost or profit
// no currency column keeps throws OrderProfitRefused, writing nothing.
QString StoreOrderProfit(const QString &key, const OrderProfitFigures &figures);

// Order `key` shipped: bSnd set, with the shipment's columns `shipment`.
void MarkOrderShipped(const QString &key, const Db::Named &shipment);
// Order `key` back to unshipped (bSnd 0, no shipping time).
void MarkOrderUnshipped(const QString &key);
// Order `key` back to unpaid (bRcv 0, no receipt time or amount).
void MarkOrderUnpaid(const QString &key);
// The weight of order `key`.
void StoreOrderWeight(const QString &key, double weight);
// The collection of order `key`: CashStatus and the amount collected (CashMoney).
void StoreOrderCollection(const QString &key, const QString &status, double collected);
// Clears what the collection and the postage payment wrote on order `key` (CashStatus,
// CashMoney, PostStatus, Cash_PostFee) and its profit sum (profitCalc).
void ClearOrderSettlement(const QString &key);
// An escrow order (ChargeType "担保交易") of `key` collected in full: CashStatus from "待收款"
// to "收款完毕" and CashMoney the received amount; or back. False when the order is not so.
bool MarkEscrowCollected(const QString &key);
bool UnmarkEscrowCollected(const QString &key);
// The refunds of the order row `recId` (drawbackValue).
void StoreOrderRefunds(qint64 recId, double refunded);
// A return on the order row `recId`: its refunds, goods cost and profit now.
void StoreOrderReturnFigures(qint64 recId, double refunded, double goodsCost, double profit);
// Points every order of customer `oldId` at `newId`.
void MoveOrdersToCustomer(const QString &oldId, const QString &newId);

// The columns through which one kind of settlement (the collection of cash on delivery, the
// payment of postage) follows an order: its state, what was paid, the key of the bill.
struct OrderSettlementColumns
{
    QString status; // CashStatus or PostStatus
    QString paid;   // CashMoney or Cash_PostFee
    QString bill;   // CodID or PostChargeID
};
// Puts the order row `recId` in settlement state `state`.
void SetSettlementState(const OrderSettlementColumns &columns, qint64 recId, const QString &state);
// Moves every order in state `from` to state `to`; answers how many moved.
int MoveSettlementState(const OrderSettlementColumns &columns, const QString &from,
                        const QString &to);
// The order row `recId` settled by bill `billKey` for `paid`, in state `state`.
void SettleOnBill(const OrderSettlementColumns &columns, qint64 recId, const QString &state,
                  double paid, const QString &billKey);
// Every order of bill `billKey` back in state `state` with nothing paid, still naming the bill.
void ReopenBillOrders(const OrderSettlementColumns &columns, const QString &billKey,
                      const QString &state);
// Every order of bill `billKey` no longer naming it.
void DetachBillOrders(const OrderSettlementColumns &columns, const QString &billKey);

// Stage changes, remarks, flags and print counters. Every stage change goes through
// ChangeOrderStage.

// Moves order `key` from stage `from` to stage `to`, writing `columns` (name and value; a null
// value empties the column) in the same statement, but only while the order is in `from` and,
// with `unsettledOnly`, neither paid nor shipped. Answers whether the order moved: false when it
// is gone or has moved on meanwhile, with nothing written.
bool ChangeOrderStage(const QString &key, const QString &from, const QString &to,
                      const Db::Named &columns = {}, bool unsettledOnly = false);

// One remark entry: the text as typed, then "(  ", the moment as "yyyy-MM-dd HH:mm:ss" and ")".
QString OrderRemarkEntry(const QString &typed, const QDateTime &now);
// Puts the entry of `typed`, stamped with the program clock, in front of the stored remark of
// order `key`, with a line break (CR LF) before the older entries: the newest stands first. The
// stored remark is read inside the write, so an entry written meanwhile by the other program or
// another window stays. Answers the remark as stored. Every "补充>>" adds its entry here.
QString AppendOrderRemark(const QString &key, const QString &typed);
// Replaces the remark of order `key` with `remark` as given.
void StoreOrderRemark(const QString &key, const QString &remark);

// Gives order `key` the shipping style `style` and logs "修改订单", in one transaction. The
// stage is not checked.
void StoreOrderShippingStyle(const QString &key, const QString &style);

// The yes/no columns the order windows set and clear one order at a time.
enum class OrderFlag {
    Arrived,        // bReach
    PraiseReceived, // bEvaluate_Get
    PraiseGiven,    // bEvaluate_Post
    Returned,       // bDrawback
    Dispute,        // bTrouble
    NotConfirmed,   // bNOConfirm
    Notified,       // bNotify
    SortedByHand,   // bEditSort
};
void StoreOrderFlag(const QString &key, OrderFlag flag, bool on);

// Gives every order of `keys` the mark `mark` (zt_TradeFlag.sFlag; empty for none), in one
// transaction.
void StoreTradeMark(const QStringList &keys, const QString &mark);

// What was printed for an order: a delivery note (PrintSndBillCHK, and the order counts as
// picked, bPackage) or a waybill (PrintExpressCHK).
enum class OrderPrint { DeliveryNote, Waybill };
// Counts one more printout of `what` for order `key`.
void CountOrderPrint(const QString &key, OrderPrint what);
// The place of order `key` in the run of delivery notes just printed (PrintOrder).
void StoreOrderPrintPlace(const QString &key, int place);
