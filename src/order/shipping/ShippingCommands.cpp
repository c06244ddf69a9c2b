#include "order/shipping/ShippingCommands.h"

#include "shell/Main.h"

void RegisterShippingCommands(TForm_main &main)
{
    Q_UNUSED(main);
}
