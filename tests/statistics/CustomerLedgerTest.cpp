#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "shell/Main.h"
#include "statistics/CustomerLedgers.h"
#include "statistics/StatisticsCommands.h"
#include "statistics/sta_customer_Score.h"
#include "statistics/sta_customer_predeposit.h"
#include "statistics/sta_customerLose.h"
#include "statistics/sta_customerorder.h"
#include "support/BillListDriving.h"
#include "support/MainWindowScope.h"
#include "support/QueryPlan.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/RecordGrid.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

#include <gtest/gtest.h>

namespace customerledgertest {

using billlist::column;

void deposit(const char *customer, const char *date, double value, const char *remark)
{
    Db::insertRow(MainConnStr, "zt_preDeposit",
                  {{"Customer", customer},
                   {"Date", date},
                   {"Type", "存"},
                   {"Value", value},
                   {"Remaining", value},
                   {"remark", remark}});
}

void points(const char *customer, const char *date, double score, const char *remark)
{
    Db::insertRow(MainConnStr, "zt_CustomerScore",
                  {{"Customer", customer}, {"Date", date}, {"Score", score}, {"Remark", remark}});
}

template <typename Window> std::unique_ptr<Window> open()
{
    return testkit::shownActive(std::make_unique<Window>());
}

// Both reports list the ledger rows whose own date lies in the period, the last day whole,
// newest entry first whatever their dates, with the customer's nickname and name; rows of a
// customer who is gone are left out, and a period without movements counts 0.
TEST(CustomerLedgerTest, RowsOfThePeriodNewestEntryFirst)
{
    TestProgramFolder folder;
    rows::customer("amy").name("艾米").add();
    rows::customer("bob").name("鲍勃").add();
    deposit("amy", "2012-03-10 00:00:00", 100, "first");
    deposit("bob", "2012-03-10 23:59:59", 50, "late in the day");
    deposit("amy", "2012-03-11 08:00:00", 20, "next day");
    deposit("gone", "2012-03-10 12:00:00", 70, "deleted customer");
    deposit("bob", "2012-03-09 12:00:00", 5, "entered late, earlier date");
    points("amy", "2012-03-10 09:30:00", 12, "order");
    points("gone", "2012-03-10 09:30:00", 3, "deleted customer");
    points("bob", "2012-03-10 10:00:00", -4, "spent");

    auto deposits = open<TForm_sta_customer_predeposit>();
    EXPECT_EQ(deposits->windowTitle(), "预存款进出报表");
    EXPECT_TRUE(deposits->DBGrid1->isEmpty());
    const struct
    {
        QDate from;
        QDate to;
        QStringList remarks;
    } cases[] = {
        {{2012, 3, 10}, {2012, 3, 10}, {"late in the day", "first"}},
        {{2012, 3, 9},
         {2012, 3, 11},
         {"entered late, earlier date", "next day", "late in the day", "first"}},
        {{2012, 3, 12}, {2012, 3, 19}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from.toString().toStdString());
        deposits->DateTimePicker1->setDate(c.from);
        deposits->DateTimePicker2->setDate(c.to);
        deposits->SpeedButton1->click();
        EXPECT_EQ(column(deposits->DBGrid1, "Remark"), c.remarks);
        EXPECT_EQ(deposits->panelText(0), QStringLiteral("总记录：%1条").arg(c.remarks.size()));
    }
    deposits->DateTimePicker1->setDate({2012, 3, 10});
    deposits->DateTimePicker2->setDate({2012, 3, 10});
    deposits->SpeedButton1->click();
    EXPECT_EQ(column(deposits->DBGrid1, "customerID"), QStringList({"bob", "amy"}));
    EXPECT_EQ(column(deposits->DBGrid1, "Name"), QStringList({"鲍勃", "艾米"}));
    EXPECT_EQ(column(deposits->DBGrid1, "Type"), QStringList({"存", "存"}));

    auto scores = open<TForm_sta_customer_Score>();
    EXPECT_EQ(scores->windowTitle(), "积分增减报表");
    EXPECT_EQ(scores->Label1, nullptr);
    scores->DateTimePicker1->setDate({2012, 3, 10});
    scores->DateTimePicker2->setDate({2012, 3, 10});
    scores->SpeedButton1->click();
    EXPECT_EQ(column(scores->DBGrid1, "customerID"), QStringList({"bob", "amy"}));
    EXPECT_EQ(column(scores->DBGrid1, "Score"), QStringList({"-4", "12"}));
    EXPECT_EQ(scores->panelText(0), "总记录：2条");
}

// Every name shows whole in 姓名, Chinese of two, three and four characters or mixed, also
// below the hundreds of entries of two-character names the list opens with.
TEST(CustomerLedgerTest, NamesShowWhole)
{
    TestProgramFolder folder;
    const QStringList names = {"李四", "张三丰", "欧阳娜娜", "Anna李"};
    for (const QString &name : names) {
        rows::customer(name).name(name).add();
        points(qPrintable(name), "2012-03-10 09:00:00", 5, "order");
    }
    rows::customer("many").name("王五").add();
    Db::exec(MainConnStr,
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
             "INSERT INTO zt_CustomerScore (Customer, \"Date\", Score, Remark) "
             "SELECT 'many', '2012-03-11 09:00:00', 1, 'order' FROM n");
    auto window = open<TForm_sta_customer_Score>();
    window->resize(900, 520);
    window->SpeedButton1->click();
    RecordGrid *grid = window->DBGrid1;
    const int nameColumn = 2;
    ASSERT_EQ(grid->records()->columns().at(nameColumn).field, "Name");
    // A cell draws its text between two margins, and its right edge is the grid's line.
    const int margins =
        2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    const QStringList shown = column(grid, "Name");
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_GE(shown.indexOf(name), 400);
        EXPECT_LE(grid->fontMetrics().horizontalAdvance(name) + margins,
                  grid->columnWidth(nameColumn) - 1);
    }
}

