#pragma once

#include "statistics/ChartData.h"

#include <QList>

// How many customers registered in each period.
QList<double> ReadNewCustomers(const QList<MonthSpan> &periods);
