/*
 * Turns a start and an end month into the list of months with their spans and captions, and sorts
 * dated rows into such spans. PeriodOfDate does the placing for both summing functions by a binary
 * search over texts, which holds only while the spans are in ascending order and dates are written
 * year first in fixed widths. Rows dated outside the spans add nothing.
 */
#include "statistics/MonthRange.h"

#include <algorithm>

int MonthsBetween(int startYear, int startMonth, int endYear, int endMonth)
{
    // November 2011 to February 2012 gives 1 * 12 + (2 - 11) = 3.
    return (endYear - startYear) * 12 + (endMonth - startMonth);
}

QString MonthCaption(int month)
{
    static const char *const captions[] = {"一月份", "二月份", "三月份",   "四月份",
                                           "五月份", "六月份", "七月份",   "八月份",
                                           "九月份", "十月份", "十一月份", "十二月份"};
    if (month < 1 || month > 12)
        return QString();
    return QString::fromUtf8(captions[month - 1]);
}

QList<RangeMonth> MonthsOfRange(const MonthRange &range)
{
    const int months =
        MonthsBetween(range.startYear, range.startMonth, range.endYear, range.endMonth);
    QList<RangeMonth> result;
    // A start and end in the same month give 0 and so no months, just like an end before its
    // start; RunRangeChart takes the empty list as an invalid range.
    if (months <= 0)
        return result;
    result.reserve(months + 1);
    int year = range.startYear;
    int month = range.startMonth;
    // Both ends are included, so a difference of 3 gives 4 months.
    for (int i = 0; i <= months; ++i) {
        result.append({month, MonthSpanOf(year, month)});
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return result;
}

QList<MonthSpan> PeriodsOf(const QList<RangeMonth> &months)
{
    QList<MonthSpan> periods;
    periods.reserve(months.size());
    for (const RangeMonth &month : months)
        periods.append(month.span);
    return periods;
}

QString MonthRangeTitle(const QString &prefix, const MonthRange &range, const QString &suffix)
{
    // The prefix and suffix are joined outside the arg chain, so a percent sign in them is not
    // taken for a placeholder. Months are not padded: February shows as 2.
    return prefix +
           QStringLiteral("%1-%2至%3-%4")
               .arg(range.startYear)
               .arg(range.startMonth)
               .arg(range.endYear)
               .arg(range.endMonth) +
           suffix;
}

qsizetype PeriodOfDate(const QList<MonthSpan> &periods, const QString &date)
{
    // The last period starting at or before the date.
    const auto after = std::upper_bound(
        periods.cbegin(), periods.cend(), date,
        [](const QString &text, const MonthSpan &period) { return text < period.start; });
    // No period starts at or before the date, and stepping back from the first one would leave the
    // list.
    if (after == periods.cbegin())
        return -1;
    const qsizetype index = std::distance(periods.cbegin(), after) - 1;
    // The end is exclusive. With December 2011 as the last span, 2011-12-05 is placed in it, but
    // 2012-01-01 lands on the same span and is turned away by this test.
    return date < periods.at(index).end ? index : -1;
}

QList<qint64> CountIntoPeriods(const Db::RowSet &rows, const QList<MonthSpan> &periods)
{
    QList<qint64> counts(periods.size(), 0);
    for (int row = 0; row < rows.rowCount(); ++row) {
        const qsizetype index = PeriodOfDate(periods, rows.value(row, 0).toString());
        if (index >= 0)
            counts[index] += rows.value(row, 1).toLongLong();
    }
    return counts;
}

QList<QList<KeptSum>> SumKeptIntoPeriods(const Db::RowSet &rows, const QList<MonthSpan> &periods,
                                         const QStringList &figures)
{
    QList<QList<KeptSum>> sums(figures.size(), QList<KeptSum>(periods.size()));
    // Built once per figure before the rows are walked, in the order of the figures, so
    // columns.at(f) and sums[f] belong together.
    QList<KeptSumColumns> columns;
    for (const QString &figure : figures)
        columns.append(KeptSumColumns(rows, figure));
    for (int row = 0; row < rows.rowCount(); ++row) {
        const qsizetype index = PeriodOfDate(periods, rows.value(row, 0).toString());
        if (index < 0)
            continue;
        for (qsizetype f = 0; f < figures.size(); ++f)
            sums[f][index] += columns.at(f).at(rows, row);
    }
    return sums;
}
