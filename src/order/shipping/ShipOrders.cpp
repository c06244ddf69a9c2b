/*
 * Ships orders that wait in the pay-and-ship stage and moves those that are paid and shipped on to
 * the done stage, writing through the shared order, stock and notice operations. A writer opens
 * its transaction, reads the order under the stage guard, decides, writes and commits last, so a
 * refusal or an exception before the commit leaves nothing behind. An ordinary shipment takes its
 * goods out of stock; a consignment drops the reservations instead and may finish the order with
 * the same helpers as FinishTrade. The dialog and grid readers use the same stage guard, so an
 * order that has moved on looks missing to them as well.
 */
#include "order/shipping/ShipOrders.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "operations/CustomerTotals.h"
#include "operations/GoodsLookups.h"
#include "operations/Notices.h"
#include "operations/OrderRow.h"
#include "operations/Prices.h"
#include "operations/ShipTrade.h"
#include "operations/StagingMarks.h"
#include "operations/StockReservations.h"
#include "operations/TradeLog.h"
#include "order/registration/TradeRecord.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

namespace shiporders_detail {

// Event 4 of the notice policies.
constexpr int ShippedEvent = 4;

// The order's shipped flag and platform numbers, read with the write lock held; nullopt when
// the order is not in stage "收款发货".
struct LockedOrder
{
    bool shipped = false;
    QString platformNumbers;
};

// Guard shared by the shipping and finishing reads: an order outside PayAndShip is not found, so
// callers get nullopt rather than a row of the wrong stage. Whether the order is shipped is left
// to the callers; ReadShipGridOrder adds that condition to its own copy.
OrderGuard waitingToShip()
{
    OrderGuard guard;
    guard.stage = TradeStage::PayAndShip;
    return guard;
}

// Callers open their transaction before calling this, so the shipped flag they test cannot change
// between the read and their writes.
std::optional<LockedOrder> lockedOrder(const QString &tradeId)
{
    const std::optional<QSqlRecord> order = ReadSoleOrder(
        tradeId, {QStringLiteral("bSnd"), QStringLiteral("sTradeNO")}, waitingToShip());
    if (!order)
        return std::nullopt;
    // Values are taken by position, in the order of the column list above: 0 is bSnd, 1 is
    // sTradeNO.
    return LockedOrder{order->value(0).toBool(), order->value(1).toString()};
}

// The notices of the queued SMS come back.
QStringList announceShipment(const QString &tradeId, const QString &platformNumbers,
                             const QString &sndStyle, const QString &waybillNo,
                             const QString &event)
{
    // Both shipping paths call this before they commit, so an exception from one of these steps
    // also keeps the shipment itself from being committed.
    MarkTradesShipped(platformNumbers, sndStyle, waybillNo);
    AddTradeLog(tradeId, event);
    QueueTradeMail(ShippedEvent, tradeId);
    return QueueTradeSms(ShippedEvent, tradeId);
}

ShipRun runOf(ShipResult result, const QStringList &notices = {})
{
    return {result, notices};
}

// Books the order into its customer and moves it to "交易完成"; the collection state is the
// caller's.
void completeTrade(const QSqlRecord &order, const QString &tradeId)
{
    // The columns are looked up by name in the record from orderToFinish. QSqlRecord gives an
    // invalid value for a name it does not hold, so a column dropped there would be booked here as
    // empty text or 0 without an error.
    SettleTrade(tradeId, order.value(QStringLiteral("TradeNO")).toString(),
                order.value(QStringLiteral("CustomerID")).toString(),
                order.value(QStringLiteral("TradeValue")).toDouble(),
                order.value(QStringLiteral("Total")).toDouble(),
                order.value(QStringLiteral("Shop")).toString());
}

// Read in the same transaction as waiting for shipping, so the stage is known.
void setFinishedStage(const QString &tradeId)
{
    // The finish date goes in with the stage change itself, so the two cannot drift apart.
    ChangeOrderStage(tradeId, TradeStage::PayAndShip, TradeStage::Done,
                     {{QStringLiteral("overTime"), Clock::dateText(Clock::today())}});
}

// The order as finishing it needs it, while it waits for shipping.
std::optional<QSqlRecord> orderToFinish(const QString &tradeId)
{
    // bRcv and bSnd have to stay first: the callers test them as values 0 and 1, while the other
    // columns are read by name.
    return ReadSoleOrder(tradeId,
                         {QStringLiteral("bRcv"), QStringLiteral("bSnd"),
                          QStringLiteral("CustomerID"), QStringLiteral("CustomerName"),
                          QStringLiteral("TradeNO"), QStringLiteral("TradeValue"),
                          QStringLiteral("Total"), QStringLiteral("Shop"),
                          QStringLiteral("ChargeType"), QStringLiteral("RcvValue")},
                         waitingToShip());
}

} // namespace shiporders_detail

