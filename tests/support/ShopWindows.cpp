/*
 * A generated shop is opened in a temporary program folder, a main window is built on it with the
 * commands registered, and tests then walk its menus or open its windows one command at a time.
 * The main window pointer, the browser factory and the openers are shared by the whole process, so
 * the destructor has to undo what the constructor set. openEach() tells new windows from old by
 * lists taken before the command runs, and settle() gives windows time to handle their events
 * between the steps.
 */
#include "support/ShopWindows.h"

#include "ShopGenerator.h"
#include "accounts/AccountsCommands.h"
#include "catalogue/CatalogueCommands.h"
#include "core/AppGlobals.h"
#include "customer/CustomerCommands.h"
#include "customer/CustomerFileCommands.h"
#include "goods/GoodsCommands.h"
#include "intake/capture/CaptureCommands.h"
#include "intake/staged/StagedOrderCommands.h"
#include "messaging/MessagingCommands.h"
#include "order/registration/OrderRegistrationCommands.h"
#include "order/review/OrderReviewCommands.h"
#include "order/shipping/ShippingCommands.h"
#include "platform/http/EmbeddedBrowser.h"
#include "shell/Startup.h"
#include "statistics/StatisticsCommands.h"
#include "stock/StockBills.h"
#include "stock/StockCommands.h"
#include "system/SystemCommands.h"
#include "ui/Openers.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace testkit {

namespace shopwindows_detail {

// Both switches are off because the constructor writes the shop into the folder itself and
// initialises the program environment only after that.
TestProgramFolder::Options emptyFolder()
{
    TestProgramFolder::Options options;
    options.withDataFiles = false;
    options.start = false;
    return options;
}

ShopSizes smallShop()
{
    ShopSizes sizes;
    sizes.goods = 80;
    sizes.customers = 60;
    sizes.orders = 160;
    sizes.lines = 400;
    sizes.years = 1;
    return sizes;
}

// `top` is passed down unchanged, so a command in a nested submenu is listed under its menu on the
// menu bar. Actions without an object name, such as separators, and those the main window does not
// report as ready are left out. Visibility is not looked at.
void collect(const QMenu *menu, const QString &top, const TForm_main &main,
             QList<ShopWindows::Command> &commands)
{
    for (QAction *action : menu->actions()) {
        if (action->menu()) {
            collect(action->menu(), top, main, commands);
            continue;
        }
        if (!action->objectName().isEmpty() && main.commandReady(action->objectName()))
            commands.append({action->objectName(), action->text(), top});
    }
}

// The registrations were given the main window by reference, while the openers are reached through
// global functions and outlast it. Every opener a registration adds needs its counterpart here, or
// it stays installed for the next test.
void uninstallOpeners()
{
    Openers::tradeDetail().uninstall();
    Openers::goodsEditor().uninstall();
    Openers::packageBill().uninstall();
    Openers::goodsSalesList().uninstall();
    Openers::goodsStockMoves().uninstall();
    Openers::tradeReceipt().uninstall();
    Openers::invalidGoods().uninstall();
    Openers::orderSms().uninstall();
    Openers::bulkSms().uninstall();
    Openers::noticeMail().uninstall();
    Openers::customerNotify().uninstall();
    Openers::tradeReturnGoods().uninstall();
    Openers::tradeReturnMoney().uninstall();
    Openers::tradeChargeAR().uninstall();
    Openers::upgradeFrom21().uninstall();
    // These two searches are cleared by installing an empty value in place of the handler.
    InstallAdvancedBillSearch(StockBillKind::In, {});
    InstallAdvancedBillSearch(StockBillKind::Out, {});
    for (CustomerFileCommand command :
         {CustomerFileCommand::MergeCustomers, CustomerFileCommand::TidyUp,
          CustomerFileCommand::TradeSummary, CustomerFileCommand::PointsLedger,
          CustomerFileCommand::PreDepositLedger, CustomerFileCommand::SendSms})
        UninstallCustomerFileCommand(command);
}

} // namespace shopwindows_detail

void settle()
{
    // Handling one event can post another, so a single pass may not be enough. Timers due later
    // are not waited for.
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
}

