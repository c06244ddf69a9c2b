#pragma once

#include "statistics/CustomerLedgerWindow.h"

// "预存款进出报表": the pre-deposit movements of the period, with the total of every balance.
class TForm_sta_customer_predeposit : public CustomerLedgerWindow
{
    Q_OBJECT

public:
    explicit TForm_sta_customer_predeposit(QWidget *parent = nullptr);
};
