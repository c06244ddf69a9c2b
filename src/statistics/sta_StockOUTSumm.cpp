/*
 * Opens the shared stock summary window set to stock-out bills.
 */
#include "statistics/sta_StockOUTSumm.h"

TForm_sta_StockOUTSumm::TForm_sta_StockOUTSumm(QWidget *parent)
    : StockSummaryWindow(StockBillKind::Out, parent)
{}
