/*
 * Takes an order from the caller's stage to 收款发货, either from its stored amounts or from what a
 * receipt dialog returned. The two checks only read and ask; neither settling path calls them, so
 * the caller runs them first. Both paths read the order inside a transaction on MainConnStr, work
 * out the shop commission, charge the pre-deposit, change the stage, queue the notices and commit
 * last. A return before the commit leaves order and balance as they were. An outcome with neither
 * settled nor a refusal gives the window no reason to show.
 */
#include "order/review/Settlement.h"

#include "catalogue/ShopRecord.h"
#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "core/TextHelpers.h"
#include "operations/CustomerTotals.h"
#include "operations/Notices.h"
#include "operations/OrderRow.h"
#include "operations/StockReservations.h"
#include "operations/TradeLog.h"
#include "order/review/OrderListModel.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "ui/Openers.h"

#include <QSqlRecord>

#include <stdexcept>

namespace settlement_detail {

// ChangeOrderStage writes this text as the new stage, and CheckSameNameOrders spells the same
// stage inside its query, so a change here has to be made there too.
const QString SettledStage = QStringLiteral("收款发货");
const QString SettledEvent = QStringLiteral("收款结算");
const int PaymentReceivedEvent = 3;

// WriteReceiptSettlement tests for these in the order they stand here and returns the first that
// applies.
const QString ReceiptOrderGone = QStringLiteral("订单被删除或者无效，操作被取消！");
const QString ReceiptOrderSettled = QStringLiteral("订单已经结算，操作被取消！");
const QString ReceiptOrderMoved = QStringLiteral("订单状态已经改变，操作被取消！");
const QString ReceiptOrderChanged = QStringLiteral("订单金额已被修改，操作被取消！");

// The number an amount text of the receipt denotes; null for the empty text.
QVariant receiptAmount(const QString &text)
{
    if (Text::trim(text).isEmpty())
        return QVariant();
    // Text that does not parse throws instead of counting as 0. The receipt's four amounts are
    // converted before the transaction opens, so a bad one stops the settlement with nothing
    // begun.
    double value = 0;
    if (!ParseMoneyText(text, &value))
        throw std::runtime_error(QStringLiteral("金额无效：%1").arg(text).toStdString());
    return Db::ToCurrency(value);
}

// The shop's commission on the goods total, written as the order's other costs; none, with the
// refusal naming the goods total in `refusal`, when no currency column keeps it.
std::optional<double> commissionOf(const QString &shop, double goodsTotal, QString *refusal)
{
    // The result is an amount, not a rate: both callers store it unchanged as otherFee. A figure
    // that is not kept() fills the refusal and yields no value, on which the callers stop before
    // charging anything.
    const MoneyFigure commission = GetShopCostRate(shop, goodsTotal);
    if (commission.kept())
        return commission.value();
    *refusal = FigureRefusal(QStringLiteral("货款合计"), QStringLiteral("其它开销（店铺佣金）"),
                             commission);
    return std::nullopt;
}

// The notices and the log of a settled order; what the SMS could not fill comes back.
SettlementOutcome announceSettlement(const QString &key)
{
    // Runs after the stage change but before the caller's commit, so the queued notices and the
    // log event stand or fall with the order row.
    QueueTradeMail(PaymentReceivedEvent, key);
    SettlementOutcome settled{true, QueueTradeSms(PaymentReceivedEvent, key)};
    AddTradeLog(key, SettledEvent);
    return settled;
}

} // namespace settlement_detail

bool CheckSameNameOrders(const QString &key, const QString &stage, const StopOrGoAsk &ask)
{
    // The RecID found here tells this order from the buyer's others in the count below, and the
    // buyer is taken from the same row.
    const Db::Rows found = Db::select(
        MainConnStr,
        QStringLiteral("select RecID,CustomerID from zt_Trade where ID=? and +TradeStatus=? "
                       "order by RecID limit 1"),
        {key, stage});
    if (found.isEmpty())
        return false;
    const QString customerId = found.first().value(1).toString();
    // Orders already in 收款发货 count as well. A buyer with this order and one other in 收款发货 gives 1
    // and the question is asked; with this order alone the count is 0 and the check passes
    // silently.
    const int others =
        Db::scalar(MainConnStr,
                   QStringLiteral("select count(*) from zt_Trade where CustomerID=? and RecID<>? "
                                  "and (TradeStatus='确认订单' or TradeStatus='收款结算' or "
                                  "TradeStatus='收款发货')"),
                   {customerId, found.first().value(0)})
            .toInt();
    if (others == 0)
        return true;
    return ask({QStringLiteral("“%1”存在同名未合并的订单，确定要转到下一阶段吗？").arg(customerId),
                customerId});
}

