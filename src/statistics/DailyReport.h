#pragma once

#include "core/DataHelpers.h"
#include "core/LedgerPeriod.h"
#include "platform/db/Database.h"

#include <QString>

#include <functional>

// The daily business report: for each day of the period, both ends included, the orders
// registered and not cancelled (by TradeTime), the turnover (RcvValue − drawbackValue, without
// the rate), profit, count and actual postage of the orders shipped (by sndTime), and the count
// and amount of the orders paid (by RcvTime); for one shop, or for every shop with "所有". A day
// without any of them gives a row of zeros.

// The days of the period, each with its figures read from the order totals kept per date and
// day, values bound: Date ("yyyy-MM-dd") and the columns of sta_Operation, in date order, each
// amount in the three sums of its kept columns (Turnover_hi, Turnover_lo, Turnover_out, ...).
// ReadDailyReport gives each amount as one cell holding the exact figure (core/KeptFigures.h).
BoundSql DailyReportStatement(const LedgerPeriod &period, const QString &shop);
Db::RowSet ReadDailyReport(const LedgerPeriod &period, const QString &shop);

// The whole run without a window: the days and "合计" written to sta_Operation.
void RunDailyReport(const LedgerPeriod &period, const QString &shop,
                    const std::function<void()> &step = {});
