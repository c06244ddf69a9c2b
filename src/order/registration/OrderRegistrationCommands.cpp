#include "order/registration/OrderRegistrationCommands.h"

#include "order/registration/Quilldesk.h"
#include "order/registration/Sell.h"
#include "order/registration/Tradedetail.h"
#include "shell/Main.h"
#include "ui/Openers.h"

void RegisterOrderRegistrationCommands(TForm_main &main)
{
    // 手工新建: the remembered choices are loaded once more after the show.
    main.bindWindow(
        QStringLiteral("N21"), [] { return new TForm_Quilldesk; },
        [](QWidget *window) {
            static_cast<TForm_Quilldesk *>(window)->RestoreRememberedChoices();
        });
    // 现款销售 (F7).
    main.bindWindow(QStringLiteral("N161"), [] { return new TForm_sell; });
    Openers::tradeDetail().install(&OpenTradeDetail);
}
