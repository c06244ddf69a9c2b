#pragma once

#include <QString>

// A quick estimate of an order's gross profit before it ships: what the buyer owes for goods
// and postage, less the goods at their current unit costs, the package and other fees. Sums in
// double precision, unrounded.
struct ProfitEstimate
{
    bool found = false;     // the order exists; otherwise every amount is 0
    double goodsAmount = 0; // Total
    double postage = 0;     // PostFee
    double goodsCost = 0;   // unit cost x (Count - Count_sellback) over the lines
    double packageCost = 0; // cost of the order's package; 0 without one or without a cost

    double estimate(double otherFees) const
    {
        return goodsAmount + postage - goodsCost - otherFees - packageCost;
    }
};

// Reads the amounts of the order `tradeId`. A line is costed by its own goods number, a
// bundle line too; a number without a goods record costs 0.
ProfitEstimate ReadProfitEstimate(const QString &tradeId);
