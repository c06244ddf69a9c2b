#include "accounts/AccountsCommands.h"

#include "accounts/TradeChargeAR.h"
#include "accounts/TradeRcvMoney.h"
#include "shell/Main.h"
#include "ui/Openers.h"

void RegisterAccountsCommands(TForm_main &main)
{
    Q_UNUSED(main);
    Openers::tradeReceipt().install(&RunTradeReceipt);
    Openers::tradeChargeAR().install(&RunTradeChargeAR);
}
