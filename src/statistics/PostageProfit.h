#pragma once

#include "core/LedgerPeriod.h"
#include "core/MoneyText.h"

#include <QString>

// The postage of the orders shipped in a period: what the customers were charged and what the
// carriers were paid.
struct PostageProfit
{
    MoneyFigure charged; // PostFee
    MoneyFigure actual;  // PostFee2
    MoneyFigure profit() const { return charged - actual; }
};

// Every order whose shipping date lies in `period` counts, whatever its stage or shipped mark,
// of every shop ("所有") or of the shop named `shop`; the sums are exact.
PostageProfit ComputePostageProfit(const LedgerPeriod &period, const QString &shop);
