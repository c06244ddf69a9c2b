#pragma once

#include "stock/BillSearchDialog.h"

// "高级查询" of the stock-out bills: date and reason.
class TForm_SuperSh_StockOUT : public BillSearchDialog
{
    Q_OBJECT

public:
    explicit TForm_SuperSh_StockOUT(QWidget *owner = nullptr);
};
