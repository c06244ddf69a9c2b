/*
 * Connects the payments features to the rest of the program in two ways: four run functions are
 * installed in openers, and four windows are bound to command keys of the main window. Nothing is
 * opened here; each lambda builds a fresh window whenever it is called.
 */
#include "accounts/AccountsCommands.h"

#include "accounts/CODCharge.h"
#include "accounts/CODSH.h"
#include "accounts/POSTSH.h"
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
    main.bindWindow(QStringLiteral("N5"), [] { return new TForm_CODSH; });
    main.bindWindow(QStringLiteral("N105"), [] { return new TForm_POSTSH; });
}
