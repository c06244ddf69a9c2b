#include "order/registration/OrderRegistrationCommands.h"

#include "order/registration/Tradedetail.h"
#include "shell/Main.h"
#include "ui/Openers.h"

void RegisterOrderRegistrationCommands(TForm_main &main)
{
    Q_UNUSED(main);
    Openers::tradeDetail().install(&OpenTradeDetail);
}
