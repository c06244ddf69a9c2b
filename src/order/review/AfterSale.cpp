/*
 * Corrects one order at a time after a sale: revives a cancelled order, confirms or reverses an
 * escrow payment, takes a finished order back to shipping, and books a refund. The writing
 * functions share a pattern: open a transaction on MainConnStr, test the order's state inside it,
 * change rows through the operations helpers, add a log line, commit. A failed test leaves before
 * the first write, so the caller gets false or a refusal text and the order stays as it was. The
 * two remaining functions are plain reads that open no transaction.
 */
#include "order/review/AfterSale.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "operations/CustomerTotals.h"
#include "operations/OrderRow.h"
#include "operations/ShipTrade.h"
#include "operations/ShipmentReversal.h"
#include "operations/StagingMarks.h"
#include "operations/StockReservations.h"
#include "operations/TradeLog.h"
#include "platform/db/Database.h"

namespace aftersale_detail {

// The mode RestoreCancelledOrder passes to both the kit and the single-goods count adjustment.
constexpr int Reserve = 0;

// Why a finished order cannot go back, or the empty text.
QString backRefusal(const QString &key)
{
    // If several rows share an ID, the one with the lowest RecID decides; TakeOrderBackToShipping,
    // ReadAfterSaleOrder and BookOrderRefund pick their row in the same way.
    const Db::Rows found = Db::select(
        MainConnStr,
        QStringLiteral("select TradeStatus,CashStatus,ChargeType,PostStatus from zt_Trade "
                       "where ID=? order by RecID limit 1"),
        {key});
    // A missing order yields empty text for each column, so it needs no branch of its own.
    const auto value = [&](const char *column) {
        return found.isEmpty() ? QString()
                               : found.first().value(QString::fromLatin1(column)).toString();
    };
    const QString stage = value("TradeStatus");
    const QString cash = value("CashStatus");
    const QString charge = value("ChargeType");
    // This test also catches an order that is gone, because its empty stage differs from "交易完成".
    // Callers may rely on an empty answer meaning that the row exists.
    if (stage != QStringLiteral("交易完成"))
        return QStringLiteral("     订单未“发货确认”前,无需返回！");
    if (value("PostStatus") == QStringLiteral("邮资已付"))
        return QStringLiteral(
            "                     月结的邮资已付,不能返回！\n"
            " 如果误操作了付月结邮资,请到“销售-邮资月结-已付月结邮资查询”中删除相应的"
            "付月结邮资单，然后做“返回处理！”");
    if (charge == QStringLiteral("快递代收") && cash == QStringLiteral("收款完毕"))
        return QStringLiteral(
            "       已经收取“快递代收”的款,不能返回！\n"
            " 如果误操作了收快递代收款,请到“销售-快递代收-已收快递代收款查询”中删除相"
            "应的收款单，然后做“返回处理！”");
    // Part payment blocks here too: "部分收款" refuses a "欠款计应收" order, while the tests for the other
    // two charge types look for "收款完毕" alone.
    if (charge == QStringLiteral("欠款计应收") &&
        (cash == QStringLiteral("收款完毕") || cash == QStringLiteral("部分收款")))
        return QStringLiteral(
            "       已经收取或者部分收取“欠款计入应收”的款,不能返回！\n"
            " 如果误操作了收应收款,请到“销售-订单查询”对该订单用“收应收款”按钮做“收"
            "款清零”操作，然后做“返回处理！”");
    if (charge == QStringLiteral("担保交易") && cash == QStringLiteral("收款完毕"))
        return QStringLiteral(
            "        已经确认“担保交易”的款,不能返回！\n"
            " 如果误操作了担保交易的“确认到款”,请到“销售-订单查询右击做“反确认到款”操"
            "作，然后做“返回处理！”");
    // Goods returned into stock are recorded in another table, so this query runs only once the
    // order's own fields have raised no objection.
    if (Db::exists(MainConnStr, QStringLiteral("select 1 from zt_StockIN where OperationID=?"),
                   {key}))
        return QStringLiteral(" 该订单已经做了“退货入库”,不能返回！\n ");
    return QString();
}

} // namespace aftersale_detail

