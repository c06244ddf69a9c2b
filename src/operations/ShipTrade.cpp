/*
 * Posts an order's shipment out of stock and works out its profit. ShipTradeFromStock writes the
 * sale bill, its lines, the stock postings and the profit; CalcActualProfit later recounts the
 * profit with returns and refunds taken in. Both read the order through ReadSoleOrder inside one
 * transaction, break bundles into components with componentsOf, price them with costOf and hand
 * the totals to StoreOrderProfit. An exception on the way leaves before the commit, so the steps
 * already done do not stay.
 */
#include "operations/ShipTrade.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "operations/GoodsLookups.h"
#include "operations/OrderRow.h"
#include "operations/StockPostings.h"
#include "operations/StockReservations.h"
#include "platform/db/Database.h"

namespace shiptrade_detail {

const char *const TradeMissing = "订单记录不存在！";

struct Component
{
    QString goodsNO;
    QString name;
    QString spec;
    QString unit;
    double price = 0.0;
    double count = 0.0;
};

QList<Component> componentsOf(const QString &kitNO)
{
    QList<Component> parts;
    const QString kitId = GetKitId(kitNO);
    // A bundle that no longer exists has no components (not those with an empty key).
    if (kitId.isEmpty())
        return parts;
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("SELECT GoodsNO, Name, Spec, Unit, Price, \"Count\" FROM zt_GoodsFit_Detail "
                       "WHERE ID = ? ORDER BY RecID"),
        {kitId});
    // The values follow both the column order of the SELECT and the member order of Component;
    // change all three together. The count is per single bundle, so callers multiply it by the
    // number of bundles.
    for (const QSqlRecord &row : rows)
        parts.append({row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                      row.value(3).toString(), row.value(4).toDouble(), row.value(5).toDouble()});
    return parts;
}

// The cost of `count` of goods `goodsNO` at its unit cost now, a product of two currency values.
MoneyFigure costOf(const QString &goodsNO, const MoneyFigure &count)
{
    // The unit cost is looked up on each call, so a recount can differ from the profit stored at
    // shipping even when nothing came back.
    return MoneyFigure::of(GetUnitCost(goodsNO)).times(count);
}

// Revoking a shipment deletes its sale bill, so the bill is what says the order is shipped.
bool hasSaleBill(const QString &tradeID)
{
    // Stock-out bills of the same order with another reason do not count as a shipment.
    return Db::exists(MainConnStr,
                      QStringLiteral("SELECT 1 FROM zt_StockOut WHERE TradeID = ? AND Reason = ?"),
                      {tradeID, QStringLiteral("出售")});
}

} // namespace shiptrade_detail

// Only TradeMissing has a text. AlreadyShipped gives an empty one just as Shipped does, so an
// empty message does not prove that anything was posted.
QString ShipOutcomeMessage(ShipOutcome outcome)
{
    return outcome == ShipOutcome::TradeMissing ? QString::fromUtf8(shiptrade_detail::TradeMissing)
                                                : QString();
}

bool ShipTradeFromStock(const QString &tradeID, const QString &spare, ShipOutcome *outcome)
{
    ShipOutcome ignored;
    ShipOutcome &result = outcome ? *outcome : ignored;
    // With stock keeping closed the call succeeds without a bill, a posting or a stored profit;
    // the outcome tells this apart from a real shipment.
    if (BaseSettings.bCloseStock) {
        result = ShipOutcome::StockClosed;
        return true;
    }

    // Bill, lines, stock, reservations and profit go in together or not at all, and only once:
    // the write lock is held from the check on, so the other program cannot ship in between.
    Db::Transaction tx(MainConnStr);
    // The values are taken by position below (0 is CustomerName, 6 is TradeNO), so a column added
    // in the middle shifts the rest. A key shared by two order rows also finds nothing and ends as
    // TradeMissing.
    const std::optional<QSqlRecord> found =
        ReadSoleOrder(tradeID, {QStringLiteral("CustomerName"), QStringLiteral("RcvValue"),
                                QStringLiteral("otherFee"), QStringLiteral("PostFee2"),
                                QStringLiteral("packagingCost"), QStringLiteral("CustomerID"),
                                QStringLiteral("TradeNO")});
    if (!found) {
        tx.commit();
        result = ShipOutcome::TradeMissing;
        return false;
    }
    // This has to come before AddStockOutBill, which is given the same order key and reason this
    // test looks for.
    if (shiptrade_detail::hasSaleBill(tradeID)) {
        tx.commit();
        result = ShipOutcome::AlreadyShipped;
        return false;
    }
    const QSqlRecord &trade = *found;
    OrderProfitFigures figures;
    figures.received = MoneyFigure::of(trade.value(1).toDouble());
    figures.other = MoneyFigure::of(trade.value(2).toDouble());
    figures.postage = MoneyFigure::of(trade.value(3).toDouble());
    figures.packaging = MoneyFigure::of(trade.value(4).toDouble());
    const QString remark = trade.value(0).toString() + u'(' + trade.value(5).toString() + u')';

    const QString bill =
        AddStockOutBill(trade.value(6).toString(), tradeID, QStringLiteral("出售"), remark, spare);
    // A reference, so the loop adds straight into the figures passed to StoreOrderProfit.
    // `refunded` stays unset at shipping.
    MoneyFigure &goodsCost = figures.goodsCost;

    const Db::Rows lines = ReadOrderLines(
        tradeID,
        {QStringLiteral("GoodsNO"), QStringLiteral("GoodsName"), QStringLiteral("Spec"),
         QStringLiteral("Unit"), QStringLiteral("Count"), QStringLiteral("Price"),
         QStringLiteral("Stock_Place"), QStringLiteral("Remark"), QStringLiteral("bFitGoods")});
    for (const QSqlRecord &line : lines) {
        const QString goodsNO = line.value(0).toString();
        const double count = line.value(4).toDouble();
        const QString lineRemark = line.value(7).toString();
        // A plain line goes onto the bill with its own price and stock place, and its order count
        // is adjusted by goods number and spec.
        if (!line.value(8).toBool()) {
            const QString spec = line.value(2).toString();
            AddStockOutLine(bill, goodsNO, line.value(1).toString(), spec, line.value(3).toString(),
                            count, line.value(5).toDouble(), line.value(6).toString(), lineRemark);
            PostStockOut(goodsNO, spec, count);
            AdjustGoodsOrderCount(1, goodsNO, spec, line.value(1).toString(), count);
            goodsCost = goodsCost + shiptrade_detail::costOf(goodsNO, MoneyFigure::of(count));
            continue;
        }
        // A bundle is posted as its components, with the price from the bundle's definition and a
        // stock place looked up for each. If the bundle no longer exists, no bill line and no cost
        // arise, yet its order count is still adjusted below.
        const QList<shiptrade_detail::Component> parts = shiptrade_detail::componentsOf(goodsNO);
        for (const shiptrade_detail::Component &part : parts) {
            // Three bundles with two of this component each take 3 × 2 = 6 units out of stock.
            const MoneyFigure n = MoneyFigure::of(count).times(MoneyFigure::of(part.count));
            AddStockOutLine(bill, part.goodsNO, part.name, part.spec, part.unit, n.checkedValue(),
                            part.price, LookupStockPlace(part.goodsNO), lineRemark);
            PostStockOut(part.goodsNO, part.spec, n.checkedValue());
            goodsCost = goodsCost + shiptrade_detail::costOf(part.goodsNO, n);
        }
        // Once per bundle line and in bundles, not per component, so it stays outside the inner
        // loop.
        AdjustKitOrderCount(1, goodsNO, count);
    }

    // This can throw OrderProfitRefused. It runs before the commit, so the bill and stock postings
    // are then given up too.
    StoreOrderProfit(tradeID, figures);
    tx.commit();
    result = ShipOutcome::Shipped;
    return true;
}

