#pragma once

#include "core/DataHelpers.h"
#include "core/KeptForm.h"
#include "core/LedgerPeriod.h"
#include "platform/db/Database.h"

#include <QString>

#include <functional>

// The sales summary: per goods number, over the lines of the orders not cancelled whose
// shipping date lies in the period (of one shop, or of every shop for "所有"), the quantity,
// amount and profit sold, the quantity and value returned, and the net quantity and value.
// Returned and net values are priced from the lines' price and discount, the amount is the
// lines' own total, so the two need not agree.

// One grouped statement, values bound: GoodsNO, Name (the catalogue's, empty for a number the
// catalogue lacks) and the measures under the columns of sta_SellGoods, by goods number.
BoundSql SellSummaryStatement(const LedgerPeriod &period, const QString &shop,
                              KeptRead read = KeptRead::Whole);
Db::RowSet ReadSellSummary(const LedgerPeriod &period, const QString &shop);

// The whole run without a window: the summary written to sta_SellGoods with its total row.
void RunSellSummary(const LedgerPeriod &period, const QString &shop,
                    const std::function<void()> &step = {});
