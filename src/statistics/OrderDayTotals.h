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

// What one kept unit of `column` stands for: its sums are whole ten-thousandths of an amount
// (RateNet, the amount at the order's rate, hundred-millionths) and whole milliseconds of the
// days from registration; Orders counts. Sums divided by it are the figures in their own unit.
double OrderDaysUnit(const QString &column);

// The sum of `column` over the kept rows read (under `alias`; those that meet `when`, if given),
// in its own unit: NULL over no row.
QString OrderDaysSum(const QString &column, const QString &alias = QStringLiteral("k"),
                     const QString &when = QString());
