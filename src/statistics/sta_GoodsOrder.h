#pragma once

#include "statistics/StatisticsLedgerWindow.h"

// "商品排行": every goods item sold in the orders finished in the period, with its quantity,
// amount, profit and profit margin, ranked by a title click.
class TForm_sta_GoodsOrder : public StatisticsLedgerWindow
{
    Q_OBJECT

public:
    explicit TForm_sta_GoodsOrder(QWidget *parent = nullptr);
};

// The grid columns of sta_GoodsRank; the margin only where the window writes it.
QList<RecordColumn> GoodsRankColumns(bool withMargin);
