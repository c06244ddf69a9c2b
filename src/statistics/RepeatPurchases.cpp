#include "statistics/RepeatPurchases.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

QList<PieSlice> ReadRepeatPurchases()
{
    constexpr int Groups = 7; // 1 to 6 trades, then more than 6
    QList<double> counts(Groups, 0.0);
    // Counted per number of trades in the index on it, without a sort; the numbers above six
    // share the last group, as does a text (which SQLite places above every number).
    for (const QSqlRecord &row :
         Db::select(MainConnStr,
                    QStringLiteral("SELECT times, count(*) FROM zt_Customer "
                                   "WHERE times >= 1 GROUP BY times"))) {
        bool number = false;
        const double times = row.value(0).toDouble(&number);
        const int group = number && times < Groups ? int(times) : Groups;
        counts[group - 1] += row.value(1).toDouble();
    }
    const QList<QColor> &cycle = ChartColourCycle();
    QList<PieSlice> slices;
    for (int i = 0; i < Groups; ++i) {
        const QString label = i + 1 < Groups ? QStringLiteral("%1次").arg(i + 1)
                                             : QStringLiteral(">%1次").arg(Groups - 1);
        slices.append({label, counts.at(i), cycle.at(i)});
    }
    return slices;
}
