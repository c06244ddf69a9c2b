#pragma once

#include "core/DataHelpers.h"
#include "core/LedgerPeriod.h"
#include "platform/db/Database.h"
#include "statistics/ScratchLedger.h"

#include <functional>

// The per-shop reports over sta_Shop: one row per shop of zt_Shop (in the order of entry, a shop
// without orders with zeros), then "合计：". An order counts for the shop its Shop text names;
// one naming no shop counts nowhere, not in the total either.

// sta_Shop as the shop performance fills it: Name, Order, Turnover, Profit.
const ScratchLedger &ShopPerformanceLedger();
// sta_Shop as the average order value fills it: Profit holds the average order value, and the
// total row's is the summed turnover over the summed orders.
const ScratchLedger &OrderPriceLedger();

// Shop performance: the orders shipped in the period, whatever their stage; the turnover is what
// was received less what was refunded, in the order's own currency; the orders' gross profit.
// The statements give Name, "Order" and the three sums of each kept figure (core/KeptForm.h);
// the reads give the columns of sta_Shop, each amount the exact figure (core/KeptFigures.h).
BoundSql ShopPerformanceStatement(const LedgerPeriod &period);
Db::RowSet ReadShopPerformance(const LedgerPeriod &period);
void RunShopPerformance(const LedgerPeriod &period, const std::function<void()> &step = {});

// Average order value: the orders not cancelled registered in the period (the last day whole),
// their turnover converted by the rate, and the turnover per order (0 without orders).
BoundSql OrderPriceStatement(const LedgerPeriod &period);
Db::RowSet ReadOrderPrice(const LedgerPeriod &period);
void RunOrderPrice(const LedgerPeriod &period, const std::function<void()> &step = {});
