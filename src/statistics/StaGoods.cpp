/*
 * Sets up the goods-class chart window with the sold-goods profile.
 */
#include "statistics/StaGoods.h"

TForm_staGoods::TForm_staGoods(QWidget *parent)
    : GoodsClassChartWindow(SoldGoodsChartProfile(), parent)
{
    setObjectName(QStringLiteral("Form_staGoods"));
}
