/*
 * Fixes the shared ledger window to the stock-in bills.
 */
#include "stock/Stock_In_List.h"

TForm_Stock_In_List::TForm_Stock_In_List(QWidget *parent)
    : StockLedgerWindow(StockBillKind::In, parent)
{}
