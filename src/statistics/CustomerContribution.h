#pragma once

#include "statistics/ChartSlices.h"
#include "statistics/CustomerDistribution.h"

#include <QList>

enum class ContributionMeasure { Profit, Received };

// The gross profit or the amount received of all completed orders, summed per class (in the
// order of zt_CustomerClass), grade (zt_member_Grade) or city (alphabetical) of their
// customers as they are now. A city left empty keeps no place among the categories.
QList<ChartCategory> ReadCustomerContribution(CustomerGrouping grouping,
                                              ContributionMeasure measure);
