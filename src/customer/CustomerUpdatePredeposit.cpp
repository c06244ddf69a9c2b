/*
 * Reuses the whole points import dialog for pre-deposits by handing its base class another
 * caption, value label and balance kind.
 */
#include "customer/CustomerUpdatePredeposit.h"

TForm_CustomerUpdatePredeposit::TForm_CustomerUpdatePredeposit(QWidget *owner)
    : TForm_CustomerUpdateScore({QStringLiteral("客户预存款初始化"), QStringLiteral("预存款初始值"),
                                 OpeningBalanceKind::PreDeposit},
                                owner)
{
    setObjectName(QStringLiteral("Form_CustomerUpdatePredeposit"));
}
