/*
 * Opens the main window, checks that the menu action N95 is visible and bound, and triggers it to
 * see which modal dialog comes up.
 */
#include "MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

TEST(PlugMenuTest, ThePlugInOpensItsDialog)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    const struct
    {
        const char *name;
        bool visible;
        const char *caption;
    } items[] = {
        {"N95", true, "插件管理"},
    };
    for (const auto &item : items) {
        SCOPED_TRACE(item.name);
        auto *action = main.findChild<QAction *>(item.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->isVisible(), item.visible);
        // A hidden action reports itself disabled; its command is bound all the same.
        EXPECT_TRUE(main.commandReady(item.name));
        QString shown;
        // Queued before trigger(), which does not return while a modal dialog is open: the timer
        // fires inside the dialog's own event loop, notes the caption and closes it.
        QTimer::singleShot(0, [&shown] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                shown = dialog->windowTitle();
                dialog->close();
            }
        });
        action->trigger();
        EXPECT_EQ(shown, item.caption);
    }
}
