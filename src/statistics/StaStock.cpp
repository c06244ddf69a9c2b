/*
 * Makes a goods-class chart window out of StockChartProfile and gives it its object name.
 */
#include "statistics/StaStock.h"

TForm_staStock::TForm_staStock(QWidget *parent)
    : GoodsClassChartWindow(StockChartProfile(), parent)
{
    setObjectName(QStringLiteral("Form_staStock"));
}
