/*
 * Reads, for a list of periods, how many orders were completed and how many days they took in
 * total to finish, be paid and be shipped, then turns those totals into averages. One query covers
 * the whole span grouped by day, and the day rows are shared out among the periods afterwards, so
 * only the sums leave ReadOrderCycles; the AverageDays functions divide later.
 */
#include "statistics/OrderCycles.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "statistics/MonthRange.h"
#include "statistics/OrderDayTotals.h"

QList<OrderCycleSums> ReadOrderCycles(const QList<MonthSpan> &periods)
{
    QList<OrderCycleSums> cycles(periods.size());
    // The range below is taken from the first and last entries, so the list must not be empty and
    // its periods must come in date order.
    if (periods.isEmpty())
        return cycles;
    // The kept days' sums in whole milliseconds, summed exactly into the months: a date held as
    // text stands for its midnight, the registration keeps its time of day.
    const BoundSql completed =
        OrderDaysRows(DateBasis::FinishDate, periods.first().start, periods.last().end);
    // The order matters: days.at(0), days.at(1) and days.at(2) below follow it, as do the fields
    // of OrderCycleSums.
    const QStringList spans{QStringLiteral("ToFinish"), QStringLiteral("ToPayment"),
                            QStringLiteral("ToShipping")};
    QString sums = QStringLiteral("sum(k.Orders)");
    for (const QString &span : spans)
        sums += QStringLiteral(", ") + OrderDaysSums(span);
    const Db::RowSet rows =
        Db::selectRows(MainConnStr,
                       QStringLiteral("SELECT k.\"Day\", ") + sums +
                           QStringLiteral(" FROM zt_Trade_days k WHERE ") + completed.sql +
                           QStringLiteral(" GROUP BY k.\"Day\""),
                       completed.values);
    const QList<qint64> orders = CountIntoPeriods(rows, periods);
    const QList<QList<KeptSum>> days = SumKeptIntoPeriods(rows, periods, spans);
    for (qsizetype i = 0; i < periods.size(); ++i)
        cycles[i] = {orders.at(i), days.at(0).at(i).days(), days.at(1).at(i).days(),
                     days.at(2).at(i).days()};
    return cycles;
}

double AverageDays(double sum, qint64 orders)
{
    // With no orders the divisor is 1, so a sum of 0 gives 0 instead of a division by zero. A sum
    // of 1 over 4 orders is 0.25 and comes out as 0.3.
    const MoneyFigure quotient =
        MoneyFigure::of(sum).dividedBy(MoneyFigure::ofWhole(qMax<qint64>(orders, 1)));
    // One decimal, halves away from zero, on the exact ten-thousandths.
    return Text::fixedDecimals(quotient.text(), 1).toDouble();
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
