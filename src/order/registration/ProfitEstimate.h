#pragma once

#include "core/MoneyText.h"

#include <QString>

// A quick estimate of an order's gross profit before it ships: what the buyer owes for goods
// and postage, less the goods at their current unit costs, the package and other fees. The sums
// are exact, so that a figure shown is the figure worked out, whatever its size; each line's
// cost is a product of two currency values, as the line's stored profit takes it.
struct ProfitEstimate
{
    bool found = false;     // the order exists; otherwise every amount is 0
    double goodsAmount = 0; // Total
    double postage = 0;     // PostFee
    MoneyFigure goodsCost;  // unit cost x (Count - Count_sellback) over the lines
    double packageCost = 0; // cost of the order's package; 0 without one or without a cost

    MoneyFigure estimate(double otherFees) const
    {
        return MoneyFigure::of(goodsAmount) + MoneyFigure::of(postage) - goodsCost -
               MoneyFigure::of(otherFees) - MoneyFigure::of(packageCost);
    }
};

// Reads the amounts of the order `tradeId`. A line is costed by its own goods number, a
// bundle line too; a number without a goods record costs 0.
ProfitEstimate ReadProfitEstimate(const QString &tradeId);
