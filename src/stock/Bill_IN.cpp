/*
 * Fixes the shared bill browser to the stock-in kind.
 */
#include "stock/Bill_IN.h"

TForm_bill_IN::TForm_bill_IN(QWidget *parent)
    : StockBillBrowser(StockBillKind::In, parent)
{}
