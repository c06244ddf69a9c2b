/*
 * Fits the shared settlement window and its money dialog to cash on delivery: both are given
 * CodCollection(), and the window creates its own dialog type.
 */
#include "accounts/CODCharge.h"

TForm_RecMoney::TForm_RecMoney(QWidget *owner)
    : SettlementMoneyDialog(CodCollection(), owner)
{
    setObjectName(QStringLiteral("Form_RecMoney"));
}

TForm_CODCharge::TForm_CODCharge(QWidget *parent)
    : SettlementWindow(CodCollection(), parent)
{
    setObjectName(QStringLiteral("Form_CODCharge"));
}

std::unique_ptr<SettlementMoneyDialog> TForm_CODCharge::newMoneyDialog()
{
    return std::make_unique<TForm_RecMoney>(this);
}
