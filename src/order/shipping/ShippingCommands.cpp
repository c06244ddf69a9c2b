/*
 * Ties the shipping menu commands to functions that build their windows and installs the opener
 * for the package bill.
 */
#include "order/shipping/ShippingCommands.h"

#include "order/shipping/Gatheringconsigment.h"
#include "order/shipping/PrintPackageBill.h"
#include "order/shipping/ShipConfirmation.h"
#include "shell/Main.h"
#include "ui/Openers.h"

void RegisterShippingCommands(TForm_main &main)
{
    main.bindWindow(QStringLiteral("N63"), [] {
        auto *window = new TForm_gatheringconsigment;
        // The window gets its ship confirmation and menu tools before it is handed back to the
        // caller.
        BindShipConfirmation(*window);
        window->bindMenuTools();
        return window;
    });
    // 服务 > 打印快递单: a blank waybill with the sender filled in.
    main.bindWindow(QStringLiteral("N142"), [] { return new TForm_PrintPackageBill; });
    Openers::packageBill().install(&OpenPackageBill);
}
