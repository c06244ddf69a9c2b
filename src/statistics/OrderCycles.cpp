#include "statistics/OrderCycles.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "statistics/MonthRange.h"
#include "statistics/OrderDayTotals.h"

#include <cmath>

QList<OrderCycleSums> ReadOrderCycles(const QList<MonthSpan> &periods)
{
    QList<OrderCycleSums> cycles(periods.size());
    if (periods.isEmpty())
        return cycles;
    // The kept days' sums in whole milliseconds, summed into the months before they are
    // scaled: a date held as text stands for its midnight, the registration keeps its time of
    // day.
    const BoundSql completed =
        OrderDaysRows(DateBasis::FinishDate, periods.first().start, periods.last().end);
    const QList<QList<double>> sums = SumIntoPeriods(
        Db::select(MainConnStr,
                   QStringLiteral("SELECT k.\"Day\", sum(k.Orders), sum(k.ToFinish), "
                                  "sum(k.ToPayment), sum(k.ToShipping) FROM zt_Trade_days k "
                                  "WHERE ") +
                       completed.sql + QStringLiteral(" GROUP BY k.\"Day\""),
                   completed.values),
        periods, 4);
    const double day = OrderDaysUnit(QStringLiteral("ToFinish"));
    for (qsizetype i = 0; i < periods.size(); ++i)
        cycles[i] = {qint64(sums.at(0).at(i)), sums.at(1).at(i) / day, sums.at(2).at(i) / day,
                     sums.at(3).at(i) / day};
    return cycles;
}

double AverageDays(double sum, qint64 orders)
{
    const double quotient = Db::CurrencyArithmetic(Db::ToCurrency(sum), QLatin1Char('/'),
                                                   double(qMax<qint64>(orders, 1)));
    // One decimal, halves away from zero, on the exact ten-thousandths.
    const qint64 units = std::llround(quotient * 10000);
    const qint64 tenths = (std::llabs(units) + 500) / 1000;
    return (units < 0 ? -double(tenths) : double(tenths)) / 10;
}

double AverageDaysToFinish(const OrderCycleSums &sums)
{
    return AverageDays(sums.toFinish, sums.orders);
}

double AverageDaysToPayment(const OrderCycleSums &sums)
{
    return AverageDays(sums.toPayment, sums.orders);
}

double AverageDaysToShipping(const OrderCycleSums &sums)
{
    return AverageDays(sums.toShipping, sums.orders);
}
