#include "ScratchTableTexts.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "shell/Main.h"
#include "statistics/DailyReport.h"
#include "statistics/ShopPerformance.h"
#include "statistics/StatisticsCommands.h"
#include "statistics/StatisticsLedgerDialog.h"
#include "statistics/sta_OrderPrice.h"
#include "statistics/sta_Shop.h"
#include "support/BillListDriving.h"
#include "support/MainWindowScope.h"
#include "support/QueryPlan.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/RecordGrid.h"

#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QStatusBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace shopperformancetest {

using billlist::column;

const LedgerPeriod March{QDate(2012, 3, 1), QDate(2012, 3, 19)};

// sta_Shop as "Name|Order|Turnover|Profit" per row, in the order written.
QStringList shopRows()
{
    return scratchtest::tableTexts(ShopPerformanceLedger());
}

// An order of `shop` shipped on `shipped`, with what was received, refunded and earned.
rows::Order shippedOrder(const QString &id, const QString &shop, const QString &shipped,
                         double received, double refunded, double profit)
{
    return rows::order(id)
        .stage("交易完成")
        .shop(shop)
        .shipped()
        .set("sndTime", shipped)
        .received(received)
        .refunded(refunded)
        .profit(profit);
}

// The orders shipped from the first day through the last count for their shop, whatever their
// stage and without the rate; a full refund leaves turnover 0 and the profit; an order naming
// no shop counts nowhere; a shop without shipments shows zeros; then the total row.
TEST(ShopPerformanceTest, CountsTheOrdersShippedInThePeriodPerShop)
{
    TestProgramFolder folder;
    rows::shop("甲店").add();
    rows::shop("O'Neil店").add();
    rows::shop("空店").add();
    shippedOrder("S1", "甲店", "2012-03-01", 100, 10, 20).stage("收款发货").add();
    shippedOrder("S2", "甲店", "2012-03-19", 50, 50, 7).add();
    shippedOrder("S3", "甲店", "2012-03-20", 1000, 0, 1000).add();
    shippedOrder("S4", "甲店", "2012-03-10", 1000, 0, 1000).shipped(false).add();
    shippedOrder("S5", "O'Neil店", "2012-03-05", 30, 0, 3).set("Rate", 2).add();
    shippedOrder("S6", "旧店名", "2012-03-05", 1000, 0, 1000).add();
    shippedOrder("S7", "甲店", "2012-03-06", 5, 0, 1).stage("交易取消").add();

    const struct
    {
        LedgerPeriod period;
        QStringList rows;
    } cases[] = {
        {March, {"甲店|3|95|28", "O'Neil店|1|30|3", "空店|0|0|0", "合计：|4|125|31"}},
        {{QDate(2012, 3, 19), QDate(2012, 3, 19)},
         {"甲店|1|0|7", "O'Neil店|0|0|0", "空店|0|0|0", "合计：|1|0|7"}},
        {{QDate(2012, 3, 20), QDate(2012, 3, 19)},
         {"甲店|0|0|0", "O'Neil店|0|0|0", "空店|0|0|0", "合计：|0|0|0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.period.startText().toStdString());
        RunShopPerformance(c.period);
        EXPECT_EQ(shopRows(), c.rows);
    }
}

// A shop's orders are found as the shop column compares names (ASCII letters in either case,
// other letters as they are) in the order totals kept per date and day, read by the date's
// range of days, not from the orders; so does a report that tests the shop beside the date.
TEST(ShopPerformanceTest, ShopNamesMatchAsTheColumnComparesInTheKeptTotals)
{
    TestProgramFolder folder;
    rows::shop("O'Neil店").add();
    rows::shop("Äpfel").add();
    shippedOrder("S1", "o'neil店", "2012-03-05", 30, 0, 3).add();
    shippedOrder("S2", "O'NEIL店", "2012-03-06", 20, 0, 2).add();
    shippedOrder("S3", "äpfel", "2012-03-06", 1000, 0, 1000).add();
    RunShopPerformance(March);
    EXPECT_EQ(shopRows(), QStringList({"O'Neil店|2|50|5", "Äpfel|0|0|0", "合计：|2|50|5"}));

    for (const BoundSql &statement :
         {ShopPerformanceStatement(March), OrderPriceStatement(March),
          DailyReportStatement(March, QStringLiteral("O'Neil店"))}) {
        const QString plan = QueryPlan(MainConnStr, statement);
        EXPECT_TRUE(plan.contains("SEARCH k USING PRIMARY KEY (Basis=? AND Day>? AND Day<?)"))
            << plan.toStdString();
        EXPECT_FALSE(plan.contains("zt_Trade ")) << plan.toStdString();
    }
}

// The average order value counts the orders not cancelled registered from the first day to the
// last day whole, whatever their stage, with the rate; the average is the turnover per order,
// 0 without orders, and the total row divides the sums.
TEST(ShopPerformanceTest, AverageOrderValueCountsRegisteredOrdersNotCancelled)
{
    TestProgramFolder folder;
    rows::shop("甲店").add();
    rows::shop("乙店").add();
    rows::shop("空店").add();
    const auto registered = [](const char *id, const char *shop, const char *time,
                               double received, const char *stage = "交易完成") {
        return rows::order(id).shop(shop).tradeTime(time).stage(stage).received(received);
    };
    registered("A1", "甲店", "2012-03-01 10:00:00", 100).add();
    registered("A2", "甲店", "2012-03-19 18:00:00", 60).refunded(10).add();
    registered("A3", "甲店", "2012-03-10 09:00:00", 999, "交易取消").add();
    registered("A4", "甲店", "2012-03-20 00:00:00", 999).add();
    registered("A5", "甲店", "2012-02-29 23:59:59", 999).add();
    registered("B1", "乙店", "2012-03-05 12:00:00", 10, "确认订单").set("Rate", 1.5).add();
    registered("X1", "旧店名", "2012-03-05 12:00:00", 999).add();

    RunOrderPrice(March);
    EXPECT_EQ(shopRows(), QStringList({"甲店|2|150|75", "乙店|1|15|15", "空店|0|0|0",
                                       "合计：|3|165|55"}));
    RunOrderPrice({QDate(2012, 1, 1), QDate(2012, 1, 31)});
    EXPECT_EQ(shopRows(), QStringList({"甲店|0|0|0", "乙店|0|0|0", "空店|0|0|0",
                                       "合计：|0|0|0"}));
    // An average is stored as a currency amount.
    registered("B2", "乙店", "2012-03-06 12:00:00", 0).add();
    registered("B3", "乙店", "2012-03-06 12:00:00", 0).add();
    RunOrderPrice(March);
    EXPECT_EQ(shopRows().at(1), "乙店|3|15|5");
    EXPECT_EQ(shopRows().at(3), "合计：|5|165|33");
    registered("B4", "乙店", "2012-03-06 12:00:00", 0).add();
    RunOrderPrice(March);
    EXPECT_EQ(shopRows().at(1), "乙店|4|15|3.75");
    EXPECT_EQ(shopRows().at(3), "合计：|6|165|27.5");
    registered("B5", "乙店", "2012-03-06 12:00:00", 0).add();
    RunOrderPrice(March);
    EXPECT_EQ(shopRows().at(3), "合计：|7|165|23.5714");
}

// 店铺业绩 opens as a tab window once; the hidden 退换单 stays hidden after a run; a title
// click on 营业额 sorts the total row among the shops.
TEST(ShopPerformanceTest, ShopPerformanceWindowSortsTheTotalRowAmongTheShops)
{
    TestProgramFolder folder;
    rows::shop("甲店").add();
    rows::shop("乙店").add();
    shippedOrder("S1", "甲店", "2012-03-02", 300, 0, 1).add();
    shippedOrder("S2", "乙店", "2012-03-02", 500, 0, 1).add();
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    RegisterStatisticsCommands(main);
    main.show();
    main.runMenuCommand("N127");
    main.runMenuCommand("N127");
    EXPECT_EQ(main.statusPanelText(2), " 店铺业绩");
    auto *window = qobject_cast<TForm_sta_Shop *>(main.activeChild());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(main.findChildren<TForm_sta_Shop *>().size(), 1);
    EXPECT_EQ(window->windowTitle(), "店铺业绩统计");

    window->SpeedButton1->click();
    EXPECT_EQ(column(window->DBGrid1, "Name"), QStringList({"甲店", "乙店", "合计："}));
    EXPECT_EQ(window->panelText(0), "总记录：3条");
    EXPECT_TRUE(window->DBGrid1->isColumnHidden(4));
    QHeaderView *titles = window->DBGrid1->horizontalHeader();
    emit titles->sectionClicked(1);
    emit titles->sectionClicked(1);
    EXPECT_EQ(column(window->DBGrid1, "Name"), QStringList({"合计：", "乙店", "甲店"}));
}

// 客单价分析 closes the other windows and runs modally: empty at opening with its fixed note
// and no counters; the last day itself is compared with the first; a run lists the shops and
// the total row; 导出 of an empty grid ends after its question.
TEST(ShopPerformanceTest, OrderPriceWindowRunsModallyWithItsNote)
{
    TestProgramFolder folder;
    rows::shop("甲店").add();
    rows::order("A1")
        .stage("确认订单")
        .shop("甲店")
        .tradeTime("2012-03-19 18:00:00")
        .received(40)
        .add();
    Db::exec(LocalConnStr, "INSERT INTO sta_Shop (Name) VALUES ('旧')");
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    RegisterStatisticsCommands(main);
    main.show();
    main.runMenuCommand("N127");

    QStringList seen;
    testkit::whenShown<StatisticsLedgerDialog>([&](StatisticsLedgerDialog *dialog) {
        auto *window = qobject_cast<TForm_sta_OrderPrice *>(dialog->ledger());
        ASSERT_NE(window, nullptr);
        seen << dialog->windowTitle()
             << QString::number(main.findChildren<TForm_sta_Shop *>().size())
             << window->panelText(0) << window->panelText(1)
             << QString::number(shopRows().size());
        folder.dialogs().answer(UserDialogs::Answer::Ok);
        window->SpeedButton5->click();
        window->DateTimePicker1->setDate(QDate(2012, 3, 20));
        window->SpeedButton1->click();
        seen << folder.dialogs().texts();
        window->DateTimePicker1->setDate(QDate(2012, 3, 19));
        window->SpeedButton1->click();
        seen << column(window->DBGrid2, "Order").join(u',')
             << column(window->DBGrid2, "Profit").join(u',');
    });
    main.runMenuCommand("N229");
    EXPECT_EQ(seen, QStringList({"客单价分析", "0",
                                 "以已完成订单为统计对象，以订单成交日期为统计时间点", "", "0",
                                 "导出需要一些时间，确定导出当前数据吗？", "时间不正确！", "1,1",
                                 "40,40"}));
}

} // namespace shopperformancetest
