#pragma once

#include "statistics/ChartSlices.h"

#include <QList>

// The customers who completed 1, 2, 3, 4, 5, 6 and more than 6 trades, as the seven slices
// "1次" to ">6次", each in its colour of the cycle, a count of 0 included. Customers without a
// completed trade count nowhere.
QList<PieSlice> ReadRepeatPurchases();
