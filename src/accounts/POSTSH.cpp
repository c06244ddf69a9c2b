/*
 * Sets up the shared bill search window for the bills PostageBills() describes.
 */
#include "accounts/POSTSH.h"

TForm_POSTSH::TForm_POSTSH(QWidget *parent)
    : MoneyBillSearchWindow(PostageBills(), parent)
{
    setObjectName(QStringLiteral("Form_POSTSH"));
}
