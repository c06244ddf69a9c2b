#pragma once

#include "core/DataHelpers.h"
#include "core/LedgerPeriod.h"
#include "ui/PartFill.h"

#include <QString>

#include <optional>

// The sales detail ledger: the goods lines of the orders not cancelled, one row per line, each
// with its order's number, shop, date and customer, its returned quantity and value and its net
// quantity and value (priced from the line's price and discount, exactly), filtered by any of shop,
// shipping period, customer, goods number and goods class (its exact path). Unfiltered it lists
// the lines of orders not yet shipped too. Rows come in order of order key and line.

// The filters as the window holds them; each counts only when on. Texts without blanks at
// either end.
struct SellDetailFilter
{
    bool shopOn = false;
    QString shop;
    bool dateOn = true;
    LedgerPeriod period;
    bool customerOn = false;
    QString customer;
    bool goodsOn = false;
    QString goodsNo;
    bool classOn = false;
    QString classPath;
};

// The first filter the ledger cannot take: its message and the objectName of the control that
// gets the focus.
struct SellDetailProblem
{
    QString message;
    QString control;
};
std::optional<SellDetailProblem> CheckSellDetailFilter(const SellDetailFilter &filter);

// The ledger's statement, values bound, read in parts by order key (TradeID) and line (LineID);
// with the shipping period, by shipping date (sndTime) first, so the first part of a long period
// comes from its first days rather than from every line of the period sorted.
PartedQuery SellDetailQuery(const SellDetailFilter &filter);
// The rows the statement reads with each line's figures worked out exactly: Net_Count (Count
// less Count_sellback), Value_sellback (Count_sellback × Price × Dis) and Net_Value (Net_Count
// × Price × Dis), each product rounded once to the ten-thousandth, as the sales summaries keep
// them; empty where a column they come from is. Applied to every part a list reads.
Db::RowSet WithSellDetailFigures(const Db::RowSet &rows);
// The lines the ledger lists, as a condition on zt_TradeGoods for a count.
BoundSql SellDetailLineCondition(const SellDetailFilter &filter);