// Both ledgers read their entries from the index that holds the shown columns, each month's
// in customer order, so each entry finds its customer beside the one before, and SQLite sorts
// nothing (the rows are put newest first afterwards); the test above checks that order.
TEST(CustomerLedgerTest, EntriesAreReadInCustomerOrderWithoutASort)
{
    TestProgramFolder folder;
    const LedgerPeriod period{{2012, 3, 1}, {2012, 3, 19}};
    const struct
    {
        CustomerLedgerKind kind;
        const char *index;
    } cases[] = {
        {CustomerLedgerKind::Score, "COVERING INDEX zt_CustomerScore_Month_rows"},
        {CustomerLedgerKind::PreDeposit, "COVERING INDEX zt_preDeposit_Month_rows"},
    };
    for (const auto &c : cases) {
        const QString plan = QueryPlan(MainConnStr, CustomerLedgerStatement(c.kind, period));
        EXPECT_TRUE(plan.contains(QLatin1String(c.index))) << plan.toStdString();
        EXPECT_TRUE(plan.contains("SEARCH c USING COVERING INDEX")) << plan.toStdString();
        EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
    }
}

// The period opens as this month up to today; a reversed one is refused and keeps the rows.
TEST(CustomerLedgerTest, DefaultPeriodAndReversedPeriod)
{
    TestProgramFolder folder;
    rows::customer("amy").add();
    points("amy", "2012-03-05 10:00:00", 1, "kept");
    auto window = open<TForm_sta_customer_Score>();
    EXPECT_EQ(window->DateTimePicker1->date(), QDate(2012, 3, 1));
    EXPECT_EQ(window->DateTimePicker2->date(), QDate(2012, 3, 19));
    window->SpeedButton1->click();
    EXPECT_EQ(column(window->DBGrid1, "Remark"), QStringList({"kept"}));
    window->DateTimePicker1->setDate({2012, 3, 10});
    window->DateTimePicker2->setDate({2012, 3, 8});
    window->SpeedButton1->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"时间不正确！"}));
    EXPECT_EQ(column(window->DBGrid1, "Remark"), QStringList({"kept"}));
}

// The balance total is taken when the window opens, in the general number form, and only then:
// a run leaves it, a new opening takes it again.
TEST(CustomerLedgerTest, BalanceTotalAtOpening)
{
    const struct
    {
        QList<QVariant> balances;
        const char *label;
    } cases[] = {
        {{}, "预存余额合计：元"},
        {{QVariant(), QVariant()}, "预存余额合计：元"},
        {{0.0, 0.0}, "预存余额合计：0元"},
        {{100.0, 20.5}, "预存余额合计：120.5元"},
        {{1234567.25, QVariant()}, "预存余额合计：1234567.25元"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        TestProgramFolder folder;
        int n = 0;
        for (const QVariant &balance : c.balances)
            rows::customer(QStringLiteral("c%1").arg(++n)).set("preDeposit", balance).add();
        auto window = open<TForm_sta_customer_predeposit>();
        EXPECT_EQ(window->Label1->text(), c.label);
    }

    TestProgramFolder folder;
    rows::customer("amy").preDeposit(10).add();
    auto first = open<TForm_sta_customer_predeposit>();
    EXPECT_EQ(first->Label1->text(), "预存余额合计：10元");
    Db::exec(MainConnStr, "UPDATE zt_Customer SET preDeposit = 35");
    first->SpeedButton1->click();
    EXPECT_EQ(first->Label1->text(), "预存余额合计：10元");
    first.reset();
    auto second = open<TForm_sta_customer_predeposit>();
    EXPECT_EQ(second->Label1->text(), "预存余额合计：35元");
}

// 积分增减报表 and 预存款进出报表 open as tab windows, each once.
TEST(CustomerLedgerTest, CommandsOpenTabWindowsOnce)
{
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    RegisterStatisticsCommands(main);
    main.runMenuCommand("N242");
    EXPECT_EQ(main.statusPanelText(2), " 积分增减报表");
    main.runMenuCommand("N250");
    main.runMenuCommand("N242");
    QStringList titles;
    for (QWidget *child : main.childWindows())
        titles << child->windowTitle();
    EXPECT_EQ(titles, QStringList({"积分增减报表", "预存款进出报表"}));
    EXPECT_EQ(main.activeChild()->windowTitle(), "积分增减报表");
}

// The customer reports' top rows, with their texts whole, fit the smallest screen the program
// is made for.
TEST(CustomerLedgerTest, CustomerReportsFitTheSmallestScreen)
{
    TestProgramFolder folder;
    std::vector<std::unique_ptr<LedgerFrame>> windows;
    windows.push_back(std::make_unique<TForm_sta_customer_predeposit>());
    windows.push_back(std::make_unique<TForm_sta_customer_Score>());
    windows.push_back(std::make_unique<TForm_sta_customerorder>());
    windows.push_back(std::make_unique<TForm_sta_customerLose>());
    for (const auto &window : windows) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        window->resize(1366, 700);
        window->show();
        QApplication::processEvents();
        EXPECT_LE(window->minimumSizeHint().width(), 1366);
        const auto *panel = window->findChild<QWidget *>("Panel1");
        ASSERT_NE(panel, nullptr);
        EXPECT_GE(panel->width(), panel->minimumSizeHint().width());
    }
}

} // namespace customerledgertest
