#pragma once

#include "core/DataHelpers.h"
#include "core/KeptForm.h"
#include "core/LedgerPeriod.h"
#include "platform/db/Database.h"
#include "statistics/ScratchLedger.h"

#include <QString>

#include <functional>

// The goods ranking and the slow sellers: per goods item, what the lines of the orders
// finished in the period sold (the quantity, the amount and the profit). An order counts by its
// finish date alone, whatever its stage now. Both fill sta_GoodsRank, shown by goods number,
// without a total row.

// sta_GoodsRank: GoodsNO, Name, Count, Total, Profit, and the ranking's ProfitMargin.
const ScratchLedger &GoodsRankLedger();
// sta_GoodsRank as the slow-seller list fills it: ProfitMargin left empty.
const ScratchLedger &UnsalableGoodsLedger();

// The profit as a share of the amount, "12.50%"; an amount of 0 divides by 1.
QString ProfitMarginText(double total, double profit);

// The ranking: every goods number on a line of an order finished in the period, with its
// catalogue name (empty for a number the catalogue lacks), by goods number. One grouped
// statement, values bound.
BoundSql GoodsRankingStatement(const LedgerPeriod &period, KeptRead read = KeptRead::Whole);
Db::RowSet ReadGoodsRanking(const LedgerPeriod &period);
void RunGoodsRanking(const LedgerPeriod &period, const std::function<void()> &step = {});

// The slow sellers: every goods row with more than `stockAbove` in stock whose quantity sold in
// the period is at most `soldAtMost`, with what it sold (zeros for nothing), by goods number.
BoundSql UnsalableGoodsStatement(const LedgerPeriod &period, int soldAtMost, int stockAbove,
                                 KeptRead read = KeptRead::Whole);
Db::RowSet ReadUnsalableGoods(const LedgerPeriod &period, int soldAtMost, int stockAbove);
void RunUnsalableAnalysis(const LedgerPeriod &period, int soldAtMost, int stockAbove,
                          const std::function<void()> &step = {});
