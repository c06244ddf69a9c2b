/*
 * Fixes the shared bill browser to the stock-out kind.
 */
#include "stock/BillSh.h"

TForm_billSh::TForm_billSh(QWidget *parent)
    : StockBillBrowser(StockBillKind::Out, parent)
{}
