#pragma once

#include "statistics/ChartData.h"

#include <QList>

// The completed orders of one period and their days from registration to completion, to
// payment and to shipping, each summed over the orders (an empty date adds nothing).
struct OrderCycleSums
{
    qint64 orders = 0;
    double toFinish = 0;
    double toPayment = 0;
    double toShipping = 0;
};

// The sums of each period, the orders counted by their finish date.
QList<OrderCycleSums> ReadOrderCycles(const QList<MonthSpan> &periods);

// The average days of a period, as the chart shows them: the sum read as currency, divided by
// the count (none counting as one) cut at 1/10000, then rounded to one decimal.
double AverageDays(double sum, qint64 orders);
double AverageDaysToFinish(const OrderCycleSums &sums);
double AverageDaysToPayment(const OrderCycleSums &sums);
double AverageDaysToShipping(const OrderCycleSums &sums);
