/*
 * Opens the shared stock summary window set to stock-in bills.
 */
#include "statistics/sta_StockINSumm.h"

TForm_sta_StockINSumm::TForm_sta_StockINSumm(QWidget *parent)
    : StockSummaryWindow(StockBillKind::In, parent)
{}
