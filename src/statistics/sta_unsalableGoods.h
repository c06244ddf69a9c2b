#pragma once

#include "statistics/StatisticsLedgerWindow.h"

class QSpinBox;

// "滞销商品分析": the goods items with more in stock than a threshold that sold no more than a
// limit in the orders finished in the period, with what they sold. The menu runs it as a
// modal window.
class TForm_sta_unsalableGoods : public StatisticsLedgerWindow
{
    Q_OBJECT

public:
    explicit TForm_sta_unsalableGoods(QWidget *parent = nullptr);

    QSpinBox *CSpinEdit1 = nullptr; // 销量小于: the most a slow seller sold
    QSpinBox *CSpinEdit2 = nullptr; // 库存大于: the stock a slow seller has more of

protected:
    std::function<Db::RowSet()> reportRead() const override;
};
