/*
 * Starts the main program: set-up for the whole process first, then the Qt application, then
 * RunKelvo, whose result is the exit code. RunKelvo is handed registerSubsystems as a callback,
 * which binds the commands of the subsystems to the main window it is given.
 */
#include "accounts/AccountsCommands.h"
#include "catalogue/CatalogueCommands.h"
#include "customer/CustomerCommands.h"
#include "goods/GoodsCommands.h"
#include "intake/capture/CaptureCommands.h"
#include "intake/staged/StagedOrderCommands.h"
#include "messaging/MessagingCommands.h"
#include "order/registration/OrderRegistrationCommands.h"
#include "order/review/OrderReviewCommands.h"
#include "order/shipping/ShippingCommands.h"
#include "platform/db/Database.h"
#include "platform/dialogs/QtChinese.h"
#include "platform/webview/WebEngineBrowser.h"
#include "shell/Kelvo.h"
#include "statistics/StatisticsCommands.h"
#include "stock/StockCommands.h"
#include "system/SystemCommands.h"
#include "ui/PlaceholderTips.h"

#include <QApplication>

namespace {

// Every subsystem binds its own commands, in the order of the subsystems.
void registerSubsystems(TForm_main &main)
{
    // A new subsystem needs its own line here, or its commands stay unbound.
    RegisterCatalogueCommands(main);
    RegisterGoodsCommands(main);
    RegisterCustomerCommands(main);
    RegisterOrderRegistrationCommands(main);
    RegisterOrderReviewCommands(main);
    RegisterShippingCommands(main);
    RegisterStockCommands(main);
    RegisterAccountsCommands(main);
    RegisterMessagingCommands(main);
    RegisterCaptureCommands(main);
    RegisterStagedOrderCommands(main);
    RegisterStatisticsCommands(main);
    RegisterSystemCommands(main);
}

} // namespace

int main(int argc, char *argv[])
{
    Db::KeepFreedMemoryForReads();
    // Qt WebEngine has to be prepared before the application object exists, so this stays above
    // the QApplication line.
    installWebEngineBrowser();
    QApplication app(argc, argv);
    // Qt's own buttons and dialogs speak Chinese whatever the desktop's language is.
    if (!InstallQtChinese())
        qWarning("Qt's Chinese translation qtbase_zh_CN.qm is missing (qt6-translations-l10n)");
    // Reached without the translation too: a missing file costs a warning, not the start.
    InstallPlaceholderTips();
    return RunKelvo(app, registerSubsystems);
}
