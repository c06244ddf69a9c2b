#pragma once

#include "core/MoneyText.h"
#include "statistics/ChartData.h"

#include <QList>

// The postage spent in each period: the actual postage of the orders marked shipped by their
// shipping date, whatever their stage, and the postage of the exchange records by their
// shipping date, whatever their settlement.
QList<MoneyFigure> MonthPostage(const QList<MonthSpan> &periods);
