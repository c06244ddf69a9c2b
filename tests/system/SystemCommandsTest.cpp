/*
 * Menu commands are run on a real main window to see which modal window they open and what the
 * status bar shows meanwhile. A modal command does not return until its window closes, so each run
 * first queues a timer callback that reads the title and status from inside the dialog's event
 * loop and then closes it. The second test does the same under three values of the global
 * CurrentRole.
 */
#include "SystemCommandsScope.h"

#include "core/AppGlobals.h"
#include "shell/Main.h"
#include "support/MainWindowScope.h"
#include "support/TestProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The system menu's commands open their modal windows, with the command's name in the status
// bar while they are up and the welcome text after.
TEST(SystemCommandsTest, SystemMenuCommandsOpenTheirModalWindows)
{
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    const struct
    {
        const char *command;
        const char *title;
        const char *status;
    } cases[] = {{"N130", "系统设置", " 系统设置"},
                 {"N131", "系统初始化", " 系统初始化"},
                 {"N83", "表格布局配置", " 显示表格布局"},
                 {"N146", "数据归档", " 历史数据归档"},
                 {"N12", "定义交易标记", " 订单标记"},
                 {"N193", "自定义字段", " 自定义字段"},
                 {"N57", "其它", " 界面布局"},
                 {"N223", "货运单货品项", " 货运单货品项"}};
    // Declared after the window it binds to, the scope ends first and the main window is still
    // alive at that time.
    const system_test::SystemCommandsScope commands(main);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        // The grid layouts have no menu item; a hidden item cannot be enabled.
        const QAction *item = main.findChild<QAction *>(c.command);
        if (item && item->isVisible())
            EXPECT_TRUE(item->isEnabled());
        EXPECT_TRUE(main.commandReady(c.command));
        QString title;
        QString status;
        bool modal = false;
        // This must be queued before the command runs; queued afterwards it would never be
        // reached, as the dialog would wait for a user. If no modal window comes up, title stays
        // empty and modal stays false, and the checks below fail.
        QTimer::singleShot(0, [&] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                title = dialog->windowTitle();
                modal = dialog->isModal();
                status = main.statusPanelText(2);
                dialog->close();
            }
        });
        main.runMenuCommand(c.command);
        EXPECT_EQ(title, c.title);
        EXPECT_TRUE(modal);
        EXPECT_EQ(status, c.status);
        // The dialog has closed by now, so the welcome text shows that the command put the panel
        // back.
        EXPECT_EQ(main.statusPanelText(2), " 欢迎使用");
    }
}

// The older edition's window is for the super user alone; no login gives that role.
TEST(SystemCommandsTest, OlderEditionWindowNeedsTheSuperUser)
{
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    const system_test::SystemCommandsScope commands(main);
    // CurrentRole is global and would carry over into later tests. The checks in the loop are
    // nonfatal, so the restoring line at the end is reached even when one fails.
    const QString savedRole = CurrentRole;
    const struct
    {
        const char *role;
        const char *title;
        const char *status;
    } cases[] = {{"", "", ""}, {"管理员", "", ""}, {"超级用户", "导入个人版数据", " 导入个人版数据"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.role);
        CurrentRole = QString::fromUtf8(c.role);
        folder.dialogs().clear();
        QString title;
        QString status;
        QTimer::singleShot(0, [&] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                title = dialog->windowTitle();
                status = main.statusPanelText(2);
                dialog->close();
            }
        });
        main.runMenuCommand("N55");
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(status, c.status);
        // An empty expected title marks a refused role: the one message must then be the refusal.
        // For the super user no message may appear at all.
        EXPECT_EQ(folder.dialogs().texts(),
                  *c.title ? QStringList() : QStringList{"您没有此操作权限！"});
    }
    CurrentRole = savedRole;
}

} // namespace
