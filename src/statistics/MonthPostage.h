#pragma once

#include "statistics/ChartData.h"

#include <QList>

// The postage spent in each period: the actual postage of the orders marked shipped by their
// shipping date, whatever their stage, and the postage of the exchange records by their
// shipping date, whatever their settlement.
QList<double> MonthPostage(const QList<MonthSpan> &periods);
