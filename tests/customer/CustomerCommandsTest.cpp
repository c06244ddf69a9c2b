#include "core/AppGlobals.h"
#include "customer/CustomerCommands.h"
#include "shell/Main.h"
#include "support/TestProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// 客户分类 and 会员等级 open their dialogs once the customers' commands are registered.
TEST(CustomerCommandsTest, ClassAndGradeCommandsOpenTheirDialogs)
{
    TestProgramFolder folder;
    TForm_main main;
    Form_main = &main;
    MainFormRef = &main;
    for (const char *name : {"N67", "N108"})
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
        QTimer::singleShot(0, [&shown] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                shown = dialog->windowTitle();
                dialog->close();
            }
        });
        main.runMenuCommand(command.name);
        EXPECT_EQ(shown, command.caption);
    }
    // The customer file is not built yet.
    EXPECT_FALSE(main.commandReady("N7"));
    Form_main = nullptr;
    MainFormRef = nullptr;
}

} // namespace
