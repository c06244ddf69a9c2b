#pragma once

#include "stock/StockBillBrowser.h"

// "入库单": the stock-in bills (zt_StockIN), with the remark edit and the reason list of the
// search box.
class TForm_bill_IN : public StockBillBrowser
{
    Q_OBJECT

public:
    explicit TForm_bill_IN(QWidget *parent = nullptr);
};
