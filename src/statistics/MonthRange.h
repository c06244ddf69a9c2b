#pragma once

#include "core/KeptFigures.h"
#include "statistics/ChartData.h"

#include <QList>
#include <QString>

// The run of the month charts over a range of months: the range check, each month's period
// and caption, and the title that names the range.

struct MonthRange
{
    int startYear = 0;
    int startMonth = 0;
    int endYear = 0;
    int endMonth = 0;
};

// How many months the end lies after the start; 0 or less is no range to show.
int MonthsBetween(int startYear, int startMonth, int endYear, int endMonth);
// "一月份" to "十二月份"; empty outside 1 to 12.
QString MonthCaption(int month);

// One month of a range: its number and its period, from "2011-12-01" up to "2012-01-01".
struct RangeMonth
{
    int month = 0;
    MonthSpan span;
};
// Every month from the start to the end, both included; none for a range of 0 or fewer months.
QList<RangeMonth> MonthsOfRange(const MonthRange &range);
QList<MonthSpan> PeriodsOf(const QList<RangeMonth> &months);

// `prefix` "2011-11至2012-2" `suffix`.
QString MonthRangeTitle(const QString &prefix, const MonthRange &range, const QString &suffix);

// The period of `periods` (in date order) whose start <= `date` < end; -1 for none.
qsizetype PeriodOfDate(const QList<MonthSpan> &periods, const QString &date);
// Rows of a statement grouped by a date text (column 0) with a count in column 1, summed into
// the periods; an empty count adds nothing.
QList<qint64> CountIntoPeriods(const Db::RowSet &rows, const QList<MonthSpan> &periods);
// Rows grouped so with the kept figures `figures`, each read in its three sums (KeptSums),
// summed exactly into the periods: one list per figure, with one sum per period.
QList<QList<KeptSum>> SumKeptIntoPeriods(const Db::RowSet &rows, const QList<MonthSpan> &periods,
                                         const QStringList &figures);
