#pragma once

#include "core/DataHelpers.h"
#include "core/LedgerPeriod.h"
#include "statistics/DateBasis.h"

#include <QString>

// The order totals the main schema keeps per date basis, day, state, shop and shipping style
// (zt_Trade_days), which the reports of a period by order date read instead of the orders.

// Which kept rows of a basis a report reads: those of the orders the basis counts (not
// cancelled, shipped, paid, complete), or every order with the date (the registrations
// cancelled too, the shipping dates whatever the shipped flag).
enum class KeptOrders { Counted, AnyState };

// The kept rows' name of a basis: the name of its date column.
QString OrderDaysBasis(DateBasis basis);

// The condition on the kept rows (under `alias`) of `basis` whose day lies from `start` up to
// `end` (texts "yyyy-MM-dd"), values bound. A day holds the orders whose date lies in it, so the
// rows of the days from start to end hold exactly the orders whose date lies in that range.
BoundSql OrderDaysRows(DateBasis basis, const QString &start, const QString &end,
                       KeptOrders orders = KeptOrders::Counted,
                       const QString &alias = QStringLiteral("k"));
BoundSql OrderDaysRows(DateBasis basis, const LedgerPeriod &period,
                       KeptOrders orders = KeptOrders::Counted,
                       const QString &alias = QStringLiteral("k"));

// What one kept unit of `column` stands for: amounts are kept in whole ten-thousandths (RateNet,
// the turnover at the order's rate, too) and the days from registration in whole milliseconds;
// Orders counts. A figure in its own unit is its units divided by this.
double OrderDaysUnit(const QString &column);

// Each figure but Orders is kept in two columns, column_hi and column_lo, whose units are
// column_hi * 10^10 + column_lo. Sums of them are put together exactly while the whole fits in
// 64 bits (a figure read is then the same double as the one sum of the whole units gives) and
// in floating point beyond, where SQLite's sum() of the whole units would stop with an error.

// The figure of `column` in its own unit (yuan, days) from SQL expressions of the sums of its two
// kept columns, each used more than once. NULL when they are.
QString OrderDaysFigureOf(const QString &column, const QString &hiSum, const QString &loSum);

// The sum of `column` over the kept rows read (under `alias`) in its own unit; Orders, the
// count. NULL over no row.
QString OrderDaysSum(const QString &column, const QString &alias = QStringLiteral("k"));

// The sums of `column`'s two kept columns over the kept rows read (under `alias`), as two
// columns of a SELECT, for a reader that adds them up further before it puts them together
// (OrderDaysFigure).
QString OrderDaysSums(const QString &column, const QString &alias = QStringLiteral("k"));

// A figure of `column` in its own unit from the sums of its two kept columns, put together as
// OrderDaysFigureOf does.
double OrderDaysFigure(const QString &column, qint64 hiSum, qint64 loSum);