bool CheckOrderGoods(const QString &key, const StopOrGoAsk &notice)
{
    if (BaseSettings.bCloseStock)
        return true;
    const Db::Rows lines = Db::select(
        MainConnStr,
        QStringLiteral("select GoodsNO,Spec,bFitGoods from zt_TradeGoods where TradeID=? "
                       "order by RecNO,RecID"),
        {key});
    for (const QSqlRecord &line : lines) {
        const QString goodsNo = line.value(0).toString();
        const bool bundle = line.value(2).toBool();
        // A bundle is looked up by its number alone, other goods by number and Spec. Only the
        // result 2 stops the order; any other result lets the line pass.
        const int found = bundle ? CheckKitStock(goodsNo, 0)
                                 : CheckGoodsStock(goodsNo, line.value(1).toString(), 0);
        if (found != 2)
            continue;
        const QString text =
            bundle ? QStringLiteral("商品“%1”无效！，该组合装不存在").arg(goodsNo)
                   : QStringLiteral("商品“%1”无效,货品目录中不存在该货品！").arg(goodsNo);
        notice({text, goodsNo});
        return false;
    }
    // An order without goods lines also ends here and passes.
    return true;
}

SettlementOutcome SettleOrderBatch(const QString &key, const QString &stage)
{
    using namespace settlement_detail;
    Db::Transaction tx(MainConnStr);
    const Db::Rows found = Db::select(
        MainConnStr,
        QStringLiteral("select RecID,TradeValue,TradeStatus,ChargeType,CustomerID,TradeNO,Shop,"
                       "Total,bRcv from zt_Trade where ID=?"),
        {key});
    // No order, several orders with the same key, or one in another stage all end with the empty
    // outcome.
    if (found.size() != 1 || found.first().value(QStringLiteral("TradeStatus")).toString() != stage)
        return {};
    const QSqlRecord &order = found.first();
    // One converted figure is charged, stored as RcvValue and spelled out in RMB_Value, so the
    // three agree: with 120.5 due, all of them start from 120.5.
    const double tradeValue = Db::ToCurrency(order.value(QStringLiteral("TradeValue")).toDouble());
    SettlementOutcome refused;
    const std::optional<double> commission =
        commissionOf(order.value(QStringLiteral("Shop")).toString(),
                     order.value(QStringLiteral("Total")).toDouble(), &refused.refusal);
    if (!commission)
        return refused;
    // An order received already has been paid; settling it again must not charge the
    // pre-deposit a second time.
    if (!order.value(QStringLiteral("bRcv")).toBool())
        PayFromPreDeposit(tradeValue, order.value(QStringLiteral("ChargeType")).toString(),
                          order.value(QStringLiteral("CustomerID")).toString(),
                          order.value(QStringLiteral("TradeNO")).toString(), key, QString(),
                          QString(), QString());
    // The charge above is already part of this transaction. When the order has left the stage this
    // returns false, and leaving without the commit takes the charge back, so the commit must stay
    // below this step.
    if (!ChangeOrderStage(key, stage, SettledStage,
                          {{QStringLiteral("RcvValue"), tradeValue},
                           {QStringLiteral("otherFee"), *commission},
                           {QStringLiteral("RcvTime"), Clock::dateText(Clock::today())},
                           {QStringLiteral("bRcv"), 1},
                           {QStringLiteral("RMB_Value"),
                            AmountToChineseCapital(Text::generalNumber(tradeValue))}}))
        return {};
    const SettlementOutcome settled = announceSettlement(key);
    tx.commit();
    return settled;
}

std::optional<Openers::TradeReceipt> ReadReceiptInputs(const QString &key)
{
    const Db::Rows found = Db::select(
        MainConnStr,
        QStringLiteral("select RecID,ChargeType,TradeNO,sTradeNO,CustomerID,CustomerName,Total,"
                       "PostFee,TradeValue,favourableMoney,Remark,RcvValue,RcvTime,RcvID,Shop,"
                       "bRcv,RMB_Value,TradeStatus,otherFee from zt_Trade where ID=?"),
        {key});
    if (found.size() != 1)
        return std::nullopt;
    const QSqlRecord &order = found.first();
    // QSqlRecord::value gives an invalid value for a name the query did not select, so a field
    // added below needs its column in the select as well.
    const auto text = [&order](const char *column) {
        return OrderFieldText(order.value(QString::fromLatin1(column)));
    };
    Openers::TradeReceipt receipt;
    receipt.TradeID = key;
    receipt.TradeNO = text("TradeNO");
    receipt.PlatformOrderNo = text("sTradeNO");
    receipt.CustomerID = text("CustomerID");
    receipt.CustomerName = text("CustomerName");
    receipt.Total = text("Total");
    receipt.PostFee = text("PostFee");
    receipt.TradeValue = text("TradeValue");
    receipt.favourableMoney = text("favourableMoney");
    receipt.Remark = text("Remark");
    receipt.RcvValue = text("RcvValue");
    receipt.RcvTime = text("RcvTime");
    receipt.RcvID = text("RcvID");
    receipt.ShopName = text("Shop");
    receipt.ChargeType = text("ChargeType");
    // The dialog's flag is the reverse of the column; an empty bRcv counts as not yet received.
    receipt.NotYetReceived = !order.value(QStringLiteral("bRcv")).toBool();
    return receipt;
}

