#include "core/AppGlobals.h"
#include "goods/GoodsClass.h"
#include "goods/GoodsCommands.h"
#include "shell/Main.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// 目录 > 货品分类 runs the class window modally once the goods commands are registered, with
// its text in the status bar meanwhile.
TEST(GoodsCommandsTest, ClassMenuItemRunsTheClassWindowModally)
{
    TestProgramFolder folder;
    rows::goodsClass("01", "服装").add();
    rows::goodsClass("0101", "男装").under("01", 1).add();
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    EXPECT_FALSE(main.commandReady("N18"));
    RegisterGoodsCommands(main);
    EXPECT_TRUE(main.commandReady("N18"));

    QString title;
    QString status;
    int topClasses = -1;
    QTimer::singleShot(0, [&] {
        if (auto *window = qobject_cast<TForm_GoodsClass *>(QApplication::activeModalWidget())) {
            title = window->windowTitle();
            status = main.statusPanelText(2);
            topClasses = window->TreeView1->topLevelItemCount();
            window->close();
        }
    });
    main.runMenuCommand("N18");
    EXPECT_EQ(title, "货品分类目录");
    EXPECT_EQ(status, " 商品分类目录");
    EXPECT_EQ(topClasses, 1);
    EXPECT_EQ(main.statusPanelText(2), " 欢迎使用");
    EXPECT_TRUE(main.findChildren<TForm_GoodsClass *>().isEmpty());
    // Closing brought the child flags up to date.
    EXPECT_EQ(rows::valueOf("zt_GoodsClass", "Code", "01", "bChild").toInt(), 1);
}

} // namespace
