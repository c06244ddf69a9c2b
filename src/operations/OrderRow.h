#pragma once

#include "platform/db/Database.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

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

// The common changes of an order row (zt_Trade) in one place: its stage, its remark, its flags
// and marks, its print counters and place in the print run. Postings that write many columns
// of their own (settlement, shipping, merge, split, amendment) keep their statements; every
// stage change goes through ChangeOrderStage. Each function writes on MainConnStr with its
// values bound; a failure throws (Db::SqlError) and changes nothing.

// Moves order `key` from stage `from` to stage `to`, writing `columns` (name and value; a null
// value empties the column; names come from the program) in the same statement, but only while
// the order is in `from` and, with `unsettledOnly`, neither paid nor shipped. Answers whether
// the order moved: false when it is gone or has moved on meanwhile, with nothing written.
bool ChangeOrderStage(const QString &key, const QString &from, const QString &to,
                      const Db::Named &columns = {}, bool unsettledOnly = false);

// One remark entry: the typed text, then "(  yyyy-MM-dd hh:mm:ss)".
QString OrderRemarkEntry(const QString &typed, const QDateTime &now);
// Puts the entry of `typed`, stamped with the program clock, in front of the stored remark of
// order `key` (read inside the write, so an entry written meanwhile by another user stays)
// and answers the new remark.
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
