/*
 * Sets the shared money bill search to CodBills(); the searching itself is inherited.
 */
#include "accounts/CODSH.h"

TForm_CODSH::TForm_CODSH(QWidget *parent)
    : MoneyBillSearchWindow(CodBills(), parent)
{
    setObjectName(QStringLiteral("Form_CODSH"));
}
