#include "statistics/StaOrderLife.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

#include <cmath>

namespace staorderlife_detail {

// In the legend's order: completion, shipping, payment.
QList<QList<double>> cycleRows(const QList<MonthSpan> &periods)
{
    QList<QList<double>> rows(3);
    for (const OrderCycleSums &sums : ReadOrderCycles(periods)) {
        rows[0].append(AverageDaysToFinish(sums));
        rows[1].append(AverageDaysToShipping(sums));
        rows[2].append(AverageDaysToPayment(sums));
    }
    return rows;
}

const MonthRangeChartProfile &profile()
{
    static const MonthRangeChartProfile profile{
        QStringLiteral("订单处理周期"),
        QStringLiteral("订单处理周期"),
        QStringLiteral("订单处理周期("),
        QStringLiteral(")(天)"),
        QStringLiteral("至"),
        {{QStringLiteral("登记-完成"), QColor(255, 0, 0)},
         {QStringLiteral("登记-发货"), QColor(255, 255, 0)},
         {QStringLiteral("登记-收款"), QColor(0, 128, 0)}},
        &cycleRows,
        false,
    };
    return profile;
}

} // namespace staorderlife_detail

QList<OrderCycleSums> ReadOrderCycles(const QList<MonthSpan> &periods)
{
    QList<OrderCycleSums> cycles(periods.size());
    if (periods.isEmpty())
        return cycles;
    // The stage is kept out of the index choice (+): the finish date's index reads the
    // period alone, the stage's every complete order.
    // A date held as text stands for its midnight; the registration keeps its time of day.
    const QList<QList<double>> sums = SumIntoPeriods(
        Db::select(MainConnStr,
                   QStringLiteral("SELECT overTime, count(*), "
                                  "sum(julianday(overTime) - julianday(TradeTime)), "
                                  "sum(julianday(RcvTime) - julianday(TradeTime)), "
                                  "sum(julianday(sndTime) - julianday(TradeTime)) "
                                  "FROM zt_Trade WHERE +TradeStatus = ? AND overTime >= ? "
                                  "AND overTime < ? GROUP BY overTime"),
                   {QStringLiteral("交易完成"), periods.first().start, periods.last().end}),
        periods, 4);
    for (qsizetype i = 0; i < periods.size(); ++i)
        cycles[i] = {qint64(sums.at(0).at(i)), sums.at(1).at(i), sums.at(2).at(i),
                     sums.at(3).at(i)};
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

TForm_staOrderLife::TForm_staOrderLife(QWidget *parent)
    : MonthRangeChartWindow(staorderlife_detail::profile(), parent)
{
    setObjectName(QStringLiteral("Form_staOrderLife"));
    Series1 = row(0);
    Series3 = row(1);
    Series2 = row(2);
}
