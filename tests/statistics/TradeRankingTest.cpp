/*
 * Checks how finished orders are ranked by postage, trade value or profit, first through the query
 * ListRankedOrders and then through the window that shows its rows. Each test makes its own
 * TestProgramFolder before it stores an order or opens a window, and the window then opens with
 * 2012-03-19 as today. The same stored orders feed the query test and the window tests, so the
 * sequences of A, B and C recur in both. The last test goes through the main window's menu
 * commands instead and compares window titles and status texts.
 */
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "shell/Main.h"
#include "statistics/StatisticsCommands.h"
#include "statistics/TradeRanking.h"
#include "statistics/sta_TradeOrder.h"
#include "support/BillListDriving.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/Openers.h"
#include "ui/RecordGrid.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace traderankingtest {

using billlist::column;

// Builds an order without storing it: the caller ends the chain with add() and may replace a field
// before that, as addOrders does with the stage of F, G and H. The number is the id plus a suffix,
// so B号 in a list is the order with id B.
rows::Order finished(const char *id, const char *day, double value, double postage, double profit)
{
    return rows::order(id)
        .number(QString::fromLatin1(id) + "号")
        .stage("交易完成")
        .set("overTime", day)
        .tradeValue(value)
        .actualPostage(postage)
        .profit(profit);
}

// A, B and C are the ones that count for 1 to 19 March, and their figures rank them differently by
// each measure. D and E finished one day outside either end; F, G and H lie inside but stand at
// another stage. These five carry 99 in each figure, more than A, B or C have, so one let in by
// mistake would head the ranking.
void addOrders()
{
    finished("A", "2012-03-01", 10, 5, 30).add();
    finished("B", "2012-03-19", 30, 8, 10).add();
    finished("C", "2012-03-10", 20, 5, 20).add();
    finished("D", "2012-03-20", 99, 99, 99).add();
    finished("E", "2012-02-29", 99, 99, 99).add();
    finished("F", "2012-03-05", 99, 99, 99).stage("交易取消").add();
    finished("G", "2012-03-05", 99, 99, 99).stage("收款发货").add();
    finished("H", "2012-03-05", 99, 99, 99).stage("确认订单").add();
}

// Keeps the row order of the result, so comparing the list checks the sorting as well as the
// selection.
QStringList ids(const Db::RowSet &rows)
{
    QStringList found;
    for (int row = 0; row < rows.rowCount(); ++row)
        found << rows.value(row, "ID").toString();
    return found;
}

