#include "EndlessSell.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "shell/Main.h"
#include "statistics/DateBasis.h"
#include "statistics/StatisticsCommands.h"
#include "statistics/staSell.h"
#include "statistics/sta_StockOUTSumm.h"
#include "support/BillListDriving.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/UrlCatcher.h"
#include "support/WindowTest.h"
#include "ui/DropDownComboBox.h"
#include "ui/RecordGrid.h"

#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace statisticsframetest {

using billlist::column;

template <typename Window> std::unique_ptr<Window> open()
{
    return testkit::shownActive(std::make_unique<Window>());
}

// One order shipped within the default period, of goods G1.
void addShippedOrder()
{
    rows::order("T1")
        .stage("交易完成")
        .set("sndTime", "2012-03-10")
        .line(rows::line("G1", 1).price(2).total(2))
        .add();
}

int localRows()
{
    return Db::scalar(LocalConnStr, "SELECT count(*) FROM sta_SellGoods").toInt();
}

// The period runs from the first day to the last day whole; a start one day after the end is
// an empty period, two days after it a reversed one.
TEST(StatisticsFrameTest, PeriodCountsTheLastDayWhole)
{
    const struct
    {
        QDate from;
        QDate to;
        const char *start;
        const char *end;
        bool reversed;
    } cases[] = {
        {{2012, 3, 19}, {2012, 3, 19}, "2012-03-19", "2012-03-20", false},
        {{2012, 2, 1}, {2012, 2, 29}, "2012-02-01", "2012-03-01", false},
        {{2012, 3, 10}, {2012, 3, 9}, "2012-03-10", "2012-03-10", false},
        {{2012, 3, 10}, {2012, 3, 8}, "2012-03-10", "2012-03-09", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        const LedgerPeriod period{c.from, c.to};
        EXPECT_EQ(period.startText(), c.start);
        EXPECT_EQ(period.endText(), c.end);
        EXPECT_EQ(period.isReversed(), c.reversed);
    }
}

// Each date basis counts its own orders by its own date; any text but the first three names
// counts completed orders by their finish date.
TEST(StatisticsFrameTest, DateBasisChoosesOrdersAndTheirDate)
{
    TestProgramFolder folder;
    const auto order = [](const char *id, const char *stage) {
        return rows::order(id)
            .stage(stage)
            .set("TradeTime", "2012-02-20 09:00:00")
            .set("RcvTime", "2012-02-21")
            .set("sndTime", "2012-02-22")
            .set("overTime", "2012-02-23");
    };
    order("A", "交易完成").paid().shipped().add();
    order("B", "交易取消").paid().add();
    order("C", "收款发货").paid().add();
    order("D", "交易完成")
        .set("TradeTime", "2012-01-31 23:59:59")
        .set("overTime", "2012-03-01")
        .paid()
        .shipped()
        .add();
    const LedgerPeriod february{QDate(2012, 2, 1), QDate(2012, 2, 29)};
    const struct
    {
        const char *text;
        DateBasis basis;
        QStringList orders;
    } cases[] = {
        {"订单成交日期", DateBasis::OrderDate, {"A", "C"}},
        {"收款结算日期", DateBasis::SettlementDate, {"A", "B", "C", "D"}},
        {"发货出库日期", DateBasis::ShippingDate, {"A", "D"}},
        {"完成关闭日期", DateBasis::FinishDate, {"A"}},
        {"", DateBasis::FinishDate, {"A"}},
        {"发货日期", DateBasis::FinishDate, {"A"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DateBasisOf(QString::fromUtf8(c.text)), c.basis);
        const BoundSql condition = DateBasisCondition(c.basis, february);
        QStringList found;
        for (const QSqlRecord &row : Db::select(
                 MainConnStr, "SELECT ID FROM zt_Trade t WHERE " + condition.sql + " ORDER BY ID",
                 condition.values))
            found << row.value(0).toString();
        EXPECT_EQ(found, c.orders);
    }
}

// 销售汇总帐, 入库汇总账 and 出库汇总账 open as tab windows, each once: a second opening
// brings the open one forward.
TEST(StatisticsFrameTest, LedgerCommandsOpenTabWindowsOnce)
{
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    for (const char *command : {"N214", "N219", "N221"})
        EXPECT_FALSE(main.commandReady(command)) << command;
    RegisterStatisticsCommands(main);
    main.runMenuCommand("N214");
    EXPECT_EQ(main.statusPanelText(2), " 销售汇总帐");
    main.runMenuCommand("N219");
    main.runMenuCommand("N221");
    main.runMenuCommand("N214");
    QStringList titles;
    for (QWidget *child : main.childWindows())
        titles << child->windowTitle();
    EXPECT_EQ(titles, QStringList({"销售汇总账", "入库汇总账", "出库汇总账"}));
    EXPECT_EQ(main.activeChild()->windowTitle(), "销售汇总账");
}

// Opening: the period from the first of the month to today, the shop list "所有" then each
// shop, the scratch table emptied whatever an earlier run left and the grid empty; runs keep
// the list as it is.
TEST(StatisticsFrameTest, OpeningSetsDefaultsAndEmptiesTheScratchTable)
{
    TestProgramFolder folder;
    rows::shop("甲店").add();
    rows::shop("O'Neil").add();
    Db::exec(LocalConnStr, "INSERT INTO sta_SellGoods (GoodsNO, Name) VALUES ('OLD', '旧')");
    auto window = open<TForm_staSell>();
    EXPECT_EQ(window->windowTitle(), "销售汇总账");
    EXPECT_EQ(window->DateTimePicker1->date(), QDate(2012, 3, 1));
    EXPECT_EQ(window->DateTimePicker2->date(), QDate(2012, 3, 19));
    EXPECT_EQ(localRows(), 0);
    EXPECT_TRUE(window->DBGrid1->isEmpty());
    EXPECT_EQ(window->panelText(0), "总记录：0条");
    EXPECT_EQ(QApplication::focusWidget(), window->SpeedButton1);
    const QStringList shops{"所有", "甲店", "O'Neil"};
    EXPECT_EQ(window->suiComboBox1->items(), shops);
    EXPECT_EQ(window->suiComboBox1->currentText(), "所有");
    for (int run = 0; run < 3; ++run) {
        window->suiComboBox1->showPopup();
        window->suiComboBox1->hidePopup();
        window->SpeedButton1->click();
    }
    EXPECT_EQ(window->suiComboBox1->items(), shops);
    EXPECT_EQ(window->panelText(0), "总记录：1条");
    EXPECT_EQ(window->panelText(1), "当前第：1条");
}

// A reversed period says so, puts the focus on the start and changes neither the grid nor the
// table; a start one day after the end runs and finds nothing.
TEST(StatisticsFrameTest, ReversedPeriodIsRefusedAndChangesNothing)
{
    TestProgramFolder folder;
    addShippedOrder();
    auto window = open<TForm_staSell>();
    window->SpeedButton1->click();
    EXPECT_EQ(column(window->DBGrid1, "GoodsNO"), QStringList({"G1", ""}));
    // The progress window took the activation; the desktop hands it back when it goes.
    QApplication::setActiveWindow(window.get());

    window->DateTimePicker1->setDate(QDate(2012, 3, 10));
    window->DateTimePicker2->setDate(QDate(2012, 3, 8));
    window->SpeedButton1->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"时间不正确！"}));
    EXPECT_EQ(QApplication::focusWidget(), window->DateTimePicker1);
    EXPECT_EQ(column(window->DBGrid1, "GoodsNO"), QStringList({"G1", ""}));
    EXPECT_EQ(localRows(), 2);

    window->DateTimePicker2->setDate(QDate(2012, 3, 9));
    window->SpeedButton1->click();
    EXPECT_EQ(folder.dialogs().texts().size(), 1);
    EXPECT_EQ(column(window->DBGrid1, "Name"), QStringList({"合计："}));
    EXPECT_TRUE(window->SpeedButton1->isEnabled());
}

