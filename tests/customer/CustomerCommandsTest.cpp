/*
 * Checks that three menu commands of the main window stay disabled until RegisterCustomerCommands
 * runs, and then open the right windows. Two of them open modal dialogs, inspected by a callback
 * queued beforehand; the third opens a child window, found through the main window's children.
 */
#include "core/AppGlobals.h"
#include "customer/Customer.h"
#include "customer/CustomerCommands.h"
#include "shell/Main.h"
#include "support/MainWindowScope.h"
#include "support/TestProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// 客户管理, 客户分类 and 会员等级 open their windows once the customers' commands are
// registered.
TEST(CustomerCommandsTest, ClassAndGradeCommandsOpenTheirDialogs)
{
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    for (const char *name : {"N7", "N67", "N108"})
        EXPECT_FALSE(main.findChild<QAction *>(name)->isEnabled()) << name;
    RegisterCustomerCommands(main);

    const struct
    {
        const char *name;
        const char *caption;
    } commands[] = {{"N67", "客户分类"}, {"N108", "会员等级"}};
    for (const auto &command : commands) {
        SCOPED_TRACE(command.name);
        EXPECT_TRUE(main.findChild<QAction *>(command.name)->isEnabled());
        QString shown;
        // Queued before the command because a modal dialog blocks runMenuCommand until it closes.
        // The callback runs in the dialog's own event loop, notes the caption and closes it,
        // letting the command return.
        QTimer::singleShot(0, [&shown] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                shown = dialog->windowTitle();
                dialog->close();
            }
        });
        main.runMenuCommand(command.name);
        EXPECT_EQ(shown, command.caption);
    }
    // 客户管理 opens the customer file as a child window, once.
    EXPECT_TRUE(main.commandReady("N7"));
    main.runMenuCommand("N7");
    main.runMenuCommand("N7");
    const QList<TForm_Customer *> windows = main.findChildren<TForm_Customer *>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows.first()->windowTitle(), "客户管理");
}

} // namespace
