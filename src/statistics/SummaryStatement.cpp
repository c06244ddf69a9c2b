#include "statistics/SummaryStatement.h"

#include "platform/db/Database.h"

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
