#pragma once

#include "accounts/MoneyBillSearch.h"

// "邮资月结付款单查询": the postage payment bills (zt_PostageCharge) that the monthly
// postage settlement wrote.
class TForm_POSTSH : public MoneyBillSearchWindow
{
    Q_OBJECT

public:
    explicit TForm_POSTSH(QWidget *parent = nullptr);
};
