/*
 * Works out which goods an order takes from stock and whether the stock can cover them.
 * OrderGoodsItems turns the order lines into single goods, opening bundles into their parts;
 * TradeGoodsNeeds adds these up per goods number, and FirstShortGoods checks each total until one
 * fails. CheckTradeStockForShip runs the whole chain for one order and turns the first failure
 * into a message.
 */
#include "order/shipping/ShipStock.h"

#include "core/AppGlobals.h"
#include "operations/OrderRow.h"
#include "operations/StockReservations.h"
#include "platform/db/Database.h"

namespace shipstock_detail {

// The parts of `count` bundles `bundleNo` in their order, each with the line's remark; none
// when the bundle is gone.
void appendBundleParts(QList<OrderGoodsItem> &items, const QString &bundleNo, double count,
                       const QString &remark)
{
    const QString kitId = GetKitId(bundleNo);
    if (kitId.isEmpty())
        return;
    // Each part's count is scaled by the line's: 3 bundles with 2 of a part give 6. Parts are
    // appended as plain goods and are not opened again as bundles.
    for (const QSqlRecord &part : Db::select(
             MainConnStr,
             QStringLiteral("SELECT GoodsNO, Name, Spec, Unit, \"Count\" FROM zt_GoodsFit_Detail "
                            "WHERE ID = ? ORDER BY RecID"),
             {kitId}))
        items.append({part.value(0).toString(), part.value(1).toString(),
                      part.value(2).toString(), part.value(3).toString(),
                      Db::ToCurrency(count * part.value(4).toDouble()), remark});
}

} // namespace shipstock_detail

QList<OrderGoodsItem> OrderGoodsItems(const QString &tradeId)
{
    const Db::Rows lines = ReadOrderLines(
        tradeId, {QStringLiteral("GoodsNO"), QStringLiteral("GoodsName"), QStringLiteral("Spec"),
                  QStringLiteral("Unit"), QStringLiteral("Count"), QStringLiteral("Remark"),
                  QStringLiteral("bFitGoods")});
    QList<OrderGoodsItem> items;
    for (const QSqlRecord &line : lines) {
        const double count = line.value(4).toDouble();
        const QString remark = line.value(5).toString();
        // On a bundle line the goods number names the bundle, so it is replaced by the parts and
        // never reaches the stock check itself.
        if (line.value(6).toBool())
            shipstock_detail::appendBundleParts(items, line.value(0).toString(), count, remark);
        else
            items.append({line.value(0).toString(), line.value(1).toString(),
                          line.value(2).toString(), line.value(3).toString(), count, remark});
    }
    return items;
}

QList<GoodsNeed> TradeGoodsNeeds(const QString &tradeId)
{
    QList<GoodsNeed> needs;
    for (const OrderGoodsItem &item : OrderGoodsItems(tradeId))
        AddGoodsNeed(needs, {item.goodsNo, item.spec, item.count});
    return needs;
}

void AddGoodsNeed(QList<GoodsNeed> &needs, const GoodsNeed &need)
{
    for (GoodsNeed &known : needs) {
        // Only the number decides, and the first entry keeps its spelling and spec: A1/red with 2,
        // then a1/blue with 3, leaves one entry A1/red with 5.
        if (known.goodsNo.compare(need.goodsNo, Qt::CaseInsensitive) == 0) {
            known.count = Db::ToCurrency(known.count + need.count);
            return;
        }
    }
    needs.append(need);
}

QString FirstShortGoods(const QList<GoodsNeed> &needs)
{
    if (BaseSettings.bCloseStock)
        return QString();
    for (const GoodsNeed &need : needs) {
        // A result above 0 means that the total cannot be taken out; later goods are then not
        // checked.
        if (CheckGoodsStock(need.goodsNo, need.spec, need.count) > 0)
            return need.goodsNo;
    }
    return QString();
}

QString StockShortText(const QString &goodsNo)
{
    return goodsNo + QStringLiteral(":该商品库存不足或者不存在，出库失败，操作被取消。\r"
                                    "您如果不需要库存限制，可以在系统设置中设置“允许负库存。”");
}

TradeStockCheck CheckTradeStockForShip(const QString &tradeId)
{
    // FirstShortGoods makes the same test, but asking here first saves reading the order's lines
    // and bundles. The default result counts as passed.
    if (BaseSettings.bCloseStock)
        return {};
    const QString shortGoods = FirstShortGoods(TradeGoodsNeeds(tradeId));
    if (shortGoods.isEmpty())
        return {};
    return {false, StockShortText(shortGoods)};
}