// Runs the guarded read, the shipping columns, the stock-out and the notices in one transaction.
// An order with bSnd set is refused before anything is written; one whose sale bill already exists
// is refused after MarkOrderShipped has run, and returning without a commit takes that write back.
ShipRun WriteOrderShipment(const QString &tradeId, const ShipmentEntry &entry)
{
    using namespace shiporders_detail;
    Db::Transaction tx(MainConnStr);
    const std::optional<LockedOrder> order = lockedOrder(tradeId);
    if (!order)
        return runOf(ShipResult::Missing);
    if (order->shipped)
        return runOf(ShipResult::AlreadyShipped);

    // PostFee2 holds the postage either way, and the monthly flag decides what counts as paid now.
    // Postage 12 with a monthly courier gives Cash_PostFee 0 and Unpaid; without the flag it gives
    // Cash_PostFee 12 and PaidAtSending.
    Db::Named shipment{
        {QStringLiteral("PostFee2"), entry.postage},
        {QStringLiteral("Cash_PostFee"), entry.monthlyPostage ? 0.0 : entry.postage},
        {QStringLiteral("PostStatus"),
         entry.monthlyPostage ? PostStatus::Unpaid : PostStatus::PaidAtSending},
        {QStringLiteral("sndTime"), entry.shipDate},
        {QStringLiteral("sndStyle"), entry.sndStyle},
        {QStringLiteral("PostID"), entry.waybillNo},
        {QStringLiteral("packaging"), entry.packageName},
        {QStringLiteral("packagingCost"), GetPackageCost(entry.packageName)},
        {QStringLiteral("weight"), Db::ToCurrency(entry.weight)},
    };
    // Without a remark the column is not part of the update and the stored text stays; a remark
    // that is present but empty overwrites it.
    if (entry.remark)
        shipment.add(QStringLiteral("Remark"), *entry.remark);
    MarkOrderShipped(tradeId, shipment);

    // The stock-out reports through this variable. The two outcomes tested below end the shipment;
    // any other goes on to the notices and the commit.
    ShipOutcome outcome = ShipOutcome::Shipped;
    ShipTradeFromStock(tradeId, entry.shipDate, &outcome);
    // A sale bill already there means the order left stock before: shipping it again would
    // take its goods out twice, so nothing of this shipment stays.
    if (outcome == ShipOutcome::AlreadyShipped)
        return runOf(ShipResult::AlreadyShipped);
    // This refusal carries the text of the stock-out's outcome as a notice, while the one above
    // returns no notice.
    if (outcome == ShipOutcome::TradeMissing)
        return runOf(ShipResult::Missing, {ShipOutcomeMessage(outcome)});

    const QStringList notices =
        announceShipment(tradeId, order->platformNumbers, entry.sndStyle, entry.waybillNo,
                         QStringLiteral("发货确认交易完成"));
    tx.commit();
    return runOf(ShipResult::Shipped, notices);
}