// Finished orders only, from the first day up to the last day whole, largest first by the
// measure, equal ones in the order entered.
TEST(TradeRankingTest, ListsTheOrdersFinishedInThePeriodLargestFirst)
{
    TestProgramFolder folder;
    addOrders();
    // A finished on the first of these days and B on the last, so both ends are tested.
    const LedgerPeriod march{{2012, 3, 1}, {2012, 3, 19}};
    // Postage puts B first with 8, then A and C, tied at 5, as they were entered. Trade value runs
    // 30, 20, 10 and profit runs 30, 20, 10 over other orders.
    const struct
    {
        TradeRankingMeasure measure;
        QStringList ids;
    } cases[] = {
        {TradeRankingMeasure::Postage, {"B", "A", "C"}},
        {TradeRankingMeasure::TradeValue, {"B", "C", "A"}},
        {TradeRankingMeasure::Profit, {"A", "C", "B"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(TradeRankingField(c.measure).toStdString());
        EXPECT_EQ(ids(ListRankedOrders(march, c.measure)), c.ids);
    }
    const Db::RowSet rows = ListRankedOrders(march, TradeRankingMeasure::Postage);
    EXPECT_EQ(rows.columnNames(),
              QStringList({"TradeNO", "TradeValue", "PostFee2", "Profit", "RecID", "ID"}));
    // A period whose two ends are the same day still covers that day, so D is found here.
    EXPECT_EQ(ids(ListRankedOrders({{2012, 3, 20}, {2012, 3, 20}}, TradeRankingMeasure::Profit)),
              QStringList({"D"}));
    EXPECT_TRUE(
        ListRankedOrders({{2012, 3, 21}, {2012, 3, 25}}, TradeRankingMeasure::Profit).isEmpty());
}

// The caller owns the window. Tests declare it after the TestProgramFolder, so it is destroyed
// before the folder is.
std::unique_ptr<TForm_sta_TradeOrder> open()
{
    return testkit::shownActive(std::make_unique<TForm_sta_TradeOrder>());
}

// Reads the highlight from the grid's column definitions, not from painted cells. Qt::green is
// full green (0, 255, 0), the shade known as lime. Returning a list rather than one name also
// shows a former column that stayed coloured.
QStringList limeFields(const RecordGrid *grid)
{
    QStringList fields;
    for (const RecordColumn &c : grid->records()->columns())
        if (c.background == QColor(Qt::green))
            fields << c.field;
    return fields;
}

// Opening: this month to today, 按发生邮资 with its column lime, nothing listed. A button that
// becomes the chosen one lists again in its order and turns only its column lime; the chosen
// one clicked again does nothing.
TEST(TradeRankingTest, WindowReordersByTheChosenMeasure)
{
    TestProgramFolder folder;
    addOrders();
    auto window = open();
    EXPECT_EQ(window->windowTitle(), "业务排行");
    EXPECT_EQ(window->DateTimePicker1->date(), QDate(2012, 3, 1));
    EXPECT_EQ(window->DateTimePicker2->date(), QDate(2012, 3, 19));
    EXPECT_TRUE(window->RadioButton1->isChecked());
    EXPECT_EQ(limeFields(window->DBGrid1), QStringList({"PostFee2"}));
    // The orders are already stored at this point, so the grid is not empty for want of data.
    EXPECT_TRUE(window->DBGrid1->isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), window->suiButton1);

    // Return in the last date starts the listing, with the measure that was chosen at opening.
    QTest::keyClick(window->DateTimePicker2, Qt::Key_Return);
    EXPECT_EQ(column(window->DBGrid1, "TradeNO"), QStringList({"B号", "A号", "C号"}));
    EXPECT_EQ(window->panelText(0), "总记录：3条");

    QTest::mouseClick(window->RadioButton2, Qt::LeftButton);
    EXPECT_EQ(column(window->DBGrid1, "TradeNO"), QStringList({"B号", "C号", "A号"}));
    EXPECT_EQ(limeFields(window->DBGrid1), QStringList({"TradeValue"}));

    finished("I", "2012-03-19", 1000, 0, 0).add();
    QTest::mouseClick(window->RadioButton2, Qt::LeftButton);
    EXPECT_EQ(column(window->DBGrid1, "TradeNO"), QStringList({"B号", "C号", "A号"}));
    QTest::mouseClick(window->RadioButton3, Qt::LeftButton);
    EXPECT_EQ(column(window->DBGrid1, "TradeNO"), QStringList({"A号", "C号", "B号", "I号"}));
    EXPECT_EQ(limeFields(window->DBGrid1), QStringList({"Profit"}));
}

// The last day itself is checked: one day before the first is refused and leaves the list;
// the same day is allowed. A period with nothing finished shows an empty list.
TEST(TradeRankingTest, WindowRefusesALastDayBeforeTheFirst)
{
    TestProgramFolder folder;
    addOrders();
    auto window = open();
    // Fills the list first, so that the refused search has three rows to leave untouched.
    window->suiButton1->click();
    window->DateTimePicker1->setDate(QDate(2012, 3, 10));
    window->DateTimePicker2->setDate(QDate(2012, 3, 9));
    window->suiButton1->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"时间不正确！"}));
    EXPECT_EQ(QApplication::focusWidget(), window->DateTimePicker1);
    EXPECT_EQ(window->panelText(0), "总记录：3条");

    window->DateTimePicker2->setDate(QDate(2012, 3, 10));
    window->suiButton1->click();
    EXPECT_EQ(column(window->DBGrid1, "TradeNO"), QStringList({"C号"}));
    window->DateTimePicker1->setDate(QDate(2012, 4, 1));
    window->DateTimePicker2->setDate(QDate(2012, 4, 30));
    window->suiButton1->click();
    EXPECT_TRUE(window->DBGrid1->isEmpty());
    EXPECT_EQ(window->panelText(0), "总记录：0条");
    // Still the one message of the refused search: neither the single day nor the empty April adds
    // another.
    EXPECT_EQ(folder.dialogs().texts().size(), 1);
}

