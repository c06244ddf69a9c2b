#include "order/registration/OrderRegistrationCommands.h"

#include "order/registration/Quilldesk.h"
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
    Openers::tradeDetail().install(&OpenTradeDetail);
}