// A run that takes long shows its progress; 停止 ends it, and the window keeps the rows of the
// run before, its table too, and says nothing.
TEST(StatisticsFrameTest, AStoppedRunKeepsTheRowsShown)
{
    TestProgramFolder folder;
    addShippedOrder();
    auto window = open<testkit::EndlessSell>();
    window->SpeedButton1->click();
    EXPECT_EQ(column(window->DBGrid1, "GoodsNO"), QStringList({"G1", ""}));

    window->endless = true;
    int stops = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget *progress = testkit::ShownReadProgress()) {
            if (auto *stop = progress->findChild<QPushButton *>("StopButton");
                stop && stop->isEnabled()) {
                ++stops;
                stop->click();
            }
        }
    });
    poll.start(20);
    window->SpeedButton1->click();
    poll.stop();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(column(window->DBGrid1, "GoodsNO"), QStringList({"G1", ""}));
    EXPECT_EQ(localRows(), 2);
    EXPECT_TRUE(window->SpeedButton1->isEnabled());
    EXPECT_EQ(folder.dialogs().texts(), QStringList());
}

// Title clicks sort the rows by the column's field, the total row among them: ascending,
// descending, ascending; a sort by Count_sellback is no sort by Count. The wheel moves one row
// in the sales summary and does not in the stock summaries.
TEST(StatisticsFrameTest, TitleClicksSortAndTheWheelMovesOneRow)
{
    TestProgramFolder folder;
    const auto sold = [](const char *id, const char *goodsNo, double count, double returned) {
        rows::order(id)
            .stage("交易完成")
            .set("sndTime", "2012-03-10")
            .line(rows::line(goodsNo, count).price(1).total(count).returned(returned))
            .add();
    };
    sold("T1", "A", 5, 0);
    sold("T2", "B", 2, 3);
    sold("T3", "C", 9, 1);
    auto window = open<TForm_staSell>();
    window->SpeedButton1->click();
    EXPECT_EQ(column(window->DBGrid1, "GoodsNO"), QStringList({"A", "B", "C", ""}));
    QHeaderView *titles = window->DBGrid1->horizontalHeader();
    const int countColumn = 2;
    const int returnedColumn = 5;
    const QStringList orders[] = {{"B", "A", "C", ""}, {"", "C", "A", "B"}, {"B", "A", "C", ""}};
    for (const QStringList &order : orders) {
        emit titles->sectionClicked(countColumn);
        EXPECT_EQ(column(window->DBGrid1, "GoodsNO"), order);
    }
    emit titles->sectionClicked(returnedColumn);
    EXPECT_EQ(window->DBGrid1->records()->sortText(), "Count_sellback ASC");
    emit titles->sectionClicked(countColumn);
    EXPECT_EQ(window->DBGrid1->records()->sortText(), "Count ASC");
    EXPECT_EQ(column(window->DBGrid1, "GoodsNO"), QStringList({"B", "A", "C", ""}));

    window->DBGrid1->moveTo(0);
    testkit::turnWheel(window->DBGrid1, -120);
    EXPECT_EQ(window->DBGrid1->currentRow(), 1);
    EXPECT_EQ(window->panelText(1), "当前第：2条");
    testkit::turnWheel(window->DBGrid1, 120);
    EXPECT_EQ(window->DBGrid1->currentRow(), 0);

    rows::stockBill("C1", rows::StockBill::Out)
        .date("2012-03-02")
        .set("Status", "已审核")
        .line("A", 1)
        .line("B", 1)
        .add();
    auto out = open<TForm_sta_StockOUTSumm>();
    out->SpeedButton1->click();
    EXPECT_EQ(out->panelText(0), "总记录：3条");
    testkit::turnWheel(out->DBGrid1, -120);
    EXPECT_EQ(out->DBGrid1->currentRow(), 0);
}

