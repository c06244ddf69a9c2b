/*
 * Checks that a menu command is disabled until RegisterCatalogueCommands has run and that each
 * listed command then opens a window with the expected caption. A modal window is caught by a
 * timer queued before the command, because the command does not return while the dialog is open;
 * the others are read from the shell's active child.
 */
#include "catalogue/CatalogueCommands.h"
#include "core/AppGlobals.h"
#include "shell/Main.h"
#include "support/MainWindowScope.h"
#include "support/TestProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Every catalogue command opens its window once the catalogue has registered its commands,
// hidden items included; before, the shell alone leaves them disabled.
TEST(CatalogueCommandsTest, EachCommandOpensItsWindow)
{
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    EXPECT_FALSE(main.commandReady("T1"));
    RegisterCatalogueCommands(main);

    const struct
    {
        const char *name;
        const char *caption;
        bool modal;
    } commands[] = {
        {"T1", "店铺目录", false},      {"N19", "供应商目录", false},
        {"N124", "发货方式", true},     {"N160", "产品包装目录", true},
        {"N30", "基础信息", true},      {"N16", "发货方式匹配规则", true},
        {"N268", "国内物流设置", true},
    };
    QString shown;
    for (const auto &command : commands) {
        SCOPED_TRACE(command.name);
        EXPECT_TRUE(main.commandReady(command.name));
        shown.clear();
        // Queued first, the timer fires inside the dialog's own event loop, notes the caption and
        // closes the dialog so that runMenuCommand can return.
        QTimer::singleShot(0, [&shown] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                shown = dialog->windowTitle();
                dialog->close();
            }
        });
        main.runMenuCommand(command.name);
        QCoreApplication::processEvents();
        if (command.modal) {
            EXPECT_EQ(shown, command.caption);
        } else {
            ASSERT_NE(main.activeChild(), nullptr);
            EXPECT_EQ(main.activeChild()->windowTitle(), command.caption);
        }
    }
}

} // namespace