bool RestoreCancelledOrder(const QString &key)
{
    Db::Transaction transaction(MainConnStr);
    // The stage is tested inside the transaction that changes it. A repeated call finds "确认订单"
    // instead of "交易取消" and returns false, so the goods are not reserved twice.
    if (!Db::exists(MainConnStr,
                    QStringLiteral("select 1 from zt_Trade where ID=? and +TradeStatus='交易取消'"),
                    {key})) {
        transaction.commit();
        return false;
    }
    const Db::Rows lines = Db::select(
        MainConnStr,
        QStringLiteral("select GoodsNO,Spec,\"Count\",GoodsName,bFitGoods from zt_TradeGoods "
                       "where TradeID=? order by RecID"),
        {key});
    for (const QSqlRecord &line : lines) {
        const QString goodsNo = line.value(QStringLiteral("GoodsNO")).toString();
        const double count = line.value(QStringLiteral("Count")).toDouble();
        // A kit is adjusted by its goods number alone, a single article by number, spec and name.
        // A null bFitGoods converts to 0 and so takes the single-goods path.
        if (line.value(QStringLiteral("bFitGoods")).toInt() != 0)
            AdjustKitOrderCount(aftersale_detail::Reserve, goodsNo, count);
        else
            AdjustGoodsOrderCount(aftersale_detail::Reserve, goodsNo,
                                  line.value(QStringLiteral("Spec")).toString(),
                                  line.value(QStringLiteral("GoodsName")).toString(), count);
    }
    // The stage moves together with the three money fields, so a revived order does not carry
    // refund or receipt figures from before its cancellation.
    ChangeOrderStage(key, QStringLiteral("交易取消"), QStringLiteral("确认订单"),
                     {{QStringLiteral("drawbackValue"), 0},
                      {QStringLiteral("RcvValue"), 0},
                      {QStringLiteral("bRcv"), 0}});
    AddTradeLog(key, QStringLiteral("恢复交易"));
    transaction.commit();
    return true;
}

// False covers three cases alike: no such order, a charge type other than "担保交易", or a different
// collection state.
bool IsEscrowInCashStatus(const QString &key, const QString &cashStatus)
{
    return Db::exists(MainConnStr,
                      QStringLiteral("select 1 from zt_Trade where CashStatus=? and "
                                     "ChargeType='担保交易' and ID=?"),
                      {cashStatus, key});
}

bool ConfirmEscrowPayment(const QString &key)
{
    Db::Transaction transaction(MainConnStr);
    // MarkEscrowCollected both tests and changes the order, and its result decides whether a log
    // line is written. Confirming twice therefore logs once.
    if (!MarkEscrowCollected(key)) {
        transaction.commit();
        return false;
    }
    AddTradeLog(key, QStringLiteral("担保交易确认到款！"));
    transaction.commit();
    return true;
}

bool ReverseEscrowPayment(const QString &key)
{
    Db::Transaction transaction(MainConnStr);
    // Mirrors ConfirmEscrowPayment: the log line depends on UnmarkEscrowCollected having changed
    // something.
    if (!UnmarkEscrowCollected(key)) {
        transaction.commit();
        return false;
    }
    AddTradeLog(key, QStringLiteral("担保交易“反确认到款操作”！"));
    transaction.commit();
    return true;
}

