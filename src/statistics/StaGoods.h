#pragma once

#include "statistics/ChartGoodsClass.h"

// "售出商品分布": the stock-out lines of a period by top-level goods class, by value or quantity.
class TForm_staGoods : public GoodsClassChartWindow
{
    Q_OBJECT

public:
    explicit TForm_staGoods(QWidget *parent = nullptr);
};
