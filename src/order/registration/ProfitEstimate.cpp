/*
 * Collects the amounts behind a profit estimate: the order's own totals, the cost of the goods on
 * its lines and the cost of its package. The order row is read first, since it decides whether to
 * go on and names the package.
 */
#include "order/registration/ProfitEstimate.h"

#include "core/AppGlobals.h"
#include "operations/GoodsLookups.h"
#include "operations/OrderRow.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

ProfitEstimate ReadProfitEstimate(const QString &tradeId)
{
    ProfitEstimate result;
    const std::optional<QSqlRecord> found = ReadOrderColumns(
        tradeId, {QStringLiteral("Total"), QStringLiteral("PostFee"), QStringLiteral("packaging")});
    if (!found)
        return result;
    const QSqlRecord &order = *found;
    result.found = true;
    result.goodsAmount = order.value(QStringLiteral("Total")).toDouble();
    result.postage = order.value(QStringLiteral("PostFee")).toDouble();

    const Db::Rows lines =
        ReadOrderLines(tradeId, {QStringLiteral("GoodsNO"), QStringLiteral("Count"),
                                 QStringLiteral("Count_sellback")});
    for (const QSqlRecord &line : lines) {
        // Returned pieces carry no cost: with Count 5, Count_sellback 2 and a unit cost of 4, the
        // line adds 3 x 4 = 12.
        const double kept = line.value(QStringLiteral("Count")).toDouble() -
                            line.value(QStringLiteral("Count_sellback")).toDouble();
        result.goodsCost =
            result.goodsCost +
            MoneyFigure::of(GetUnitCost(line.value(QStringLiteral("GoodsNO")).toString()))
                .times(MoneyFigure::of(kept));
    }

    // The package is matched by its name; if several rows share it, the one with the lowest RecID
    // supplies the cost.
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
