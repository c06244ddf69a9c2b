#pragma once

#include "core/DataHelpers.h"
#include "core/LedgerPeriod.h"
#include "platform/db/Database.h"

#include <QString>

// The stock movement report keeps its four figures in zt_Goods itself, per goods item of one
// class (its exact path) or of the whole catalogue for the empty class: StockIn and StockOut,
// the quantities on approved stock-in and stock-out bills dated in the period; Sales_mon, the
// quantity on the lines of the orders shipped in the period; Sales_total, that of every shipped
// order. Returned quantities are not deducted. A goods item without bills or lines gets 0; the
// goods of other classes keep the figures of earlier runs.

// The four figures of each goods row of the class (every row for the empty class), rounded as
// they are stored, values bound: RecID, StockIn, StockOut, Sales_mon, Sales_total.
BoundSql StockMovementFigures(const LedgerPeriod &period, const QString &classPath);

// Writes the figures of the class's goods (every goods item for the empty class) in one
// transaction: a failure leaves every row as it was. A row that holds its figures already is
// not written again, so a run repeated over the same period writes nothing.
void RunStockMovement(const LedgerPeriod &period, const QString &classPath);

// The goods of the class (or all) with their figures as the run for `period` wrote them, by
// goods number: RecID, GoodsNO, Name, StockIn, StockOut, Stock, Sales_mon, Sales_total. A figure
// whose stored double does not show it (from 10^11 on, and beyond range) is worked out again
// from the period's exact sums, as a MoneyFigure.
Db::RowSet ReadStockMovement(const LedgerPeriod &period, const QString &classPath);
