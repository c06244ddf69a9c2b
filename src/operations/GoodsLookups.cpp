/*
 * Answers questions about the cost, weight and texts of goods, bundles and orders by reading the
 * main database; nothing is written. A bundle's cost and weight are added up from its component
 * rows in zt_GoodsFit_Detail, joined to zt_Goods. GetTradeWeight builds on GetGoodsOrKitWeight
 * line by line, while GetUnitCost and the name look-ups take the row with the lowest RecID when a
 * number occurs more than once.
 */
#include "operations/GoodsLookups.h"

#include "core/AppGlobals.h"
#include "operations/OrderRow.h"
#include "platform/db/Database.h"

namespace goodslookup_detail {

QString goodsText(const char *column, const QString &goodsNO)
{
    // `column` is one of the fixed names below, never outside input.
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT %1 FROM zt_Goods WHERE GoodsNO = ? "
                                     "ORDER BY RecID LIMIT 1")
                          .arg(QLatin1String(column)),
                      {goodsNO})
        .toString();
}

} // namespace goodslookup_detail

double GetUnitCost(const QString &goodsNO)
{
    // The column order fixes the indexes read below: 0 is the purchase price, 1 the average.
    const std::optional<QSqlRecord> goods = FirstGoodsRow(
        QStringLiteral("zt_Goods"), QStringLiteral("Price_cost, Price_aver"), goodsNO);
    if (!goods)
        return 0.0;
    const double cost = goods->value(0).toDouble();
    const double average = goods->value(1).toDouble();
    // Goods never stocked in at a price cost their purchase price.
    if (average == 0.0 && cost > 0)
        return cost;
    // A negative average is kept as it is: a cost of 12.5 gives 12.5 with average 0, but -3 with
    // average -3.
    return average;
}

MoneyFigure GetKitCost(const QString &kitNO)
{
    // The inner join drops a component without a goods row. Price_aver is taken as stored, without
    // the fallback to the purchase price that GetUnitCost makes.
    const Db::Rows parts =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT a.Price_aver, b.\"Count\" FROM zt_Goods a, "
                                  "zt_GoodsFit_Detail b WHERE a.GoodsNO = b.GoodsNO AND b.ID IN "
                                  "(SELECT ID FROM zt_GoodsFit WHERE zt_GoodsFit.GoodsNO = ?)"),
                   {kitNO});
    MoneyFigure cost;
    for (const QSqlRecord &part : parts)
        cost = cost + MoneyFigure::of(part.value(0).toDouble())
                          .times(MoneyFigure::of(part.value(1).toDouble()));
    return cost;
}

double GetGoodsOrKitWeight(const QString &goodsNO, bool bundle)
{
    const QString sql =
        bundle ? QStringLiteral(
                     "SELECT sum(a.weight * b.\"Count\") FROM zt_Goods a, zt_GoodsFit_Detail b "
                     "WHERE a.GoodsNO = b.GoodsNO AND b.ID IN "
                     "(SELECT ID FROM zt_GoodsFit WHERE zt_GoodsFit.GoodsNO = ?)")
               : QStringLiteral("SELECT sum(weight) FROM zt_Goods WHERE GoodsNO = ?");
    return Db::ToCurrency(Db::scalar(MainConnStr, sql, {goodsNO}).toDouble());
}

double GetPackageWeight(const QString &package)
{
    if (package.isEmpty())
        return 0.0;
    return Db::ToCurrency(
        Db::scalar(MainConnStr,
                   QStringLiteral("SELECT weight FROM zt_packageList WHERE package = ? "
                                  "ORDER BY RecID LIMIT 1"),
                   {package})
            .toDouble());
}

double GetTradeWeight(const QString &tradeID)
{
    const Db::Rows lines = ReadOrderLines(
        tradeID, {QStringLiteral("Count"), QStringLiteral("GoodsNO"), QStringLiteral("bFitGoods")});
    double total = 0.0;
    for (const QSqlRecord &line : lines) {
        const double weight = GetGoodsOrKitWeight(line.value(1).toString(), line.value(2).toBool());
        // Product and running total each pass through Db::ToCurrency: 2 pieces of 150 and 1 of 80
        // give 300, then 380.
        total = Db::ToCurrency(total + Db::ToCurrency(line.value(0).toDouble() * weight));
    }
    return total;
}

QString GetGoodsName(const QString &goodsNO)
{
    return goodslookup_detail::goodsText("Name", goodsNO);
}

QString GetGoodsSpec(const QString &goodsNO)
{
    return goodslookup_detail::goodsText("Spec", goodsNO);
}

QString GetGoodsUnit(const QString &goodsNO)
{
    return goodslookup_detail::goodsText("Unit", goodsNO);
}

std::optional<QSqlRecord> FirstGoodsRow(const QString &table, const QString &columns,
                                        const QString &goodsNO)
{
    // Table and columns are spliced into the statement because names cannot be bound; the goods
    // number is bound.
    return Db::selectFirst(
        MainConnStr,
        QStringLiteral("SELECT %1 FROM %2 WHERE GoodsNO = ? ORDER BY RecID LIMIT 1")
            .arg(columns, table),
        {goodsNO});
}
