/*
 * Checks the statistics chart windows from two sides: as menu commands run inside a real main
 * window, and as bare windows sized to a small screen. The menu tests show the main window,
 * register the chart commands, run them by menu item name, then read the active child, the child
 * windows that remain and the third status panel. Each test begins with its own program folder,
 * and the expected titles hold only while the program's date lies in March 2012.
 */
#include "ChartTestSupport.h"
#include "shell/Main.h"
#include "statistics/ChartCommands.h"
#include "statistics/StaChart.h"
#include "statistics/StaCustomer.h"
#include "statistics/StaCustomer_contribute.h"
#include "statistics/StaCustomerIncrease.h"
#include "statistics/StaDay.h"
#include "statistics/StaGoods.h"
#include "statistics/StaMonth.h"
#include "statistics/StaOrderLife.h"
#include "statistics/StaSndFee.h"
#include "statistics/StaStock.h"
#include "statistics/Stacustomer_times.h"
#include "statistics/Stastockin.h"
#include "statistics/sta_PostageMonth.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QFrame>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace chartcommandstest {

// The menu items open the chart windows: the analysis windows alone and fresh each time (the
// shop chart already computed), the delivery cost chart once, with its tab.
TEST(ChartCommandsTest, MenuItemsOpenTheChartWindows)
{
    TestProgramFolder folder;
    rows::shop("甲").add();
    // Added before the command runs, because the chart is read straight after opening. The finish
    // time of 2 March falls in the month the title names, so shop 甲 gets the one slice.
    rows::order("M1").shop("甲").stage("交易完成").set("overTime", "2012-03-02").add();
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    main.show();
    RegisterStatisticsChartCommands(main);
    for (const char *name : {"N118", "N92", "N184", "N182", "N183"})
        EXPECT_TRUE(main.commandReady(name)) << name;

    main.runMenuCommand("N118");
    auto *shopChart = qobject_cast<TForm_staChart *>(main.activeChild());
    // The cast gives null both for no active child and for a window of another type; the assertion
    // stops the test before the pointer is used.
    ASSERT_NE(shopChart, nullptr);
    EXPECT_EQ(shopChart->StatMode, "SHOP");
    EXPECT_EQ(shopChart->chartTitle(), "按店铺统计交易次数（3月份）");
    EXPECT_EQ(charttest::sliceLabels(shopChart->Series1), QStringList{"甲"});
    EXPECT_EQ(main.statusPanelText(2), " 店铺情况统计");

    main.runMenuCommand("N92");
    EXPECT_NE(qobject_cast<TForm_staSndFee *>(main.activeChild()), nullptr);
    main.runMenuCommand("N92");
    QApplication::processEvents();
    // The search covers all descendants of the main window, not just the active one, so a second
    // copy left behind the first would make this 2.
    EXPECT_EQ(main.findChildren<TForm_staSndFee *>().size(), 1);

    main.runMenuCommand("N182");
    QApplication::processEvents();
    EXPECT_NE(qobject_cast<TForm_staGoods *>(main.activeChild()), nullptr);
    EXPECT_TRUE(main.findChildren<TForm_staSndFee *>().isEmpty());
    // The shop chart opened first is looked for only here, after two other commands have run.
    EXPECT_TRUE(main.findChildren<TForm_staChart *>().isEmpty());
    main.runMenuCommand("N183");
    QApplication::processEvents();
    EXPECT_NE(qobject_cast<TForm_staStock *>(main.activeChild()), nullptr);
    EXPECT_TRUE(main.findChildren<TForm_staGoods *>().isEmpty());
    main.runMenuCommand("N184");
    QApplication::processEvents();
    EXPECT_NE(qobject_cast<TForm_stastockin *>(main.activeChild()), nullptr);
    EXPECT_EQ(main.statusPanelText(2), " 单品进价分析");
}

// The history and customer charts open alone, each already drawn at its first show.
TEST(ChartCommandsTest, MenuItemsOpenTheHistoryAndCustomerCharts)
{
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    main.show();
    QApplication::processEvents();
    RegisterStatisticsChartCommands(main);
    struct Entry
    {
        const char *name;
        const char *title;
        const char *status;
    };
    // Both end months count, so 2011-3 to 2012-3 spans thirteen months.
    for (const Entry &entry : {Entry{"N97", "2012年3月份日经营历程", " 日经营历程"},
                               Entry{"N176", "月经营历程(2011-3至2012-3)", " 月经营历程"},
                               Entry{"N188", "订单处理周期(2011-3至2012-3)(天)", " 定单处理周期"},
                               Entry{"N251", "邮资月度统计(2011-3至2012-3)", " 邮资月度统计"},
                               Entry{"N114", "月度新增客户情况(2011-3至2012-3)", " 客户增长情况"},
                               Entry{"N17", "客户分布情况（按类别）统计", " 客户分布统计"},
                               Entry{"N186", "客户贡献分析（客户类别-毛利）", " 客户贡献分析"},
                               Entry{"N28", "客户重复购买统计", " 重复购买统计"}}) {
        main.runMenuCommand(entry.name);
        QApplication::processEvents();
        const auto windows = main.findChildren<StatChartWindow *>();
        // Searching by the base class counts chart windows of every kind, so a window left from
        // the previous entry would give 2. Stopping here also keeps first() off an empty list.
        ASSERT_EQ(windows.size(), 1) << entry.name;
        EXPECT_EQ(windows.first()->chartTitle(), QString::fromUtf8(entry.title));
        EXPECT_EQ(main.statusPanelText(2), QString::fromUtf8(entry.status));
    }
    // The last entry, N28, leaves its window open, which ties that command to its type as well as
    // its title.
    EXPECT_EQ(main.findChildren<TForm_Stacustomer_times *>().size(), 1);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

// Every chart window's tool panel, with its texts whole, fits the smallest screen the program
// is made for.
TEST(ChartWindowsTest, ToolPanelsFitTheSmallestScreen)
{
    TestProgramFolder folder;
    // Declared after the folder, so the windows are destroyed while the folder still exists.
    std::vector<std::unique_ptr<StatChartWindow>> windows;
    windows.push_back(std::make_unique<TForm_staChart>());
    windows.push_back(std::make_unique<TForm_staSndFee>());
    windows.push_back(std::make_unique<TForm_stastockin>());
    windows.push_back(std::make_unique<TForm_staGoods>());
    windows.push_back(std::make_unique<TForm_staStock>());
    windows.push_back(std::make_unique<TForm_staDay>());
    windows.push_back(std::make_unique<TForm_staMonth>());
    windows.push_back(std::make_unique<TForm_staOrderLife>());
    windows.push_back(std::make_unique<TForm_sta_PostageMonth>());
    windows.push_back(std::make_unique<TForm_staCustomerIncrease>());
    windows.push_back(std::make_unique<TForm_staCustomer>());
    windows.push_back(std::make_unique<TForm_staCustomer_contribute>());
    for (const auto &window : windows) {
        window->resize(1366, 700);
        window->show();
        QApplication::processEvents();
        // The hint is compared, not the actual width, since resize() states only a wish: a layout
        // needing 1400 pixels fails here whatever size the window got.
        EXPECT_LE(window->minimumSizeHint().width(), 1366) << window->windowTitle().toStdString();
        // A panel squeezed to 1200 pixels when its contents need 1250 would cut texts even in a
        // window that fits.
        EXPECT_GE(window->Panel1->width(), window->Panel1->minimumSizeHint().width())
            << window->windowTitle().toStdString();
    }
}

} // namespace chartcommandstest
