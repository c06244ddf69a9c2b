/*
 * Checks the customer ranking from the stored figures to the grid. Customers are written to the
 * main database, a run numbers them by one measure into sta_Customer of the local database, and
 * the result is read back directly or through the window. Every test creates its TestProgramFolder
 * before adding rows or opening windows; as a local declared first, it is also destroyed last,
 * after the windows that use it.
 */
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "shell/Main.h"
#include "statistics/StatisticsCommands.h"
#include "statistics/sta_customerorder.h"
#include "support/BillListDriving.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/RecordGrid.h"

#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace customerrankingtest {

using billlist::column;

// Sets the four measures a ranking can use, so a test controls both whether a customer is ranked
// and where.
void customer(const char *id, const char *name, int times, double amount, double profit,
              double score)
{
    rows::customer(id)
        .name(name)
        .times(times)
        .set("amount", amount)
        .set("Profit", profit)
        .points(score)
        .add();
}

// The look of the column of `field` in the first row.
QColor background(const RecordGrid *grid, const char *field)
{
    const RecordTableModel *model = grid->records();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->columns().at(c).field == field)
            return model->data(model->index(0, c), Qt::BackgroundRole).value<QColor>();
    }
    // An unknown field gives an invalid colour, which equals none of the expected ones, so a
    // renamed column fails the check.
    return {};
}

