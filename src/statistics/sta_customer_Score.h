#pragma once

#include "statistics/CustomerLedgerWindow.h"

// "积分增减报表": the points movements of the period.
class TForm_sta_customer_Score : public CustomerLedgerWindow
{
    Q_OBJECT

public:
    explicit TForm_sta_customer_Score(QWidget *parent = nullptr);
};
