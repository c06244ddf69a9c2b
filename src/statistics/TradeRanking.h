#pragma once

#include "core/DataHelpers.h"
#include "core/LedgerPeriod.h"
#include "platform/db/Database.h"

#include <QString>

// The measure by which the order ranking lists the finished orders, largest first.
enum class TradeRankingMeasure {
    Postage,    // "按发生邮资": the actual postage, PostFee2
    TradeValue, // "按交易额": TradeValue
    Profit,     // "按毛利": Profit
};

// The zt_Trade column of the measure.
QString TradeRankingField(TradeRankingMeasure measure);

// TradeNO, TradeValue, PostFee2, Profit, RecID and ID of every order finished ("交易完成")
// from the period's first day up to its last day whole, by the measure from the largest;
// orders of equal measure in the order they were entered. No row limit.
Db::RowSet ListRankedOrders(const LedgerPeriod &period, TradeRankingMeasure measure);
// The statement that reads those orders, in no particular order.
BoundSql RankedOrdersStatement(const LedgerPeriod &period);