ShopWindows::ShopWindows()
    : m_folder(std::make_unique<TestProgramFolder>(shopwindows_detail::emptyFolder()))
{
    // The shop's files have to be in the folder before InitAppEnvironment() opens it.
    MakeShop(TestProgramFolder::sourceDataDir(), m_folder->path(),
             shopwindows_detail::smallShop());
    // Throwing here means the destructor does not run; m_folder is already built and is still
    // released.
    if (!InitAppEnvironment(m_folder->programFile()).ready)
        throw std::runtime_error("the generated shop does not open");
    LoadBaseSettings();
    // The factory returns null for every request and is in place before the main window and the
    // commands exist.
    setEmbeddedBrowserFactory([](QWidget *) -> std::unique_ptr<EmbeddedBrowser> { return nullptr; });
    m_main = std::make_unique<TForm_main>();
    SetMainWindow(m_main.get());
    RegisterCatalogueCommands(*m_main);
    RegisterGoodsCommands(*m_main);
    RegisterCustomerCommands(*m_main);
    RegisterOrderRegistrationCommands(*m_main);
    RegisterOrderReviewCommands(*m_main);
    RegisterShippingCommands(*m_main);
    RegisterStockCommands(*m_main);
    RegisterAccountsCommands(*m_main);
    RegisterMessagingCommands(*m_main);
    RegisterCaptureCommands(*m_main);
    RegisterStagedOrderCommands(*m_main);
    RegisterStatisticsCommands(*m_main);
    RegisterSystemCommands(*m_main);
    // The generated shop was never upgraded; its start must not stop at the upgrade window.
    Openers::upgradeFrom21().uninstall();
    // Sized before it is shown, so the first layout is already made for this size.
    m_main->resize(1366, 768);
    m_main->show();
    settle();
}

// The order matters: child windows close and their events run while the main window still exists,
// and the global pointer is cleared before the window it points to is destroyed. m_folder goes
// last, as a member, so the shop's files outlast the windows that use them.
ShopWindows::~ShopWindows()
{
    for (QWidget *window : m_main->childWindows())
        window->close();
    settle();
    SetMainWindow(nullptr);
    m_main.reset();
    setEmbeddedBrowserFactory({});
    shopwindows_detail::uninstallOpeners();
}

QList<ShopWindows::Command> ShopWindows::commands() const
{
    QList<Command> commands;
    for (QAction *action : m_main->menuBar()->actions()) {
        // An action placed directly on the menu bar, without a menu, is not listed.
        if (action->menu())
            shopwindows_detail::collect(action->menu(), action->text(), *m_main, commands);
    }
    return commands;
}

void ShopWindows::openEach(const QString &name,
                           const std::function<void(QWidget *window)> &inspect)
{
    openEach([this, name] { m_main->runMenuCommand(name); }, inspect);
}

void ShopWindows::openEach(const std::function<void()> &run,
                           const std::function<void(QWidget *window)> &inspect)
{
    // The pointers in these two lists are only compared and never followed, so it does no harm if
    // the command destroys one of the windows.
    const QList<QWidget *> before = QApplication::topLevelWidgets();
    const QList<QWidget *> childrenBefore = m_main->childWindows();
    // Modal windows run inside the command: each is looked at once it is up, then closed.
    QList<QPointer<QWidget>> seen;
    QTimer watch;
    watch.setInterval(20);
    // run() does not return while a modal window is up, but that window's own event loop keeps
    // this timer firing, which is how the window gets inspected and closed.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // A window found still up at a later tick is not inspected twice. A QPointer turns null
        // when its window is destroyed, so a new window at the same address is not mistaken for
        // one already seen.
        if (!modal || seen.contains(modal))
            return;
        seen.append(modal);
        settle();
        inspect(modal);
        // reject() ends the dialog's exec() as a cancel would, and the command carries on from
        // there.
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    });
    watch.start();
    run();
    settle();
    watch.stop();
    // Windows that are not modal stay open after the command returns, so they are handled here,
    // once the timer has stopped.
    for (QWidget *window : m_main->childWindows()) {
        if (childrenBefore.contains(window))
            continue;
        inspect(window);
        window->close();
    }
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // The visibility test passes over hidden helper widgets and windows closed above; popups
        // and tool tips are not windows the command opened for the user.
        if (before.contains(window) || !window->isVisible() || seen.contains(window) ||
            window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
            continue;
        inspect(window);
        window->close();
    }
    settle();
}

} // namespace testkit