// Tab goes from the choice through the two pickers to 确定, in the order the row shows them.
TEST(StatisticsFrameTest, TabFollowsTheTopRow)
{
    TestProgramFolder folder;
    auto window = open<TForm_staSell>();
    const QList<QWidget *> stops{window->DateTimePicker1, window->DateTimePicker2,
                                 window->SpeedButton1};
    QList<QWidget *> met;
    for (QWidget *w = window->suiComboBox1->nextInFocusChain();
         w != window->suiComboBox1 && met.size() < stops.size(); w = w->nextInFocusChain()) {
        for (QWidget *stop : stops)
            if ((w == stop || stop->isAncestorOf(w)) && !met.contains(stop))
                met << stop;
    }
    EXPECT_EQ(met, stops);
}

// 导出 asks first and writes the columns with their titles, the total row included.
TEST(StatisticsFrameTest, ExportWritesTheLedgerAsShown)
{
    TestProgramFolder folder;
    OpenedFiles opened;
    QTemporaryDir dir;
    rows::goods("007").name("袜子").add();
    rows::order("T1")
        .stage("交易完成")
        .set("sndTime", "2012-03-10")
        .line(rows::line("007", 2).price(3).total(6))
        .add();
    auto window = open<TForm_staSell>();
    window->SpeedButton1->click();
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    folder.dialogs().answerText(dir.filePath("sell.xlsx"));
    window->SpeedButton5->click();
    EXPECT_EQ(folder.dialogs().texts().first(), "导出需要一些时间，确定导出当前数据吗？");
    Sheet::Table table;
    ASSERT_TRUE(Sheet::readTable(dir.filePath("sell.xlsx"), "导出资料", &table));
    EXPECT_EQ(table.columns, QStringList({"商品编号", "名称", "数量", "合计金额", "毛利", "退货量",
                                          "退货额", "净销量", "净销售额"}));
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.rows.at(0).mid(0, 4), QStringList({"007", "袜子", "2", "6"}));
    EXPECT_EQ(table.rows.at(1).at(1), "合计：");
}

} // namespace statisticsframetest
