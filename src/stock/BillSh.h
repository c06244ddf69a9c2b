#pragma once

#include "stock/StockBillBrowser.h"

// "出库单": the stock-out bills (zt_StockOut); a goods search lists one row per matching line.
class TForm_billSh : public StockBillBrowser
{
    Q_OBJECT

public:
    explicit TForm_billSh(QWidget *parent = nullptr);
};
