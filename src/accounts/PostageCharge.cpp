/*
 * Binds the settlement window and its amount dialog to the same PostagePayment() data; the window
 * supplies the dialog through its newMoneyDialog() override.
 */
#include "accounts/PostageCharge.h"

TForm_PayMoney::TForm_PayMoney(QWidget *owner)
    : SettlementMoneyDialog(PostagePayment(), owner)
{
    setObjectName(QStringLiteral("Form_PayMoney"));
}

TForm_PostageCharge::TForm_PostageCharge(QWidget *parent)
    : SettlementWindow(PostagePayment(), parent)
{
    setObjectName(QStringLiteral("Form_PostageCharge"));
}

std::unique_ptr<SettlementMoneyDialog> TForm_PostageCharge::newMoneyDialog()
{
    return std::make_unique<TForm_PayMoney>(this);
}
