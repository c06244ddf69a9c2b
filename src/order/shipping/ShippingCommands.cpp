#include "order/shipping/ShippingCommands.h"

#include "order/shipping/Gatheringconsigment.h"
#include "shell/Main.h"

void RegisterShippingCommands(TForm_main &main)
{
    main.bindWindow(QStringLiteral("N63"), [] { return new TForm_gatheringconsigment; });
}