// Works in two transactions: the first ships, the second completes the order if it is paid. Once
// the first has committed, the order stays shipped even if the second throws; it then still waits
// in its stage, where FinishTrade can take it up.
ShipRun WriteConsignmentShipment(const QString &tradeId, const QString &shipDate,
                                 const QString &sndStyle, const QString &waybillNo, bool *completed)
{
    using namespace shiporders_detail;
    // Cleared before the first return, so a refused run does not leave the caller's old value
    // standing.
    if (completed)
        *completed = false;
    QStringList notices;
    {
        // The inner block ends this transaction before the next one is opened on the same
        // connection string; the notices are declared outside it because they are returned after
        // both.
        Db::Transaction tx(MainConnStr);
        const std::optional<LockedOrder> order = lockedOrder(tradeId);
        if (!order)
            return runOf(ShipResult::Missing);
        if (order->shipped)
            return runOf(ShipResult::AlreadyShipped);
        // The zeros and the empty package replace whatever the order held before. Profit is set
        // here because no stock-out runs that would write it.
        MarkOrderShipped(tradeId, {{QStringLiteral("PostFee2"), 0},
                                   {QStringLiteral("sndTime"), shipDate},
                                   {QStringLiteral("sndStyle"), sndStyle},
                                   {QStringLiteral("PostID"), waybillNo},
                                   {QStringLiteral("packaging"), QStringLiteral("")},
                                   {QStringLiteral("packagingCost"), 0},
                                   {QStringLiteral("weight"), 0},
                                   {QStringLiteral("Profit"), 0}});
        // Nothing leaves this stock, so nothing stays reserved for the order either.
        ReleaseTradeReservations(tradeId);
        notices = announceShipment(tradeId, order->platformNumbers, sndStyle, waybillNo,
                                   QStringLiteral("代销发货确认"));
        tx.commit();
    }

    Db::Transaction tx(MainConnStr);
    // Read afresh because the order may have been paid or moved to another stage since the first
    // transaction ended. If it has left the stage, nothing is found and nothing is completed.
    const std::optional<QSqlRecord> order = orderToFinish(tradeId);
    // Value 0 is bRcv: an unpaid order stays in its stage as shipped, to be finished after
    // payment.
    if (order && order->value(0).toBool()) {
        completeTrade(*order, tradeId);
        setFinishedStage(tradeId);
        if (completed)
            *completed = true;
    }
    tx.commit();
    return runOf(ShipResult::Shipped, notices);
}

bool IsMonthlyCourier(const QString &style)
{
    // If several rows carry the same style, the one with the lowest RecID decides. A NULL bMonth
    // reads as false.
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT bMonth FROM zt_SndStyle WHERE Style = ? "
                                     "ORDER BY RecID LIMIT 1"),
                      {style})
        .toBool();
}

bool IsOrderGoodsCostZero(const QString &tradeId)
{
    const Db::Rows lines =
        ReadOrderLines(tradeId, {QStringLiteral("GoodsNO"), QStringLiteral("Count")});
    // A default MoneyFigure serves as zero, both as the start of the sum and in the final
    // comparison. Lines of 2 pieces at 2.5 and 1 piece at 0 add up to 5, so the answer is false.
    MoneyFigure cost;
    for (const QSqlRecord &line : lines)
        cost = cost + MoneyFigure::of(GetUnitCost(line.value(0).toString()))
                          .times(MoneyFigure::of(line.value(1).toDouble()));
    return cost == MoneyFigure();
}

std::optional<ShipDialogOrder> ReadShipDialogOrder(const QString &tradeId)
{
    // The values are read by position below, so a column inserted in the middle shifts the ones
    // after it. A shipped order is found too and marked by value 10, which lets the dialog tell it
    // from one that is gone.
    const std::optional<QSqlRecord> found = ReadSoleOrder(
        tradeId,
        {QStringLiteral("TradeNO"), QStringLiteral("sTradeNO"), QStringLiteral("CustomerID"),
         QStringLiteral("Shop"), QStringLiteral("PostFee2"), QStringLiteral("Remark"),
         QStringLiteral("sndStyle"), QStringLiteral("PostID"), QStringLiteral("packaging"),
         QStringLiteral("weight"), QStringLiteral("bSnd")},
        shiporders_detail::waitingToShip());
    if (!found)
        return std::nullopt;
    const QSqlRecord &row = *found;
    ShipDialogOrder order;
    order.tradeNo = row.value(0).toString();
    order.platformNumbers = row.value(1).toString();
    order.customerId = row.value(2).toString();
    order.shop = row.value(3).toString();
    // A NULL postage converts to 0 before it is formatted, as does a NULL weight below.
    order.actualPostage = Text::generalNumber(row.value(4).toDouble());
    order.remark = row.value(5).toString();
    order.sndStyle = row.value(6).toString();
    order.waybillNo = row.value(7).toString();
    order.packageName = row.value(8).toString();
    order.weight = Text::generalNumber(row.value(9).toDouble());
    order.shipped = row.value(10).toBool();
    return order;
}

// Only a snapshot, since no transaction is held here; WriteOrderShipment repeats both tests under
// its own lock.
ShipState ReadShipState(const QString &tradeId)
{
    const std::optional<QSqlRecord> order =
        ReadSoleOrder(tradeId, {QStringLiteral("bSnd")}, shiporders_detail::waitingToShip());
    if (!order)
        return ShipState::Missing;
    return order->value(0).toBool() ? ShipState::Shipped : ShipState::Ready;
}

