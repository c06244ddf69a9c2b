#include "statistics/SummaryStatement.h"

#include "platform/db/Database.h"

namespace summarystatement_detail {

// The goods number of a row of a kept table as the lines hold it (the kept empty blob is NULL),
// text as the lines' column is, so that a join on it may use an automatic index.
QString keptGoodsNO(const QString &alias)
{
    return QStringLiteral("CAST(nullif(%1.GoodsNO, x'') AS TEXT) COLLATE NOCASE").arg(alias);
}

} // namespace summarystatement_detail

BoundSql NamedGoodsSummary(const BoundSql &grouped, const QStringList &measures)
{
    // The name is looked up per group, after grouping: a goods number the catalogue holds
    // twice must not count its lines twice.
    QString sql =
        QStringLiteral("SELECT s.GoodsNO AS GoodsNO, coalesce((SELECT g.Name FROM zt_Goods g "
                       "WHERE g.GoodsNO = s.GoodsNO ORDER BY g.RecID LIMIT 1), '') AS Name");
    for (const QString &measure : measures)
        sql += QStringLiteral(", s.") + Db::quoteName(measure) + QStringLiteral(" AS ") +
               Db::quoteName(measure);
    sql += QStringLiteral(" FROM (") + grouped.sql + QStringLiteral(") s ORDER BY s.GoodsNO");
    return {sql, grouped.values};
}


BoundSql KeptDaySums(const QString &table, const QStringList &measures, const LedgerPeriod &period,
                     const BoundSql &condition)
{
    // The table is read whole in its own order, goods number first: the groups come out
    // without a sort, and the rows of other days are passed over in the same walk.
    QString sql = QStringLiteral("SELECT ") + summarystatement_detail::keptGoodsNO(QStringLiteral("k")) +
                  QStringLiteral(" AS GoodsNO");
    for (const QString &measure : measures)
        sql += QStringLiteral(", sum(k.") + Db::quoteName(measure) + QStringLiteral(") AS ") +
               Db::quoteName(measure);
    sql += QStringLiteral(" FROM ") + Db::quoteName(table) +
           QStringLiteral(" k WHERE k.\"Day\" >= ? AND k.\"Day\" < ?");
    QVariantList values{period.startText(), period.endText()};
    if (!condition.isEmpty()) {
        sql += QStringLiteral(" AND ") + condition.sql;
        values += condition.values;
    }
    return {sql + QStringLiteral(" GROUP BY k.GoodsNO"), values};
}
