#pragma once

#include "core/LedgerPeriod.h"

#include <QString>

// The postage of the orders shipped in a period: what the customers were charged and what the
// carriers were paid.
struct PostageProfit
{
    double charged = 0; // PostFee
    double actual = 0;  // PostFee2
    double profit() const { return charged - actual; }
};

// Every order whose shipping date lies in `period` counts, whatever its stage or shipped mark,
// of every shop ("所有") or of the shop named `shop`; the sums are read as currency.
PostageProfit ComputePostageProfit(const LedgerPeriod &period, const QString &shop);
