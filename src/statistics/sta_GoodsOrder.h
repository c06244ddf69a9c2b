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

// What the ranking and the slow-seller list share over sta_GoodsRank: the grid (the margin only
// where the ranking writes it) and the period checked by its last day.
StatisticsLedgerProfile GoodsRankProfile(const QString &caption, bool ranking);
