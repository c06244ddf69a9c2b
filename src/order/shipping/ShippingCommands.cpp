#include "order/shipping/ShippingCommands.h"

#include "order/shipping/Gatheringconsigment.h"
#include "order/shipping/ShipConfirmation.h"
#include "shell/Main.h"

void RegisterShippingCommands(TForm_main &main)
{
    main.bindWindow(QStringLiteral("N63"), [] {
        auto *window = new TForm_gatheringconsigment;
        BindShipConfirmation(*window);
        return window;
    });
}
