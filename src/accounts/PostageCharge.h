#pragma once

#include "accounts/SettlementMoneyDialog.h"
#include "accounts/SettlementWindow.h"

// "付月结邮资": the payment of a courier's monthly postage.
class TForm_PayMoney : public SettlementMoneyDialog
{
    Q_OBJECT

public:
    explicit TForm_PayMoney(QWidget *owner = nullptr);

    QString &PostChargeDate = m_date; // out: the payment date
    double &ApMoney = m_due;          // the amount payable
};

// "邮资结算": the payment of the postage owed on a courier's monthly account into a bill of
// zt_PostageCharge.
class TForm_PostageCharge : public SettlementWindow
{
    Q_OBJECT

public:
    explicit TForm_PostageCharge(QWidget *parent = nullptr);

protected:
    std::unique_ptr<SettlementMoneyDialog> newMoneyDialog() override;
};
