#include "accounts/AccountsCommands.h"

#include "accounts/CODCharge.h"
#include "accounts/PostageCharge.h"
#include "accounts/TradeChargeAR.h"
#include "accounts/TradeRcvMoney.h"
#include "accounts/TradeReturnGoods.h"
#include "accounts/TradeReturnMoney.h"
#include "shell/Main.h"
#include "ui/Openers.h"

void RegisterAccountsCommands(TForm_main &main)
{
    Openers::tradeReceipt().install(&RunTradeReceipt);
    Openers::tradeChargeAR().install(&RunTradeChargeAR);
    Openers::tradeReturnGoods().install(&RunTradeReturnGoods);
    Openers::tradeReturnMoney().install(&RunTradeReturnMoney);
    main.bindWindow(QStringLiteral("N35"), [] { return new TForm_CODCharge; });
    main.bindWindow(QStringLiteral("N99"), [] { return new TForm_PostageCharge; });
}
