#include "order/shipping/ShipStock.h"

#include "core/AppGlobals.h"
#include "operations/StockReservations.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"

QList<GoodsNeed> TradeGoodsNeeds(const QString &tradeId)
{
    QList<GoodsNeed> needs;
    const Db::Rows lines =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT GoodsNO, Spec, \"Count\", bFitGoods FROM zt_TradeGoods "
                                  "WHERE TradeID = ? ORDER BY RecID"),
                   {tradeId});
    for (const QSqlRecord &line : lines) {
        const QString goodsNo = line.value(0).toString();
        const double count = line.value(2).toDouble();
        if (!line.value(3).toBool()) {
            AddGoodsNeed(needs, {goodsNo, line.value(1).toString(), count});
            continue;
        }
        const QString kitId = GetKitId(goodsNo);
        if (kitId.isEmpty())
            continue;
        const Db::Rows parts = Db::select(
            MainConnStr,
            QStringLiteral("SELECT GoodsNO, Spec, \"Count\" FROM zt_GoodsFit_Detail WHERE ID = ? "
                           "ORDER BY RecID"),
            {kitId});
        for (const QSqlRecord &part : parts)
            AddGoodsNeed(needs, {part.value(0).toString(), part.value(1).toString(),
                                 Db::ToCurrency(count * part.value(2).toDouble())});
    }
    return needs;
}

void AddGoodsNeed(QList<GoodsNeed> &needs, const GoodsNeed &need)
{
    for (GoodsNeed &known : needs) {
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

bool CheckTradeStockForShip(const QString &tradeId)
{
    if (BaseSettings.bCloseStock)
        return true;
    const QString shortGoods = FirstShortGoods(TradeGoodsNeeds(tradeId));
    if (shortGoods.isEmpty())
        return true;
    dialogs().message(StockShortText(shortGoods));
    return false;
}
