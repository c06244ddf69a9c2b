#include "shell/Main.h"
#include "stock/StockCommands.h"
#include "support/MainWindowScope.h"
#include "support/TestProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace stockcommandstest {

struct Opened
{
    QString title;
    bool modal = false;
};

// Runs the command and closes the modal window it opens; what that window was.
Opened runAndClose(TForm_main &main, const char *command)
{
    Opened opened;
    QTimer::singleShot(0, [&] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            opened = {dialog->windowTitle(), dialog->isModal()};
            dialog->close();
        }
    });
    main.runMenuCommand(command);
    return opened;
}

// 货品入库 (menu, F10, toolbar, "#HPRK") opens the stock-in window modally once the stock
// commands are registered; before, the shell leaves it disabled.
TEST(StockCommandsTest, StockInCommandOpensTheModalWindow)
{
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    QAction *item = main.findChild<QAction *>("N46");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled());
    RegisterStockCommands(main);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F10));

    const Opened opened = runAndClose(main, "N46");
    EXPECT_EQ(opened.title, "货品入库");
    EXPECT_TRUE(opened.modal);
    EXPECT_EQ(main.statusPanelText(2), "欢迎使用");
}

// 货品出库 and 组装拆卸 open their modal windows once the stock commands are registered.
TEST(StockCommandsTest, StockOutAndAssemblyCommandsOpenTheirModalWindows)
{
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    const struct
    {
        const char *command;
        const char *title;
    } cases[] = {{"N89", "商品出库"}, {"N59", "组装拆卸"}};
    for (const auto &c : cases)
        EXPECT_FALSE(main.findChild<QAction *>(c.command)->isEnabled()) << c.command;
    RegisterStockCommands(main);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(main.findChild<QAction *>(c.command)->isEnabled());
        const Opened opened = runAndClose(main, c.command);
        EXPECT_EQ(opened.title, c.title);
        EXPECT_TRUE(opened.modal);
        EXPECT_EQ(main.statusPanelText(2), "欢迎使用");
    }
}

// 入库单查询 and 出库单查询 (toolbar) open their browsers as child windows, each once, with the
// status text of the command.
TEST(StockCommandsTest, BillBrowsersOpenAsChildWindowsOnce)
{
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    EXPECT_FALSE(main.commandReady(QStringLiteral("N152")));
    RegisterStockCommands(main);
    main.runMenuCommand(QStringLiteral("N152"));
    EXPECT_EQ(main.statusPanelText(2), " 入库单查询");
    main.runMenuCommand(QStringLiteral("N154"));
    main.runMenuCommand(QStringLiteral("N152"));
    QStringList titles;
    for (QWidget *child : main.childWindows())
        titles << child->windowTitle();
    EXPECT_EQ(titles, QStringList({"入库单", "出库单"}));
    EXPECT_EQ(main.activeChild()->windowTitle(), "入库单");
}

// 库存盘点 (menu, toolbar, "#KCPD") and 盘点单查询 open their child windows with a tab; a second
// run brings the open window forward instead of opening another.
TEST(StockCommandsTest, CountCommandsOpenTheirTabs)
{
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    const struct
    {
        const char *command;
        const char *title;
    } cases[] = {{"N87", "库存盘点"}, {"N155", "盘点单查询"}};
    for (const auto &c : cases)
        EXPECT_FALSE(main.commandReady(c.command)) << c.command;
    RegisterStockCommands(main);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(main.findChild<QAction *>(c.command)->isEnabled());
        main.runMenuCommand(c.command);
        QCoreApplication::processEvents();
        ASSERT_NE(main.activeChild(), nullptr);
        EXPECT_EQ(main.activeChild()->windowTitle(), c.title);
        const qsizetype open = main.childWindows().size();
        main.runMenuCommand(c.command);
        EXPECT_EQ(main.childWindows().size(), open);
    }
    EXPECT_EQ(main.childWindows().size(), 2);
}

} // namespace stockcommandstest
