#pragma once

#include "platform/db/Database.h"

#include <QString>

#include <functional>

// The customer ranking: the customers ordered by one of the lifetime totals kept on their row,
// numbered 1, 2, 3 … in the scratch table sta_Customer of Local.db, which holds the last run
// (the program's own copy of it, as ScratchLedger.h says).

// What the customers are ranked by, in the order of the window's choices.
enum class CustomerRankMeasure { Times, Amount, Profit, Score };

// The column of sta_Customer that holds the measure: Times, Amount, Profit or Score.
QString CustomerRankColumn(CustomerRankMeasure measure);

// The customers with a positive trade count, amount, profit or points, largest measure first:
// RecID, CustomerID, Name, Times, Amount, Profit, Score. A customer's place is its row's number
// from 1; equal measures take consecutive places in the order the customers were entered, and
// no place is shared.
Db::RowSet ReadCustomerRanking(CustomerRankMeasure measure);
// The statement that reads those customers, in no particular order.
QString CustomerRankingStatement();

// Replaces the rows of sta_Customer by `ranked` (as ReadCustomerRanking gives them) with their
// places, the measures stored as currency. One transaction: a failure leaves the previous run
// whole.
// `step` runs after each row.
void WriteCustomerRanking(const Db::RowSet &ranked, const std::function<void()> &step = {});

// The rows of sta_Customer by the measure, largest first, equal measures by place.
Db::RowSet ReadRankedCustomers(CustomerRankMeasure measure);

// The whole run without a window: read, ranked and written.
void RunCustomerRanking(CustomerRankMeasure measure, const std::function<void()> &step = {});
