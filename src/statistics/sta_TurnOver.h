#pragma once

#include "statistics/StatisticsLedgerWindow.h"

// "业务分日统计": for each day of the period, the orders registered, shipped (with their
// turnover, profit and postage) and paid, for one shop or all of them, with a total row.
class TForm_sta_TurnOver : public StatisticsLedgerWindow
{
    Q_OBJECT

public:
    explicit TForm_sta_TurnOver(QWidget *parent = nullptr);
};