// A double click opens the row's order, editable; on an empty list it opens nothing. The list
// stays as it was.
TEST(TradeRankingTest, DoubleClickOpensTheOrder)
{
    TestProgramFolder folder;
    // Takes the place of the order window: each request to open one is noted here.
    QList<Openers::TradeDetailRequest> requests;
    Openers::tradeDetail().install(
        [&](QWidget *, const Openers::TradeDetailRequest &request) { requests << request; });
    auto window = open();
    // An item view takes its mouse events on the viewport, so the click is sent there. With an
    // empty list there is no such cell and the click meets no row.
    const auto doubleClick = [&](int row) {
        const QRect cell = window->DBGrid1->visualRect(window->DBGrid1->model()->index(row, 0));
        QTest::mouseDClick(window->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    };
    window->suiButton1->click();
    doubleClick(0);
    EXPECT_TRUE(requests.isEmpty());

    addOrders();
    window->suiButton1->click();
    // Row 1 is the second of B, A, C, the ranking by postage. The request carries the order's ID,
    // not the number the grid shows.
    doubleClick(1);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().tradeId, "A");
    EXPECT_FALSE(requests.first().viewOnly);
    EXPECT_EQ(requests.first().saveButton.state, Openers::DetailButton::State::AsBuilt);
    EXPECT_EQ(column(window->DBGrid1, "TradeNO"), QStringList({"B号", "A号", "C号"}));
    Openers::tradeDetail().uninstall();
}

// The five windows of these commands open as the menu says: the order ranking after the other
// child windows are closed, the others modally with their status texts.
TEST(TradeRankingTest, CommandsOpenTheirWindows)
{
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    RegisterStatisticsCommands(main);
    // Runs first so that N26 finds another child window to close.
    main.runMenuCommand("N214");
    main.runMenuCommand("N26");
    EXPECT_EQ(main.statusPanelText(2), " 业务排行");
    QStringList titles;
    for (QWidget *child : main.childWindows())
        titles << child->windowTitle();
    EXPECT_FALSE(titles.contains("销售汇总账"));
    EXPECT_TRUE(titles.contains("业务排行"));

    // `during` is the status text while the dialog is up, `after` the one when the command has
    // returned. N45 leaves its own text standing, while the other three go back to the greeting.
    const struct
    {
        const char *command;
        const char *caption;
        const char *during;
        const char *after;
    } cases[] = {
        {"N172", "经营看板", " 经营看板", " 欢迎使用"},
        {"N40", "邮资收益", " 邮资收益", " 欢迎使用"},
        {"N61", "发货公告", " 发货公告", " 欢迎使用"},
        {"N45", "店铺发货统计", " 店铺发货统计", " 店铺发货统计"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        QString caption;
        QString during;
        // Has to be arranged before the command, because a modal dialog holds the command until it
        // closes. If no dialog appears, both strings stay empty and the comparisons fail.
        testkit::whenShown<QDialog>([&](QDialog *dialog) {
            caption = dialog->windowTitle();
            during = main.statusPanelText(2);
        });
        main.runMenuCommand(c.command);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(during, c.during);
        EXPECT_EQ(main.statusPanelText(2), c.after);
    }
}

} // namespace traderankingtest
