#pragma once

#include "stock/StockLedgerWindow.h"

// "入库明细账": the lines of the approved stock-in bills, with the supplier filter.
class TForm_Stock_In_List : public StockLedgerWindow
{
    Q_OBJECT

public:
    explicit TForm_Stock_In_List(QWidget *parent = nullptr);

    // 确定.
    void QueryStockInLedger() { suiButton2Click(); }
};
