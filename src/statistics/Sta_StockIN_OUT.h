#pragma once

#include "statistics/StatisticsLedgerWindow.h"

// "进出库报表": per goods item of one class or of the whole catalogue, what came in and went
// out on approved bills in the period, the stock on hand, and what sold in the period and in
// all time; the figures are kept in the catalogue itself.
class TForm_Sta_StockIN_OUT : public StatisticsLedgerWindow
{
    Q_OBJECT

public:
    explicit TForm_Sta_StockIN_OUT(QWidget *parent = nullptr);
};
