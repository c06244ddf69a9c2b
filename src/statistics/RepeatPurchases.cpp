#include "statistics/RepeatPurchases.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

QList<PieSlice> ReadRepeatPurchases()
{
    constexpr int Groups = 7; // 1 to 6 trades, then more than 6
    QList<double> counts(Groups, 0.0);
    for (const QSqlRecord &row :
         Db::select(MainConnStr,
                    QStringLiteral("SELECT min(times, ?), count(*) FROM zt_Customer "
                                   "WHERE times >= 1 GROUP BY 1"),
                    {Groups}))
        counts[row.value(0).toInt() - 1] = row.value(1).toDouble();
    const QList<QColor> &cycle = ChartColourCycle();
    QList<PieSlice> slices;
    for (int i = 0; i < Groups; ++i) {
        const QString label = i + 1 < Groups ? QStringLiteral("%1次").arg(i + 1)
                                             : QStringLiteral(">%1次").arg(Groups - 1);
        slices.append({label, counts.at(i), cycle.at(i)});
    }
    return slices;
}
