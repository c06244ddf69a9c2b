#pragma once

#include "statistics/MonthPostage.h"
#include "statistics/MonthRangeChart.h"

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