// Ranking by each measure: only customers with a positive measure, largest first, numbered
// without shared places (equal measures in the order the customers were entered).
TEST(CustomerRankingTest, EachMeasureRanksThePositiveCustomers)
{
    TestProgramFolder folder;
    customer("zero", "零", 0, 0, 0, 0);
    // A customer is listed under every measure as soon as one of the four is positive: "loss" has
    // only its single trade, "pointsOnly" only its points, yet both appear in all four orders.
    // "zero" and "minus" have nothing above 0 and appear in none.
    customer("minus", "负", 0, -5, -3, -1);
    customer("loss", "亏", 1, 0, -20, 0);
    customer("pointsOnly", "分", 0, 0, 0, 30);
    customer("big", "大", 5, 500, 100, 10);
    customer("mid", "中", 2, 200, 0, 10);
    // Null figures must count as not positive, so this customer is missing from every expected
    // order.
    rows::customer("empty").name("空").set("times", QVariant()).set("amount", QVariant()).add();
    const struct
    {
        CustomerRankMeasure measure;
        // Ties follow the order of entry: by Profit, "pointsOnly" and "mid" both have 0 and
        // "pointsOnly" was added first; by Score, "big" and "mid" both have 10 and "big" comes
        // first.
        QStringList order;
    } cases[] = {
        {CustomerRankMeasure::Times, {"big", "mid", "loss", "pointsOnly"}},
        {CustomerRankMeasure::Amount, {"big", "mid", "loss", "pointsOnly"}},
        {CustomerRankMeasure::Profit, {"big", "pointsOnly", "mid", "loss"}},
        {CustomerRankMeasure::Score, {"pointsOnly", "big", "mid", "loss"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(CustomerRankColumn(c.measure).toStdString());
        // The run must come before the read, which returns the rows this run has numbered.
        RunCustomerRanking(c.measure);
        const Db::RowSet ranked = ReadRankedCustomers(c.measure);
        QStringList ids;
        QStringList ranks;
        for (int row = 0; row < ranked.rowCount(); ++row) {
            ids << ranked.value(row, "CustomerID").toString();
            ranks << ranked.value(row, "Rank").toString();
        }
        EXPECT_EQ(ids, c.order);
        EXPECT_EQ(ranks, QStringList({"1", "2", "3", "4"}));
    }
}

// Nothing runs at opening; 确定 ranks by trades; choosing 按积分 ranks again by points and
// moves the lime colour; two runs give the same rows; a title click on 姓名 sorts by name and
// keeps the ranks.
TEST(CustomerRankingTest, WindowRanksAndRanksAgainOnAnotherMeasure)
{
    TestProgramFolder folder;
    customer("a", "C名", 3, 30, 3, 1);
    customer("b", "A名", 1, 10, 1, 9);
    customer("c", "B名", 2, 20, 2, 5);
    // A row left from an earlier ranking: it must not show at opening, and the count of 3 after
    // the runs proves that it was replaced.
    Db::exec(LocalConnStr, "INSERT INTO sta_Customer (CustomerID, Rank) VALUES ('old', 1)");
    auto window = testkit::shownActive(std::make_unique<TForm_sta_customerorder>());
    EXPECT_EQ(window->windowTitle(), "客户排行");
    EXPECT_TRUE(window->DBGrid1->isEmpty());
    EXPECT_TRUE(window->RadioButton1->isChecked());

    window->suiButton1->click();
    EXPECT_EQ(background(window->DBGrid1, "Times"), QColor(0, 255, 0));
    const RecordTableModel *model = window->DBGrid1->records();
    EXPECT_EQ(model->data(model->index(0, 0), Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::red));
    EXPECT_EQ(column(window->DBGrid1, "CustomerID"), QStringList({"a", "c", "b"}));
    EXPECT_EQ(column(window->DBGrid1, "Rank"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(window->panelText(0), "总记录：3条");
    window->suiButton1->click();
    EXPECT_EQ(column(window->DBGrid1, "CustomerID"), QStringList({"a", "c", "b"}));
    EXPECT_EQ(Db::scalar(LocalConnStr, "SELECT count(*) FROM sta_Customer").toInt(), 3);

    // Points are b 9, c 5, a 1, the reverse of the order by trades, so a grid that was not ranked
    // again would fail here.
    window->RadioButton4->click();
    EXPECT_EQ(column(window->DBGrid1, "CustomerID"), QStringList({"b", "c", "a"}));
    EXPECT_EQ(column(window->DBGrid1, "Rank"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(background(window->DBGrid1, "Score"), QColor(0, 255, 0));
    EXPECT_EQ(background(window->DBGrid1, "Times"), QColor(Qt::white));
    EXPECT_EQ(
        Db::scalar(LocalConnStr, "SELECT Rank FROM sta_Customer WHERE CustomerID = 'a'").toInt(),
        3);

    // The button already chosen runs nothing.
    Db::exec(MainConnStr, "UPDATE zt_Customer SET score = 100 WHERE customerID = 'a'");
    // With 100 points, "a" would move to the top if this click ranked again.
    window->RadioButton4->click();
    EXPECT_EQ(column(window->DBGrid1, "CustomerID"), QStringList({"b", "c", "a"}));

    emit window->DBGrid1->horizontalHeader()->sectionClicked(2); // 姓名
    EXPECT_EQ(column(window->DBGrid1, "Name"), QStringList({"A名", "B名", "C名"}));
    // By name the customers stand b, c, a, just as by points, so the ranks they keep read 1, 2, 3
    // again.
    EXPECT_EQ(column(window->DBGrid1, "Rank"), QStringList({"1", "2", "3"}));
}

// Without a customer of any positive measure the grid is empty and counts 0.
TEST(CustomerRankingTest, NoPositiveCustomerGivesAnEmptyGrid)
{
    TestProgramFolder folder;
    customer("zero", "零", 0, 0, 0, 0);
    auto window = testkit::shownActive(std::make_unique<TForm_sta_customerorder>());
    window->suiButton1->click();
    EXPECT_TRUE(window->DBGrid1->isEmpty());
    EXPECT_EQ(window->panelText(0), "总记录：0条");
}

// 客户排行 opens as a tab window.
TEST(CustomerRankingTest, CommandOpensATabWindowOnce)
{
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    RegisterStatisticsCommands(main);
    main.runMenuCommand("N38");
    main.runMenuCommand("N38");
    EXPECT_EQ(main.statusPanelText(2), " 客户排行");
    // Two commands must leave one window; the assertion also stops the test before first() is
    // called on an empty list.
    ASSERT_EQ(main.childWindows().size(), 1);
    EXPECT_EQ(main.childWindows().first()->windowTitle(), "客户排行");
}

} // namespace customerrankingtest
