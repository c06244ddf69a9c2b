#pragma once

#include "statistics/StatisticsLedgerWindow.h"

// "销售汇总账": per goods item, what the orders shipped in the period sold and took back, for
// one shop or all of them, with a total row.
class TForm_staSell : public StatisticsLedgerWindow
{
    Q_OBJECT

public:
    explicit TForm_staSell(QWidget *parent = nullptr);
};
