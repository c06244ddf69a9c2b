#pragma once

#include "core/MoneyText.h"
#include "statistics/ChartData.h"

#include <QList>

// The days of a month of a year (February 29 in leap years).
int DaysOfMonth(int year, int month);

// The turnover and the gross profit of each day of a month, in that order: the orders
// completed on that day by their finish date, with the exchange records settled on it.
QList<QList<MoneyFigure>> ReadDayFigures(int year, int month);

// The sales and the gross profit of each period, in that order: the completed orders by their
// finish date, with the settled exchange records by their settlement date.
QList<QList<MoneyFigure>> ReadMonthFigures(const QList<MonthSpan> &periods);
