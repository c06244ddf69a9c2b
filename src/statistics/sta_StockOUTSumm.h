#pragma once

#include "statistics/StockSummaryWindow.h"

// "出库汇总账": the approved stock-out bills of the period per goods item.
class TForm_sta_StockOUTSumm : public StockSummaryWindow
{
    Q_OBJECT

public:
    explicit TForm_sta_StockOUTSumm(QWidget *parent = nullptr);
};
