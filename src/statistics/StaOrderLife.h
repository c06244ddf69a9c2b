#pragma once

#include "statistics/MonthRangeChart.h"
#include "statistics/OrderCycles.h"

// "订单处理周期": the average days the orders completed in each month of a range took from
// registration to completion (red), to shipping (yellow) and to payment (green).
class TForm_staOrderLife : public MonthRangeChartWindow
{
    Q_OBJECT

public:
    explicit TForm_staOrderLife(QWidget *parent = nullptr);

    void RunCycleChart() { RunRangeChart(); }

    QBarSet *Series1 = nullptr; // 登记-完成
    QBarSet *Series3 = nullptr; // 登记-发货
    QBarSet *Series2 = nullptr; // 登记-收款
};
