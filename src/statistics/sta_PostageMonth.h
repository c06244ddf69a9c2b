#pragma once

#include "statistics/MonthRangeChart.h"

// The postage spent in each period: the actual postage of the orders marked shipped by their
// shipping date, whatever their stage, and the postage of the exchange records by their
// shipping date, whatever their settlement.
QList<double> MonthPostage(const QList<MonthSpan> &periods);

// "邮资月度统计": the postage of each month of a range as one row of red bars; the legend lists
// the bars with their values.
class TForm_sta_PostageMonth : public MonthRangeChartWindow
{
    Q_OBJECT

public:
    explicit TForm_sta_PostageMonth(QWidget *parent = nullptr);

    void RunPostageChart() { RunRangeChart(); }

    QBarSet *Series1 = nullptr;
};
