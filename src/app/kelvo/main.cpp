#include "catalogue/CatalogueCommands.h"
#include "customer/CustomerCommands.h"
#include "goods/GoodsCommands.h"
#include "order/registration/OrderRegistrationCommands.h"
#include "order/review/OrderReviewCommands.h"
#include "order/shipping/ShippingCommands.h"
#include "platform/webview/WebEngineBrowser.h"
#include "shell/Startup.h"

#include <QApplication>

namespace {

// Every subsystem binds its own commands, in the order of the subsystems.
void registerSubsystems(TForm_main &main)
{
    RegisterCatalogueCommands(main);
    RegisterGoodsCommands(main);
    RegisterCustomerCommands(main);
    RegisterOrderRegistrationCommands(main);
    RegisterOrderReviewCommands(main);
    RegisterShippingCommands(main);
}

} // namespace

int main(int argc, char *argv[])
{
    installWebEngineBrowser();
    QApplication app(argc, argv);
    return RunKelvo(app, registerSubsystems);
}
