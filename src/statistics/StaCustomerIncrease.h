#pragma once

#include "statistics/MonthRangeChart.h"
#include "statistics/NewCustomers.h"

// "新增客户情况": the customers registered in each month of a range, as one row of red bars.
class TForm_staCustomerIncrease : public MonthRangeChartWindow
{
    Q_OBJECT

public:
    explicit TForm_staCustomerIncrease(QWidget *parent = nullptr);

    void DrawGrowthChart() { RunRangeChart(); }

    QBarSet *Series1 = nullptr; // 新增客户
};
