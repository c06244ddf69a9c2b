#pragma once

#include "statistics/MonthRangeChart.h"
#include "statistics/OperatingHistory.h"

// "月经营历程": sales (red) and gross profit (green) of each month of a range, as two rows of
// bars.
class TForm_staMonth : public MonthRangeChartWindow
{
    Q_OBJECT

public:
    explicit TForm_staMonth(QWidget *parent = nullptr);

    void RunMonthChart() { RunRangeChart(); }

    QBarSet *Series1 = nullptr; // 销售额
    QBarSet *Series2 = nullptr; // 毛利
};
