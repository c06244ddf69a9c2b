#pragma once

#include "statistics/StatisticsLedgerWindow.h"

// "店铺业绩统计": per shop, the orders shipped in the period, their turnover and gross profit,
// with a total row.
class TForm_sta_Shop : public StatisticsLedgerWindow
{
    Q_OBJECT

public:
    explicit TForm_sta_Shop(QWidget *parent = nullptr);
};
