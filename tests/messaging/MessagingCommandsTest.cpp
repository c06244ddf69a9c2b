#include "messaging/MessagingCommands.h"
#include "messaging/Notes.h"
#include "shell/Main.h"
#include "shell/TrayIcon.h"
#include "support/MainWindowScope.h"
#include "support/TestProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// 服务 > 记事本 and the tray menu's 记事本 both run the notepad modally.
TEST(MessagingCommandsTest, NotepadRunsModallyFromTheMenuAndTheTray)
{
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    EXPECT_FALSE(main.commandReady("N140"));
    RegisterMessagingCommands(main);
    EXPECT_TRUE(main.commandReady("N140"));

    QStringList opened;
    const auto closeWhenOpen = [&] {
        QTimer::singleShot(0, [&] {
            if (auto *notes = qobject_cast<TForm_notes *>(QApplication::activeModalWidget())) {
                opened << notes->windowTitle() + '|' + main.statusPanelText(2);
                notes->close();
            }
        });
    };
    closeWhenOpen();
    main.runMenuCommand("N140");
    closeWhenOpen();
    ASSERT_TRUE(main.trayIcon());
    main.trayIcon()->notepadAction->trigger();
    EXPECT_EQ(opened, (QStringList{"记事本| 记事本", "记事本| 记事本"}));
    EXPECT_TRUE(main.findChildren<TForm_notes *>().isEmpty());
}

} // namespace
