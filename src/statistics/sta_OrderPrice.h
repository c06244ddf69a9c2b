#pragma once

#include "statistics/StatisticsLedgerWindow.h"

// "客单价分析": per shop, the orders registered in the period and not cancelled, their
// turnover and the turnover per order, with a total row. The menu runs it as a small modal
// window.
class TForm_sta_OrderPrice : public StatisticsLedgerWindow
{
    Q_OBJECT

public:
    explicit TForm_sta_OrderPrice(QWidget *parent = nullptr);

    RecordGrid *DBGrid2 = nullptr; // the frame's grid under this window's name
};
