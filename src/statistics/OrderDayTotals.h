#pragma once

#include "core/DataHelpers.h"
#include "core/KeptFigures.h"
#include "core/LedgerPeriod.h"
#include "statistics/DateBasis.h"

#include <QSqlRecord>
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

// Every figure but Orders (a count, summed as it is) is kept in the exact form of
// core/KeptForm.h: amounts (RateNet, the turnover at the order's rate, rounded order by order,
// too) in ten-thousandths and the days from registration in milliseconds, in three columns each.

// The sum of `column` over the kept rows read (under `alias`) in its own unit (yuan, days) as an
// SQL REAL, for a condition or an order by value: NULL over no row, and for a figure beyond range.
// A figure shown is read whole (OrderDaysSums).
QString OrderDaysSum(const QString &column, const QString &alias = QStringLiteral("k"));

// The same from SQL expressions of the three sums of its columns, each used more than once.
QString OrderDaysFigureOf(const QString &column, const QString &hiSum, const QString &loSum,
                          const QString &outSum);

// The three sums of `column`'s kept columns over the kept rows read (under `alias`), as terms of
// a select list named after the columns (after `as`, if given), for OrderDaysFigure; rows of such
// sums are summed on by the same terms.
QString OrderDaysSums(const QString &column, const QString &alias = QStringLiteral("k"),
                      const QString &as = QString());

// The figure of `column` (or `as`) from its sums in a row read with OrderDaysSums.
KeptSum OrderDaysFigure(const QSqlRecord &row, const QString &column);
