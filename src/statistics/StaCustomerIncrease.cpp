#include "statistics/StaCustomerIncrease.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

namespace stacustomerincrease_detail {

QList<QList<double>> growthRow(const QList<MonthSpan> &periods)
{
    return {ReadNewCustomers(periods)};
}

const MonthRangeChartProfile &profile()
{
    static const MonthRangeChartProfile profile{
        QStringLiteral("新增客户情况"),
        QStringLiteral("新增客户情况"),
        QStringLiteral("月度新增客户情况("),
        QStringLiteral(")"),
        QStringLiteral("--"),
        {{QStringLiteral("新增客户"), QColor(255, 0, 0)}},
        &growthRow,
        false,
    };
    return profile;
}

} // namespace stacustomerincrease_detail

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

TForm_staCustomerIncrease::TForm_staCustomerIncrease(QWidget *parent)
    : MonthRangeChartWindow(stacustomerincrease_detail::profile(), parent)
{
    setObjectName(QStringLiteral("Form_staCustomerIncrease"));
    Series1 = row(0);
}
