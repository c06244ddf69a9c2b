#pragma once

#include "statistics/ChartGoodsClass.h"

// "库存分布统计": the stock on hand by top-level goods class, by quantity or value, under the
// totals of the goods in stock.
class TForm_staStock : public GoodsClassChartWindow
{
    Q_OBJECT

public:
    explicit TForm_staStock(QWidget *parent = nullptr);
};
