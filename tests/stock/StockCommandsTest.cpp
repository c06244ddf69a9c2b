#include "RegisteredStockCommands.h"

#include "goods/GoodsList.h"
#include "order/review/Contact.h"
#include "platform/http/EmbeddedBrowser.h"
#include "shell/Main.h"
#include "stock/GoodsOOS.h"
#include "stock/ShowGoodsSellList.h"
#include "stock/StockCommands.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/Openers.h"
#include "ui/RecordGrid.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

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

// Registering the stock commands installs the stock windows that other subsystems open; each
// test leaves the openers as it found them (RegisteredStockCommands).
class StockCommandsTest : public ::testing::Test
{
};

// 货品入库 (menu, F10, toolbar, "#HPRK") opens the stock-in window modally once the stock
// commands are registered; before, the shell leaves it disabled.
TEST_F(StockCommandsTest, StockInCommandOpensTheModalWindow)
{
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    QAction *item = main.findChild<QAction *>("N46");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled());
    const RegisteredStockCommands stockCommands(main);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F10));

    const Opened opened = runAndClose(main, "N46");
    EXPECT_EQ(opened.title, "货品入库");
    EXPECT_TRUE(opened.modal);
    EXPECT_EQ(main.statusPanelText(2), "欢迎使用");
}

// 货品出库 and 组装拆卸 open their modal windows once the stock commands are registered.
TEST_F(StockCommandsTest, StockOutAndAssemblyCommandsOpenTheirModalWindows)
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
    const RegisteredStockCommands stockCommands(main);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(main.findChild<QAction *>(c.command)->isEnabled());
        const Opened opened = runAndClose(main, c.command);
        EXPECT_EQ(opened.title, c.title);
        EXPECT_TRUE(opened.modal);
        EXPECT_EQ(main.statusPanelText(2), "欢迎使用");
    }
}

// 入库单查询 and 出库单查询 (toolbar), 入库明细账 and 出库明细账 (navigation "#RKMXZ", "#CKMXZ")
// open their windows as child windows, each once, with the status text of the command.
TEST_F(StockCommandsTest, ListWindowsOpenAsChildWindowsOnce)
{
    const struct
    {
        const char *first;
        const char *second;
        const char *status;
        QStringList titles;
    } cases[] = {
        {"N152", "N154", " 入库单查询", {"入库单", "出库单"}},
        {"N32", "N128", " 入库明细账", {"入库明细账", "出库明细账"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        TestProgramFolder folder;
        testkit::MainWindowScope shell;
        TForm_main &main = shell.window;
        EXPECT_FALSE(main.commandReady(c.first));
        EXPECT_FALSE(main.commandReady(c.second));
        const RegisteredStockCommands stockCommands(main);
        main.runMenuCommand(c.first);
        EXPECT_EQ(main.statusPanelText(2), c.status);
        main.runMenuCommand(c.second);
        main.runMenuCommand(c.first);
        QStringList titles;
        for (QWidget *child : main.childWindows())
            titles << child->windowTitle();
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(main.activeChild()->windowTitle(), c.titles.first());
    }
}

// The stock windows other subsystems wait for, installed with the stock commands.
class StockOpenersTest : public StockCommandsTest
{
protected:
    void SetUp() override
    {
        setEmbeddedBrowserFactory(
            [](QWidget *) -> std::unique_ptr<EmbeddedBrowser> { return nullptr; });
        stockCommands.emplace(shell.window);
    }
    void TearDown() override
    {
        stockCommands.reset();
        setEmbeddedBrowserFactory({});
    }

    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    std::optional<RegisteredStockCommands> stockCommands;
};

// The review window's 无效货品汇总 comes alive and opens the invalid-goods list.
TEST_F(StockOpenersTest, ReviewSummaryOpensTheInvalidGoods)
{
    rows::order("A").stage("确认订单").line(rows::line("X9", 1)).add();
    TForm_contact review;
    review.show();
    QApplication::processEvents();
    EXPECT_TRUE(review.SpeedButton18->isEnabled());
    QString count;
    testkit::whenShown<TForm_GoodsOOS>(
        [&count](TForm_GoodsOOS *list) { count = list->Label1->text(); });
    review.SpeedButton18->click();
    EXPECT_EQ(count, "数量：1");
}

// The goods list's 销售明细 comes alive and opens the sales of the selected goods.
TEST_F(StockOpenersTest, GoodsListSalesOpensTheSalesDetail)
{
    rows::goods("G1").add();
    rows::order("A").stage("交易完成").line(rows::line("G1", 1)).add();
    auto goods = testkit::openSized<TForm_GoodsList>(1200, 700);
    goods->PopupMenu2Popup();
    EXPECT_TRUE(goods->N28->isEnabled());
    QString number;
    int lines = -1;
    testkit::whenShown<TForm_ShowGoodsSellList>([&](TForm_ShowGoodsSellList *sales) {
        number = sales->GoodsNumber;
        lines = sales->DBGrid2->records()->rowCount();
    });
    goods->N28->trigger();
    EXPECT_EQ(number, "G1");
    EXPECT_EQ(lines, 1);
}

// 库存盘点 (menu, toolbar, "#KCPD") and 盘点单查询 open their child windows with a tab; a second
// run brings the open window forward instead of opening another.
TEST_F(StockCommandsTest, CountCommandsOpenTheirTabs)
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
    const RegisteredStockCommands stockCommands(main);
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
