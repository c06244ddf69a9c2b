#pragma once

#include "statistics/ChartSlices.h"

#include <QList>
#include <QString>

// How the customer pies group the customers: by their class, their member grade, or where
// they live (the province, or for the contribution the city).
enum class CustomerGrouping { Class, Grade, Region };

// The customers by class (in the order of zt_CustomerClass), by grade (zt_member_Grade) or by
// province (alphabetical), each with its count. A province left empty keeps no place among
// the categories, but counts among the category rows.
struct CustomerDistribution
{
    qint64 total = 0;
    qsizetype categoryRows = 0;
    QList<ChartCategory> categories;
};
CustomerDistribution ReadCustomerDistribution(CustomerGrouping grouping);
// The statement of the categories and their counts.
QString CustomerDistributionStatement(CustomerGrouping grouping);
