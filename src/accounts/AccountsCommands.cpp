#include "accounts/AccountsCommands.h"

#include "accounts/CODCharge.h"
#include "accounts/PostageCharge.h"
#include "accounts/TradeChargeAR.h"
#include "accounts/TradeRcvMoney.h"
#include "shell/Main.h"
#include "ui/Openers.h"

void RegisterAccountsCommands(TForm_main &main)
{
    Openers::tradeReceipt().install(&RunTradeReceipt);
    Openers::tradeChargeAR().install(&RunTradeChargeAR);
    main.bindWindow(QStringLiteral("N35"), [] { return new TForm_CODCharge; });
    main.bindWindow(QStringLiteral("N99"), [] { return new TForm_PostageCharge; });
}
