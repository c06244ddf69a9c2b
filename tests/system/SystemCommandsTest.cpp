#include "shell/Main.h"
#include "support/MainWindowScope.h"
#include "support/TestProgramFolder.h"
#include "system/SystemCommands.h"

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
                 {"N12", "定义交易标记", " 订单标记"},
                 {"N193", "自定义字段", " 自定义字段"},
                 {"N57", "其它", " 界面布局"},
                 {"N223", "货运单货品项", " 货运单货品项"}};
    RegisterSystemCommands(main);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(main.findChild<QAction *>(c.command)->isEnabled());
        QString title;
        QString status;
        bool modal = false;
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
        EXPECT_EQ(main.statusPanelText(2), " 欢迎使用");
    }
}

} // namespace
