#pragma once

#include "statistics/StatisticsLedgerWindow.h"
#include "stock/StockBills.h"

// The summary ledger of one kind of stock bill: per goods item, the quantity and money of the
// approved bills of the period, for one reason or all of them, with a total row.
// TForm_sta_StockINSumm ("入库汇总账") and TForm_sta_StockOUTSumm ("出库汇总账") are its two
// kinds. The reason list is loaded on its first drop-down.
class StockSummaryWindow : public StatisticsLedgerWindow
{
    Q_OBJECT

protected:
    explicit StockSummaryWindow(StockBillKind kind, QWidget *parent = nullptr);
};
