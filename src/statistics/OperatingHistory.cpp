/*
 * Reads turnover and gross profit for a chart by day or by month, adding the settled exchange
 * records to the completed orders. Orders count by finish day from the kept day totals, exchanges
 * by settlement date; each source is read once for the whole stretch and then placed by date. In
 * the results index 0 is turnover and index 1 is gross profit, an order that CompletedFigures sets
 * and exchangeFigures has to follow.
 */
#include "statistics/OperatingHistory.h"

#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "statistics/ExchangeFigures.h"
#include "statistics/MonthRange.h"
#include "statistics/OrderDayTotals.h"

#include <QDate>
#include <QHash>

namespace operatinghistory_detail {

// The figures of the kept order totals the charts show: turnover and gross profit.
const char *const CompletedFigures[] = {"RateNet", "Profit"};

// The completed orders from `start` up to `end`: per finish day the three sums of each of
// CompletedFigures.
Db::RowSet completedOrders(const QString &start, const QString &end)
{
    // The day has to stay in column 0, where both readers look for it; the sums behind it are
    // found by figure name.
    const BoundSql completed = OrderDaysRows(DateBasis::FinishDate, start, end);
    QString sums;
    for (const char *figure : CompletedFigures)
        sums += QStringLiteral(", ") + OrderDaysSums(QLatin1String(figure));
    return Db::selectRows(MainConnStr,
                          QStringLiteral("SELECT k.\"Day\"") + sums +
                              QStringLiteral(" FROM zt_Trade_days k WHERE ") + completed.sql +
                              QStringLiteral(" GROUP BY k.\"Day\""),
                          completed.values);
}

// Taken from the same array as the statement, so the names looked up are the ones selected, in the
// same order.
QStringList completedFigureNames()
{
    QStringList names;
    for (const char *figure : CompletedFigures)
        names.append(QLatin1String(figure));
    return names;
}

// The settled exchange records from `start` up to `end`, per settlement date.
QList<std::pair<QString, ExchangeSums>> settledExchanges(const QString &start, const QString &end)
{
    // The values follow the placeholders: status, start, end. The end is exclusive, so
    // neighbouring ranges never count a record twice.
    return ReadExchangeSums(QStringLiteral("ChargeDate"),
                            {QStringLiteral("curStatus = ? AND ChargeDate >= ? AND ChargeDate < ?"),
                             {QStringLiteral("已结算"), start, end}});
}

// An exchange's share in the figures of CompletedFigures: its turnover and gross profit.
QList<MoneyFigure> exchangeFigures(const ExchangeSums &sums)
{
    // intakeAtRate goes with RateNet and profit with Profit; swapped, they would be added to the
    // wrong figure without any error.
    return {sums.intakeAtRate, sums.profit};
}

} // namespace operatinghistory_detail

int DaysOfMonth(int year, int month)
{
    // February 2024 gives 29. An invalid year or month gives 0, as QDate reports no days for an
    // invalid date.
    return QDate(year, month, 1).daysInMonth();
}

QList<QList<MoneyFigure>> ReadDayFigures(int year, int month)
{
    using namespace operatinghistory_detail;
    const int days = DaysOfMonth(year, month);
    // Maps the text of each day to its place in the lists, the 1st to 0 and the 29th to 28. A text
    // that is not in the map gives -1.
    QHash<QString, int> dayOf;
    for (int d = 1; d <= days; ++d)
        dayOf.insert(Clock::dateText(QDate(year, month, d)), d - 1);
    const auto pointOf = [&dayOf](const QString &date) { return dayOf.value(date, -1); };
    const MonthSpan span = MonthSpanOf(year, month);
    // Each day starts at zero, so a day without orders or exchanges still has its point.
    QList<QList<MoneyFigure>> figures(2, QList<MoneyFigure>(days));
    const Db::RowSet orders = completedOrders(span.start, span.end);
    QList<KeptSumColumns> sums;
    for (const QString &name : completedFigureNames())
        sums.append(KeptSumColumns(orders, name));
    for (int day = 0; day < orders.rowCount(); ++day) {
        const qsizetype point = pointOf(orders.value(day, 0).toString());
        // The test on the point is part of the loop condition, so a date outside the month skips
        // both figures and -1 never reaches the list as an index.
        for (int f = 0; f < 2 && point >= 0; ++f)
            figures[f][point] = figures.at(f).at(point) + sums.at(f).at(orders, day).money();
    }
    for (const auto &[date, sums] : settledExchanges(span.start, span.end)) {
        const qsizetype point = pointOf(date);
        const QList<MoneyFigure> shares = exchangeFigures(sums);
        for (int f = 0; f < 2 && point >= 0; ++f)
            figures[f][point] = figures.at(f).at(point) + shares.at(f);
    }
    return figures;
}

QList<QList<MoneyFigure>> ReadMonthFigures(const QList<MonthSpan> &periods)
{
    using namespace operatinghistory_detail;
    QList<QList<MoneyFigure>> figures(2, QList<MoneyFigure>(periods.size()));
    // Without a period there is no first start or last end to read between; the result is still
    // two lists, both empty.
    if (periods.isEmpty())
        return figures;
    const QString first = periods.first().start;
    const QString end = periods.last().end;
    // The kept sums of a month are added in their exact form and turned into money once, in the
    // loop below.
    const QList<QList<KeptSum>> orders =
        SumKeptIntoPeriods(completedOrders(first, end), periods, completedFigureNames());
    for (int f = 0; f < 2; ++f) {
        for (qsizetype i = 0; i < periods.size(); ++i)
            figures[f][i] = orders.at(f).at(i).money();
    }
    // This has to follow the loop above, which assigns instead of adding and would overwrite the
    // exchanges' shares.
    for (const auto &[date, sums] : settledExchanges(first, end)) {
        const qsizetype i = PeriodOfDate(periods, date);
        const QList<MoneyFigure> shares = exchangeFigures(sums);
        for (int f = 0; f < 2 && i >= 0; ++f)
            figures[f][i] = figures.at(f).at(i) + shares.at(f);
    }
    return figures;
}
