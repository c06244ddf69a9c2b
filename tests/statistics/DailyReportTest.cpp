#include "ScratchTableTexts.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "shell/Main.h"
#include "statistics/DailyReport.h"
#include "statistics/ScratchLedger.h"
#include "statistics/StatisticsCommands.h"
#include "statistics/sta_TurnOver.h"
#include "support/BillListDriving.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/DropDownComboBox.h"
#include "ui/RecordGrid.h"

#include <QApplication>
#include <QDateEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace dailyreporttest {

using billlist::column;

// sta_Operation as "Date|Trade|Turnover|Profit|Rcv|RcvValue|Snd|PostFee" per row, in the order
// written.
QStringList tableRows()
{
    return scratchtest::tableTexts(OperationLedger());
}

// Each column counts the orders of its own date: registrations not cancelled by TradeTime
// (whatever the time of day), shipments by sndTime with turnover net of refunds and without the
// rate, payments by RcvTime; a quiet day is a row of zeros and the days run from the first to
// the last, both included, then "合计".
TEST(DailyReportTest, EachColumnCountsByItsOwnDate)
{
    TestProgramFolder folder;
    rows::order("R1").stage("确认订单").tradeTime("2012-02-27 15:30:00").add();
    rows::order("R2").stage("交易取消").tradeTime("2012-02-27 10:00:00").add();
    rows::order("R3").stage("确认订单").tradeTime("2012-02-26 23:59:59").add();
    rows::order("S1")
        .stage("交易完成")
        .tradeTime("2012-01-05 08:00:00")
        .shipped()
        .set("sndTime", "2012-02-29")
        .paid()
        .set("RcvTime", "2012-02-28")
        .received(100)
        .refunded(10)
        .set("Rate", 6.5)
        .profit(30)
        .actualPostage(8)
        .add();
    rows::order("S2")
        .stage("收款发货")
        .tradeTime("2012-02-29 09:00:00")
        .shipped()
        .set("sndTime", "2012-02-29")
        .received(50)
        .profit(5)
        .actualPostage(4)
        .add();
    // Dates without their flags count nowhere.
    rows::order("S3")
        .stage("确认订单")
        .tradeTime("2011-12-01 09:00:00")
        .set("sndTime", "2012-02-29")
        .set("RcvTime", "2012-02-29")
        .received(999)
        .add();
    RunDailyReport({QDate(2012, 2, 27), QDate(2012, 3, 1)}, "所有");
    EXPECT_EQ(tableRows(), QStringList({"2012-02-27|1|0|0|0|0|0|0", "2012-02-28|0|0|0|1|100|0|0",
                                        "2012-02-29|1|140|35|0|0|2|12",
                                        "2012-03-01|0|0|0|0|0|0|0", "合计|2|140|35|1|100|2|12"}));

    // One day from and to: one day row and the total.
    RunDailyReport({QDate(2012, 2, 28), QDate(2012, 2, 28)}, "所有");
    EXPECT_EQ(tableRows(),
              QStringList({"2012-02-28|0|0|0|1|100|0|0", "合计|0|0|0|1|100|0|0"}));
}

// A shop leaves the other shops' orders out of every column, its name bound as typed; a name
// that is no shop gives zeros.
TEST(DailyReportTest, ShopLeavesOtherShopsOut)
{
    TestProgramFolder folder;
    const auto order = [](const char *id, const char *shop) {
        rows::order(id)
            .shop(shop)
            .stage("交易完成")
            .tradeTime("2012-03-02 10:00:00")
            .shipped()
            .set("sndTime", "2012-03-02")
            .paid()
            .set("RcvTime", "2012-03-02")
            .received(10)
            .profit(1)
            .actualPostage(2)
            .add();
    };
    order("A", "O'Neil店");
    order("B", "乙店");
    order("C", "乙店");
    const struct
    {
        const char *shop;
        const char *day;
    } cases[] = {
        {"所有", "2012-03-02|3|30|3|3|30|3|6"},
        {"乙店", "2012-03-02|2|20|2|2|20|2|4"},
        {"O'Neil店", "2012-03-02|1|10|1|1|10|1|2"},
        {"丙店' OR '1'='1", "2012-03-02|0|0|0|0|0|0|0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shop);
        RunDailyReport({QDate(2012, 3, 2), QDate(2012, 3, 2)}, QString::fromUtf8(c.shop));
        EXPECT_EQ(tableRows().first(), c.day);
    }
}

// A run replaces sta_Operation in one transaction: a failure leaves the earlier rows whole.
TEST(DailyReportTest, FailedRunLeavesTheEarlierRows)
{
    TestProgramFolder folder;
    RunDailyReport({QDate(2012, 3, 1), QDate(2012, 3, 2)}, "所有");
    const QStringList before = tableRows();
    ASSERT_EQ(before.size(), 3);
    Db::exec(LocalConnStr, "CREATE TRIGGER refuse BEFORE INSERT ON sta_Operation "
                           "WHEN NEW.\"Date\" = '2012-03-05' BEGIN SELECT RAISE(ABORT, 'x'); END");
    EXPECT_THROW(RunDailyReport({QDate(2012, 3, 4), QDate(2012, 3, 6)}, "所有"), Db::SqlError);
    EXPECT_EQ(tableRows(), before);
    Db::exec(LocalConnStr, "DROP TRIGGER refuse");
}

// The window: opened by 销售日报表 as a tab; it empties the table, offers "所有" and the shops;
// a last day before the first is refused, even by one day; a run shows the days and "合计"
// last.
TEST(DailyReportTest, WindowChecksTheLastDayAndShowsTheDays)
{
    TestProgramFolder folder;
    rows::shop("甲店").add();
    Db::exec(LocalConnStr, "INSERT INTO sta_Operation (\"Date\") VALUES ('旧')");
    {
        testkit::MainWindowScope shell;
        RegisterStatisticsCommands(shell.window);
        shell.window.runMenuCommand("N39");
        EXPECT_EQ(shell.window.statusPanelText(2), " 销售日报表");
        ASSERT_NE(shell.window.activeChild(), nullptr);
        EXPECT_EQ(shell.window.activeChild()->windowTitle(), "业务分日统计");
    }
    auto window = testkit::shownActive(std::make_unique<TForm_sta_TurnOver>());
    EXPECT_TRUE(tableRows().isEmpty());
    EXPECT_EQ(window->suiComboBox1->items(), QStringList({"所有", "甲店"}));
    EXPECT_EQ(window->suiComboBox1->currentText(), "所有");

    window->DateTimePicker1->setDate(QDate(2012, 3, 10));
    window->DateTimePicker2->setDate(QDate(2012, 3, 9));
    window->SpeedButton1->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"时间不正确！"}));
    EXPECT_EQ(QApplication::focusWidget(), window->DateTimePicker1);
    EXPECT_TRUE(tableRows().isEmpty());

    window->DateTimePicker1->setDate(QDate(2012, 2, 28));
    window->SpeedButton1->click();
    EXPECT_EQ(folder.dialogs().texts().size(), 1);
    EXPECT_EQ(column(window->DBGrid1, "Date"),
              QStringList({"2012-02-28", "2012-02-29", "2012-03-01", "2012-03-02", "2012-03-03",
                           "2012-03-04", "2012-03-05", "2012-03-06", "2012-03-07", "2012-03-08",
                           "2012-03-09", "合计"}));
    EXPECT_EQ(window->panelText(0), "总记录：12条");
}

} // namespace dailyreporttest
