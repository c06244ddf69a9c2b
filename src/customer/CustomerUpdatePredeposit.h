#pragma once

#include "customer/CustomerUpdateScore.h"

// "客户预存款初始化": the pre-deposit twin of the points import.
class TForm_CustomerUpdatePredeposit : public TForm_CustomerUpdateScore
{
    Q_OBJECT

public:
    explicit TForm_CustomerUpdatePredeposit(QWidget *owner = nullptr);
};
