#include "statistics/NewCustomers.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "statistics/MonthRange.h"

QList<double> ReadNewCustomers(const QList<MonthSpan> &periods)
{
    if (periods.isEmpty())
        return {};
    // Registrations carry a time of day: grouped by their day, which falls in the same month.
    return SumIntoPeriods(Db::select(MainConnStr,
                                     QStringLiteral("SELECT substr(RegTime, 1, 10), count(*) "
                                                    "FROM zt_Customer WHERE RegTime >= ? "
                                                    "AND RegTime < ? GROUP BY 1"),
                                     {periods.first().start, periods.last().end}),
                          periods, 1)
        .first();
}
