#pragma once

#include "stock/BillSearchDialog.h"

// "高级查询" of the stock-in bills: date, reason and supplier.
class TForm_SuperSH_StockIN : public BillSearchDialog
{
    Q_OBJECT

public:
    explicit TForm_SuperSH_StockIN(QWidget *owner = nullptr);
};
