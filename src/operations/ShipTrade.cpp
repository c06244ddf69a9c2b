#include "operations/ShipTrade.h"

#include "core/AppGlobals.h"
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
    for (const QSqlRecord &row : rows)
        parts.append({row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                      row.value(3).toString(), row.value(4).toDouble(), row.value(5).toDouble()});
    return parts;
}

// Revoking a shipment deletes its sale bill, so the bill is what says the order is shipped.
bool hasSaleBill(const QString &tradeID)
{
    return Db::exists(MainConnStr,
                      QStringLiteral("SELECT 1 FROM zt_StockOut WHERE TradeID = ? AND Reason = ?"),
                      {tradeID, QStringLiteral("出售")});
}

} // namespace shiptrade_detail

QString ShipOutcomeMessage(ShipOutcome outcome)
{
    return outcome == ShipOutcome::TradeMissing ? QString::fromUtf8(shiptrade_detail::TradeMissing)
                                                : QString();
}

bool ShipTradeFromStock(const QString &tradeID, const QString &spare, ShipOutcome *outcome)
{
    ShipOutcome ignored;
    ShipOutcome &result = outcome ? *outcome : ignored;
    if (BaseSettings.bCloseStock) {
        result = ShipOutcome::StockClosed;
        return true;
    }

    // Bill, lines, stock, reservations and profit go in together or not at all, and only once:
    // the write lock is held from the check on, so the other program cannot ship in between.
    Db::Transaction tx(MainConnStr);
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
    if (shiptrade_detail::hasSaleBill(tradeID)) {
        tx.commit();
        result = ShipOutcome::AlreadyShipped;
        return false;
    }
    const QSqlRecord &trade = *found;
    OrderProfitFigures figures;
    figures.received = trade.value(1).toDouble();
    figures.other = trade.value(2).toDouble();
    figures.postage = trade.value(3).toDouble();
    figures.packaging = trade.value(4).toDouble();
    const QString remark = trade.value(0).toString() + u'(' + trade.value(5).toString() + u')';

    const QString bill =
        AddStockOutBill(trade.value(6).toString(), tradeID, QStringLiteral("出售"), remark, spare);
    double &goodsCost = figures.goodsCost;

    const Db::Rows lines = ReadOrderLines(
        tradeID,
        {QStringLiteral("GoodsNO"), QStringLiteral("GoodsName"), QStringLiteral("Spec"),
         QStringLiteral("Unit"), QStringLiteral("Count"), QStringLiteral("Price"),
         QStringLiteral("Stock_Place"), QStringLiteral("Remark"), QStringLiteral("bFitGoods")});
    for (const QSqlRecord &line : lines) {
        const QString goodsNO = line.value(0).toString();
        const double count = line.value(4).toDouble();
        const QString lineRemark = line.value(7).toString();
        if (!line.value(8).toBool()) {
            const QString spec = line.value(2).toString();
            AddStockOutLine(bill, goodsNO, line.value(1).toString(), spec, line.value(3).toString(),
                            count, line.value(5).toDouble(), line.value(6).toString(), lineRemark);
            PostStockOut(goodsNO, spec, count);
            AdjustGoodsOrderCount(1, goodsNO, spec, line.value(1).toString(), count);
            goodsCost += GetUnitCost(goodsNO) * count;
            continue;
        }
        const QList<shiptrade_detail::Component> parts = shiptrade_detail::componentsOf(goodsNO);
        for (const shiptrade_detail::Component &part : parts) {
            const double n = Db::ToCurrency(count * part.count);
            AddStockOutLine(bill, part.goodsNO, part.name, part.spec, part.unit, n, part.price,
                            LookupStockPlace(part.goodsNO), lineRemark);
            PostStockOut(part.goodsNO, part.spec, n);
            goodsCost += GetUnitCost(part.goodsNO) * n;
        }
        AdjustKitOrderCount(1, goodsNO, count);
    }

    StoreOrderProfit(tradeID, figures);
    tx.commit();
    result = ShipOutcome::Shipped;
    return true;
}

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
    figures.received = trade.value(0).toDouble();
    figures.other = trade.value(1).toDouble();
    figures.postage = trade.value(2).toDouble();
    figures.packaging = trade.value(3).toDouble();
    figures.refunded = trade.value(5).toDouble();
    double &goodsCost = figures.goodsCost;

    const Db::Rows lines = ReadOrderLines(
        tradeID, {QStringLiteral("RecID"), QStringLiteral("bFitGoods"), QStringLiteral("GoodsNO"),
                  QStringLiteral("Count"), QStringLiteral("Count_sellback"),
                  QStringLiteral("Price"), QStringLiteral("Dis")});
    for (const QSqlRecord &line : lines) {
        const QString goodsNO = line.value(2).toString();
        const double netCount = Db::ToCurrency(line.value(3).toDouble() - line.value(4).toDouble());
        double lineCost = 0.0;
        if (!line.value(1).toBool()) {
            lineCost = GetUnitCost(goodsNO) * netCount;
        } else {
            const QList<shiptrade_detail::Component> parts =
                shiptrade_detail::componentsOf(goodsNO);
            for (const shiptrade_detail::Component &part : parts)
                lineCost += GetUnitCost(part.goodsNO) * Db::ToCurrency(netCount * part.count);
        }
        goodsCost += lineCost;

        const double kept = Db::ToCurrency(
            Db::ToCurrency(line.value(5).toDouble() * line.value(6).toDouble()) * netCount);
        StoreLineProfit(line.value(0).toLongLong(), kept - lineCost);
    }

    const QString formula = StoreOrderProfit(tradeID, figures);
    tx.commit();
    return formula;
}
