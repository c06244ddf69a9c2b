/*
 * Fixes the shared ledger window to the stock-out bills.
 */
#include "stock/Stock_Out_List.h"

TForm_Stock_Out_List::TForm_Stock_Out_List(QWidget *parent)
    : StockLedgerWindow(StockBillKind::Out, parent)
{}
