#include "statistics/NewCustomers.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

QList<double> ReadNewCustomers(const QList<MonthSpan> &periods)
{
    // Each month counted from its own range of the registration time's index (registrations
    // carry a time of day; a month runs from its first day to the next month's). Grouping the
    // customers by day read the whole table and sorted the days.
    QList<double> counts;
    counts.reserve(periods.size());
    for (const MonthSpan &month : periods)
        counts << Db::scalar(MainConnStr,
                             QStringLiteral("SELECT count(*) FROM zt_Customer WHERE RegTime >= ? "
                                            "AND RegTime < ?"),
                             {month.start, month.end})
                      .toDouble();
    return counts;
}
