#pragma once

#include "accounts/SettlementMoneyDialog.h"
#include "accounts/SettlementWindow.h"

// "收代收款": the receipt of the cash a courier collected on delivery.
class TForm_RecMoney : public SettlementMoneyDialog
{
    Q_OBJECT

public:
    explicit TForm_RecMoney(QWidget *owner = nullptr);

    QString &CashDate = m_date; // out: the collection date
    double &ArMoney = m_due;    // the amount receivable
};

// "收快递代收款": the collection of cash-on-delivery money from a courier into a bill of zt_COD.
class TForm_CODCharge : public SettlementWindow
{
    Q_OBJECT

public:
    explicit TForm_CODCharge(QWidget *parent = nullptr);

protected:
    std::unique_ptr<SettlementMoneyDialog> newMoneyDialog() override;
};