// Returns either the profit sum spelled out or a refusal in words, both as plain text. The
// refusals are returned before any line profit is stored.
QString CalcActualProfit(const QString &tradeID)
{
    Db::Transaction tx(MainConnStr);
    const std::optional<QSqlRecord> found = ReadSoleOrder(
        tradeID, {QStringLiteral("RcvValue"), QStringLiteral("otherFee"),
                  QStringLiteral("PostFee2"), QStringLiteral("packagingCost"),
                  QStringLiteral("bSnd"), QStringLiteral("drawbackValue"), QStringLiteral("bRcv")});
    if (!found) {
        tx.commit();
        return QString::fromUtf8(shiptrade_detail::TradeMissing);
    }
    const QSqlRecord &trade = *found;
    if (!trade.value(4).toBool() || !trade.value(6).toBool()) {
        tx.commit();
        return QStringLiteral("尚未收款发货，无法计算毛利。请使用预估毛利功能！");
    }
    OrderProfitFigures figures;
    figures.received = MoneyFigure::of(trade.value(0).toDouble());
    figures.other = MoneyFigure::of(trade.value(1).toDouble());
    figures.postage = MoneyFigure::of(trade.value(2).toDouble());
    figures.packaging = MoneyFigure::of(trade.value(3).toDouble());
    figures.refunded = MoneyFigure::of(trade.value(5).toDouble());
    MoneyFigure &goodsCost = figures.goodsCost;

    const Db::Rows lines = ReadOrderLines(
        tradeID, {QStringLiteral("RecID"), QStringLiteral("bFitGoods"), QStringLiteral("GoodsNO"),
                  QStringLiteral("Count"), QStringLiteral("Count_sellback"),
                  QStringLiteral("Price"), QStringLiteral("Dis")});
    for (const QSqlRecord &line : lines) {
        const QString goodsNO = line.value(2).toString();
        // Only what stayed with the buyer counts: five sold and two returned leave 3 for both cost
        // and income.
        const MoneyFigure netCount =
            MoneyFigure::of(line.value(3).toDouble()) - MoneyFigure::of(line.value(4).toDouble());
        MoneyFigure lineCost;
        if (!line.value(1).toBool()) {
            lineCost = shiptrade_detail::costOf(goodsNO, netCount);
        } else {
            const QList<shiptrade_detail::Component> parts =
                shiptrade_detail::componentsOf(goodsNO);
            for (const shiptrade_detail::Component &part : parts)
                lineCost = lineCost +
                           shiptrade_detail::costOf(part.goodsNO,
                                                    netCount.times(MoneyFigure::of(part.count)));
        }
        goodsCost = goodsCost + lineCost;

        // Dis is a factor, not an amount: price 100, Dis 0.9 and 3 units kept give 270; with a
        // line cost of 200 the line's profit is 70. Postage, fees and refunds enter only the
        // order's profit.
        const MoneyFigure kept = MoneyFigure::of(line.value(5).toDouble())
                                     .times(MoneyFigure::of(line.value(6).toDouble()))
                                     .times(netCount);
        const MoneyFigure lineProfit = kept - lineCost;
        // Tested before the line is written; the throw also drops the profits already stored for
        // earlier lines, as the commit is never reached.
        if (!lineProfit.kept())
            throw OrderProfitRefused(QStringLiteral("货品“%1”的数量、单价和成本").arg(goodsNO),
                                     QStringLiteral("毛利"), lineProfit);
        StoreLineProfit(line.value(0).toLongLong(), lineProfit.value());
    }

    const QString formula = StoreOrderProfit(tradeID, figures);
    tx.commit();
    return formula;
}