SettlementOutcome WriteReceiptSettlement(const QString &key, const QString &stage,
                                         const Openers::TradeReceipt &receipt,
                                         const std::optional<QString> &receivableAsOpened)
{
    using namespace settlement_detail;
    const QVariant total = receiptAmount(receipt.Total);
    const QVariant postage = receiptAmount(receipt.PostFee);
    const QVariant tradeValue = receiptAmount(receipt.TradeValue);
    const QVariant received = receiptAmount(receipt.RcvValue);

    // The order is read again inside the write: the other program may have settled, cancelled
    // or changed it while the receipt was open, and the customer must be charged only with a
    // settlement that is written.
    Db::Transaction tx(MainConnStr);
    const std::optional<QSqlRecord> order = Db::selectFirst(
        MainConnStr,
        QStringLiteral("select Shop,TradeStatus,bRcv,TradeValue,CustomerID,TradeNO from zt_Trade "
                       "where ID=? order by RecID limit 1"),
        {key});
    // bRcv is tested before the stage because a settled order has left the stage too and would
    // otherwise be reported as merely moved. The receivable is compared as a number with the text
    // from before the dialog, not with receipt.TradeValue, which the user may have edited: opened
    // at "12.50", a stored 12.5 passes and a stored 15 is refused.
    SettlementOutcome refused;
    if (!order)
        refused.refusal = ReceiptOrderGone;
    else if (order->value(QStringLiteral("bRcv")).toBool())
        refused.refusal = ReceiptOrderSettled;
    else if (order->value(QStringLiteral("TradeStatus")).toString() != stage)
        refused.refusal = ReceiptOrderMoved;
    else if (receivableAsOpened &&
             Db::ToCurrency(order->value(QStringLiteral("TradeValue")).toDouble()) !=
                 receiptAmount(*receivableAsOpened).toDouble())
        refused.refusal = ReceiptOrderChanged;
    if (!refused.refusal.isEmpty())
        return refused;
    // The commission follows the goods total of the receipt, which is about to replace the stored
    // one.
    const std::optional<double> commission = commissionOf(
        order->value(QStringLiteral("Shop")).toString(), total.toDouble(), &refused.refusal);
    if (!commission)
        return refused;

    // Customer and order number come from the row just read; amount, charge type and date come
    // from the receipt. This precedes the stage change, so a failure there must leave without
    // committing.
    PayFromPreDeposit(received.toDouble(), receipt.ChargeType,
                      order->value(QStringLiteral("CustomerID")).toString(),
                      order->value(QStringLiteral("TradeNO")).toString(), key, QString(), QString(),
                      QString(), receipt.RcvTime);
    if (!ChangeOrderStage(
            key, stage, SettledStage,
            {{QStringLiteral("Total"), total},
             {QStringLiteral("otherFee"), *commission},
             {QStringLiteral("PostFee"), postage},
             {QStringLiteral("TradeValue"), tradeValue},
             {QStringLiteral("Remark"), receipt.Remark},
             {QStringLiteral("RcvValue"), received},
             {QStringLiteral("RcvTime"), receipt.RcvTime},
             {QStringLiteral("bRcv"), 1},
             {QStringLiteral("RcvID"), receipt.RcvID},
             {QStringLiteral("ChargeType"), receipt.ChargeType},
             {QStringLiteral("RMB_Value"), AmountToChineseCapital(receipt.RcvValue)}}))
        return {};
    const SettlementOutcome settled = announceSettlement(key);
    tx.commit();
    return settled;
}

SettlementOutcome SettleOrderWithDialog(QWidget *owner, const QString &key, const QString &stage)
{
    std::optional<Openers::TradeReceipt> receipt = ReadReceiptInputs(key);
    if (!receipt)
        return {};
    // Copied before the dialog gets the receipt to work on. Taken afterwards, it could hold the
    // user's own edit, and the comparison with the stored receivable would no longer show a change
    // made by the other program.
    const QString receivableAsOpened = receipt->TradeValue;
    // Both conditions are needed: the dialog has to have run, and the user has to have confirmed
    // it. Otherwise the order is not touched.
    if (!Openers::tradeReceipt().open(owner, *receipt) || receipt->Confirmed != 1)
        return {};
    return WriteReceiptSettlement(key, stage, *receipt, receivableAsOpened);
}