std::optional<ShipGridOrder> ReadShipGridOrder(const QString &tradeId)
{
    OrderGuard unshipped = shiporders_detail::waitingToShip();
    unshipped.unshipped = true;
    // Values 0 to 6 fill the grid row; ChargeType at 7 and bRcv at 8 serve only the test below.
    // With bRcv 0 a cash-on-delivery order is left out, while an order of another charge type is
    // still listed.
    const std::optional<QSqlRecord> found = ReadSoleOrder(
        tradeId,
        {QStringLiteral("TradeNO"), QStringLiteral("CustomerID"), QStringLiteral("SndTo"),
         QStringLiteral("sndStyle"), QStringLiteral("PostID"), QStringLiteral("packaging"),
         QStringLiteral("weight"), QStringLiteral("ChargeType"), QStringLiteral("bRcv")},
        unshipped);
    // Cash on delivery ships only once it is paid.
    if (!found ||
        (found->value(7).toString() == ChargeType::CashOnDelivery && !found->value(8).toBool()))
        return std::nullopt;
    const QSqlRecord &row = *found;
    // Filled by position, so these values must follow the field order of ShipGridOrder.
    return ShipGridOrder{tradeId,
                         row.value(0).toString(),
                         row.value(1).toString(),
                         row.value(2).toString(),
                         row.value(3).toString(),
                         row.value(4).toString(),
                         row.value(5).toString(),
                         row.value(6).toDouble()};
}

// Settles the order, stores its collection state and changes its stage in one transaction. Since
// the read is guarded by stage, a second call for a finished order finds nothing and returns
// Missing, which keeps the customer's totals from being booked twice.
FinishOutcome FinishTrade(const QString &tradeId)
{
    using namespace shiporders_detail;
    FinishOutcome outcome;
    Db::Transaction tx(MainConnStr);
    const std::optional<QSqlRecord> found = orderToFinish(tradeId);
    if (!found) {
        tx.commit();
        return outcome;
    }
    const QSqlRecord &order = *found;
    // Filled before the test below, so that a NotReady outcome also carries the name
    // FinishRefusalText needs.
    outcome.customerName = order.value(QStringLiteral("CustomerName")).toString();
    // Value 0 is bRcv and value 1 is bSnd; both must be set, so an order that is paid but not
    // shipped is refused.
    if (!order.value(0).toBool() || !order.value(1).toBool()) {
        tx.commit();
        outcome.result = FinishResult::NotReady;
        return outcome;
    }

    completeTrade(order, tradeId);
    const QString chargeType = order.value(QStringLiteral("ChargeType")).toString();
    // For these three methods the money is still to come. With RcvValue 100 such an order is
    // stored as Waiting with 0 collected, any other as Collected with 100.
    const bool collectLater = chargeType == ChargeType::OnAccount ||
                              chargeType == ChargeType::CashOnDelivery ||
                              chargeType == ChargeType::Escrow;
    StoreOrderCollection(tradeId, collectLater ? CashStatus::Waiting : CashStatus::Collected,
                         collectLater ? 0.0 : order.value(QStringLiteral("RcvValue")).toDouble());
    setFinishedStage(tradeId);
    tx.commit();
    // Set after the commit, so a commit that throws never reports the order as finished.
    outcome.result = FinishResult::Finished;
    return outcome;
}

QString FinishRefusalText(const QString &customerName)
{
    return QStringLiteral("客户[") + customerName +
           QStringLiteral("]的交易收款、发货尚未完成，不能转入下个阶段！\n"
                          "到第二步收款结算点击“收款结算”填写相关收款信息\n"
                          "点击“发货出库”填写相关发货信息");
}

// Passes no stage guard, unlike the shipping reads above. A missing order and an order without a
// formula both give an empty string.
QString ReadProfitFormula(const QString &tradeId)
{
    const std::optional<QSqlRecord> order =
        ReadOrderColumns(tradeId, {QStringLiteral("profitCalc")});
    return order ? order->value(0).toString() : QString();
}

// Meant for refusals only: each result other than AlreadyShipped, Shipped included, gets the text
// for a deleted or invalid order.
QString ShipRunStopText(ShipResult result, const QString &tradeNo)
{
    if (result == ShipResult::AlreadyShipped)
        return QStringLiteral("订单:") + tradeNo + QStringLiteral("已经发货，操作被取消！");
    return QStringLiteral("订单:") + tradeNo + QStringLiteral("被删除或者无效，操作被取消！");
}
