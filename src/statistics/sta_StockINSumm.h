#pragma once

#include "statistics/StockSummaryWindow.h"

// "入库汇总账": the approved stock-in bills of the period per goods item.
class TForm_sta_StockINSumm : public StockSummaryWindow
{
    Q_OBJECT

public:
    explicit TForm_sta_StockINSumm(QWidget *parent = nullptr);
};
