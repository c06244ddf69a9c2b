#pragma once

#include "stock/StockLedgerWindow.h"

// "出库明细账": the lines of the approved stock-out bills.
class TForm_Stock_Out_List : public StockLedgerWindow
{
    Q_OBJECT

public:
    explicit TForm_Stock_Out_List(QWidget *parent = nullptr);
};
