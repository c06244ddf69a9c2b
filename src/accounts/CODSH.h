#pragma once

#include "accounts/MoneyBillSearch.h"

// "快递代收款单查询": the collection bills (zt_COD) that the cash-on-delivery collection wrote.
class TForm_CODSH : public MoneyBillSearchWindow
{
    Q_OBJECT

public:
    explicit TForm_CODSH(QWidget *parent = nullptr);
};