QString TakeOrderBackToShipping(const QString &key)
{
    Db::Transaction transaction(MainConnStr);
    // Checked within the transaction, so the refusal and the writes below rest on the same state
    // of the order.
    const QString refusal = aftersale_detail::backRefusal(key);
    if (!refusal.isEmpty()) {
        transaction.commit();
        return refusal;
    }
    // Read before the first write, so the undo steps get the values the order had while finished.
    // first() has a row here because backRefusal has already turned away a missing order.
    const QSqlRecord order =
        Db::select(MainConnStr,
                   QStringLiteral("select CustomerID,TradeNO,TradeValue,Total,sTradeNO from "
                                  "zt_Trade where ID=? order by RecID limit 1"),
                   {key})
            .first();
    // The empty QVariant stands for null, which clears overTime rather than storing an empty text.
    ChangeOrderStage(key, QStringLiteral("交易完成"), QStringLiteral("收款发货"),
                     {{QStringLiteral("overTime"), QVariant()}});
    ReopenTrade(key, order.value(QStringLiteral("TradeNO")).toString(),
                order.value(QStringLiteral("CustomerID")).toString(),
                order.value(QStringLiteral("TradeValue")).toDouble(),
                order.value(QStringLiteral("Total")).toDouble());
    RevokeShipment(key);
    ReopenTradeForShipping(key);
    UnmarkTradesShipped(order.value(QStringLiteral("sTradeNO")).toString());
    ClearOrderSettlement(key);
    AddTradeLog(key, QStringLiteral("返回处理撤销发货"));
    transaction.commit();
    return QString();
}

// Callers tell a missing order by `found` staying false; a null column in an existing row just
// reads as empty text.
AfterSaleOrder ReadAfterSaleOrder(const QString &key)
{
    const Db::Rows found =
        Db::select(MainConnStr,
                   QStringLiteral("select TradeNO,CustomerID,CustomerName,Shop,ChargeType from "
                                  "zt_Trade where ID=? order by RecID limit 1"),
                   {key});
    AfterSaleOrder order;
    if (found.isEmpty())
        return order;
    const QSqlRecord &row = found.first();
    order.found = true;
    order.tradeNo = row.value(QStringLiteral("TradeNO")).toString();
    order.customerId = row.value(QStringLiteral("CustomerID")).toString();
    order.customerName = row.value(QStringLiteral("CustomerName")).toString();
    order.shop = row.value(QStringLiteral("Shop")).toString();
    order.chargeType = row.value(QStringLiteral("ChargeType")).toString();
    return order;
}

RefundBooking BookOrderRefund(const QString &key, double amount)
{
    const QString box = QStringLiteral("退款额");
    Db::Transaction transaction(MainConnStr);
    const Db::Rows found =
        Db::select(MainConnStr,
                   QStringLiteral("select RecID,drawbackValue from zt_Trade where ID=? "
                                  "order by RecID limit 1"),
                   {key});
    // An empty refusal with booked false is how the caller recognises an order that is gone.
    if (found.isEmpty()) {
        transaction.commit();
        return {};
    }
    const MoneyFigure refund = MoneyFigure::of(amount);
    // Adds to what was refunded before, a null drawbackValue counting as 0. With 20 stored and an
    // amount of 5.5, the column gets 25.5 while the log line names only the 5.5.
    const MoneyFigure refunded =
        MoneyFigure::of(found.first().value(QStringLiteral("drawbackValue")).toDouble()) + refund;
    // The sum is tested before anything is stored, so leaving without a commit has nothing to
    // undo.
    if (!refunded.kept())
        return {false, FigureRefusal(box, QStringLiteral("订单的退款"), refunded)};
    // Addressed by RecID, so the total goes to the very row it was read from.
    StoreOrderRefunds(found.first().value(QStringLiteral("RecID")).toLongLong(), refunded.value());
    AddTradeLog(key, QStringLiteral("退款：") + refund.text());
    // The profit follows the refund in the same transaction: a profit no column keeps takes the
    // refund back with it.
    try {
        CalcActualProfit(key);
    } catch (const OrderProfitRefused &refused) {
        // Returning without a commit drops the stored refund and its log line. Only
        // OrderProfitRefused becomes an answer; other exceptions pass on to the caller.
        return {false, refused.refusalOf(box)};
    }
    transaction.commit();
    return {true, QString()};
}
