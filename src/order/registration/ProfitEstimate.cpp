#include "order/registration/ProfitEstimate.h"

#include "core/AppGlobals.h"
#include "operations/GoodsLookups.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

ProfitEstimate ReadProfitEstimate(const QString &tradeId)
{
    ProfitEstimate result;
    const Db::Rows orders = Db::select(
        MainConnStr,
        QStringLiteral(
            "SELECT Total, PostFee, packaging FROM zt_Trade WHERE ID = ? ORDER BY RecID LIMIT 1"),
        {tradeId});
    if (orders.isEmpty())
        return result;
    const QSqlRecord &order = orders.first();
    result.found = true;
    result.goodsAmount = order.value(QStringLiteral("Total")).toDouble();
    result.postage = order.value(QStringLiteral("PostFee")).toDouble();

    const Db::Rows lines =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT GoodsNO, \"Count\", Count_sellback FROM zt_TradeGoods "
                                  "WHERE TradeID = ? ORDER BY RecID"),
                   {tradeId});
    for (const QSqlRecord &line : lines) {
        const double kept = line.value(QStringLiteral("Count")).toDouble() -
                            line.value(QStringLiteral("Count_sellback")).toDouble();
        result.goodsCost += GetUnitCost(line.value(QStringLiteral("GoodsNO")).toString()) * kept;
    }

    const Db::Rows packages = Db::select(
        MainConnStr,
        QStringLiteral("SELECT cost FROM zt_packageList WHERE package = ? ORDER BY RecID LIMIT 1"),
        {order.value(QStringLiteral("packaging"))});
    if (!packages.isEmpty()) {
        const QVariant cost = packages.first().value(0);
        if (!cost.isNull() && !cost.toString().isEmpty())
            result.packageCost = cost.toDouble();
    }
    return result;
}
