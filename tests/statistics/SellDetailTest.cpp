#include "catalogue/SelCustomer.h"
#include "core/AppGlobals.h"
#include "goods/SelGoodsClass.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "shell/Main.h"
#include "statistics/StatisticsCommands.h"
#include "statistics/SellDetail.h"
#include "statistics/sta_SellDetail.h"
#include "support/BillListDriving.h"
#include "support/MainWindowScope.h"
#include "support/QueryPlan.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/UrlCatcher.h"
#include "support/WindowTest.h"
#include "ui/DropDownComboBox.h"
#include "ui/RecordGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace selldetailtest {

using billlist::column;

std::unique_ptr<TForm_sta_SellDetail> open()
{
    return testkit::shownActive(std::make_unique<TForm_sta_SellDetail>());
}

// The checks in their order: each stops the run at the first filter it cannot take.
TEST(SellDetailTest, ChecksInOrder)
{
    const LedgerPeriod reversed{QDate(2012, 3, 10), QDate(2012, 3, 8)};
    const auto everyFilterOnAndEmpty = [&] {
        SellDetailFilter f;
        f.shopOn = f.dateOn = f.customerOn = f.goodsOn = f.classOn = true;
        f.period = reversed;
        return f;
    };
    const struct
    {
        const char *what;
        std::function<void(SellDetailFilter &)> change;
        const char *message;
        const char *control;
    } cases[] = {
        {"all wrong", [](SellDetailFilter &) {}, "请选择所在店铺！", "suiComboBox2"},
        {"shop given", [](SellDetailFilter &f) { f.shop = "甲店"; }, "日期不正确，请重新选择！",
         "DateTimePicker1"},
        {"shop off, date off",
         [](SellDetailFilter &f) { f.shopOn = f.dateOn = false; }, "请选择客户名称！", "suiEdit1"},
        {"customer given",
         [](SellDetailFilter &f) {
             f.shopOn = f.dateOn = false;
             f.customer = "买家";
         },
         "请选择商品！", "suiEdit2"},
        {"goods off",
         [](SellDetailFilter &f) { f.shopOn = f.dateOn = f.customerOn = f.goodsOn = false; },
         "请选择商品类别！", "suiEdit3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SellDetailFilter f = everyFilterOnAndEmpty();
        c.change(f);
        const auto problem = CheckSellDetailFilter(f);
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->message, QString::fromUtf8(c.message));
        EXPECT_EQ(problem->control, QString::fromLatin1(c.control));
    }
    // A start one day after the end is an empty period, not a reversed one.
    SellDetailFilter f;
    f.period = {QDate(2012, 3, 10), QDate(2012, 3, 9)};
    EXPECT_FALSE(CheckSellDetailFilter(f).has_value());
}

// Opening: only "发货日期" on, the period of this month; an order shipped on the last day is
// listed, one not shipped is not; with the date off a reversed period runs without a message
// and lists every line of the orders not cancelled, in order of order key and line.
TEST(SellDetailTest, ShippingPeriodAndTheOpeningState)
{
    TestProgramFolder folder;
    rows::order("B").stage("交易完成").set("sndTime", "2012-03-19").shipped()
        .line(rows::line("G1", 1).price(2).total(2))
        .line(rows::line("G0", 1).price(2).total(2))
        .add();
    rows::order("A").stage("确认订单").line(rows::line("G2", 1)).add();
    rows::order("C").stage("交易取消").set("sndTime", "2012-03-05").line(rows::line("G3", 1)).add();
    rows::order("D").stage("交易完成").set("sndTime", "2012-03-20").line(rows::line("G4", 1)).add();
    auto window = open();
    EXPECT_EQ(window->windowTitle(), "销售明细账");
    for (QCheckBox *box : {window->suiCheckBox6, window->suiCheckBox3, window->suiCheckBox5,
                           window->suiCheckBox7})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_TRUE(window->suiCheckBox2->isChecked());
    EXPECT_EQ(window->DateTimePicker1->date(), QDate(2012, 3, 1));
    EXPECT_EQ(window->DateTimePicker2->date(), QDate(2012, 3, 19));
    EXPECT_TRUE(window->DBGrid2->isEmpty());

    window->SpeedButton1->click();
    EXPECT_EQ(column(window->DBGrid2, "GoodsNO"), QStringList({"G1", "G0"}));
    EXPECT_EQ(window->panelText(0), "总记录：2条");

    window->suiCheckBox2->setChecked(false);
    window->DateTimePicker1->setDate(QDate(2012, 3, 25));
    window->SpeedButton1->click();
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
    EXPECT_EQ(column(window->DBGrid2, "TradeNO"), QStringList({"A", "B", "B", "D"}));
    EXPECT_EQ(window->panelText(0), "总记录：4条");
}

// Shop, customer, goods and class are bound as typed (a quote is a letter like any other); a
// class matches its exact path only; returned and net figures come per line.
TEST(SellDetailTest, FiltersAndLineFigures)
{
    TestProgramFolder folder;
    rows::goods("S1").className("服装>>衬衫").add();
    rows::goods("S2").className("服装>>衬衫>>长袖").add();
    rows::goods("S3").className("服装").add();
    rows::order("T1").stage("交易完成").shop("O'Neil店").customer("o'brien")
        .line(rows::line("S1", 2).price(5).discount(0.8).total(8).returned(2))
        .line(rows::line("S2", 3).price(10).total(30).returned(1))
        .add();
    rows::order("T2").stage("交易完成").shop("乙店").customer("乙")
        .line(rows::line("S3", 1).price(1).total(1))
        .line(rows::line("S1", 4).price(1).total(4))
        .add();
    auto window = open();
    window->suiCheckBox2->setChecked(false);
    const struct
    {
        const char *what;
        QCheckBox *tick;
        QWidget *box;
        const char *text;
        QStringList lines;
    } cases[] = {
        {"shop", window->suiCheckBox6, window->suiComboBox2, "O'Neil店", {"T1/S1", "T1/S2"}},
        {"customer", window->suiCheckBox3, window->suiEdit1, " o'brien ", {"T1/S1", "T1/S2"}},
        {"goods", window->suiCheckBox5, window->suiEdit2, "S1", {"T1/S1", "T2/S1"}},
        {"class", window->suiCheckBox7, window->suiEdit3, "服装>>衬衫", {"T1/S1", "T2/S1"}},
        {"no such shop", window->suiCheckBox6, window->suiComboBox2, "x' OR '1'='1", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (auto *edit = qobject_cast<QLineEdit *>(c.box))
            edit->setText(c.text);
        else
            window->suiComboBox2->setEditText(c.text);
        c.tick->setChecked(true);
        window->SpeedButton1->click();
        QStringList lines;
        for (int row = 0; row < window->DBGrid2->records()->rowCount(); ++row)
            lines << window->DBGrid2->records()->text(row, "TradeNO") + u'/' +
                         window->DBGrid2->records()->text(row, "GoodsNO");
        EXPECT_EQ(lines, c.lines);
        c.tick->setChecked(false);
    }
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());

    window->SpeedButton1->click();
    ASSERT_EQ(window->DBGrid2->records()->rowCount(), 4);
    const auto figures = [&](int row) {
        QStringList texts;
        for (const char *field : {"Count", "Count_sellback", "Value_sellback", "Net_Count",
                                  "Net_Value"})
            texts << window->DBGrid2->records()->text(row, field);
        return texts.join(u'|');
    };
    EXPECT_EQ(figures(0), "2|2|8|0|0");
    EXPECT_EQ(figures(1), "3|1|10|2|20");
}

// The class picker closed without a pick empties the class box and ticks it, so the next run
// asks for a class; the customer picker closed without a pick leaves box and tick.
TEST(SellDetailTest, PickersClosedWithoutAPick)
{
    TestProgramFolder folder;
    auto window = open();
    window->suiEdit3->setText("服装");
    testkit::whenShown<TForm_selGoodsClass>([](TForm_selGoodsClass *) {});
    window->suiButton1->click();
    EXPECT_EQ(window->suiEdit3->text(), QString());
    EXPECT_TRUE(window->suiCheckBox7->isChecked());
    QApplication::setActiveWindow(window.get());
    window->SpeedButton1->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"请选择商品类别！"}));
    EXPECT_EQ(QApplication::focusWidget(), window->suiEdit3);

    window->suiEdit1->setText("买家");
    testkit::whenShown<TForm_selCustomer>([](TForm_selCustomer *) {});
    window->BitBtn1->click();
    EXPECT_EQ(window->suiEdit1->text(), "买家");
    EXPECT_FALSE(window->suiCheckBox3->isChecked());
}

// Unfiltered on a shop of 200,000 lines the first rows show at once and the rest follow by
// key; the count is the whole count.
TEST(SellDetailTest, ALargeShopShowsItsFirstRowsAtOnce)
{
    TestProgramFolder folder;
    constexpr int Orders = 50000;
    constexpr int Lines = Orders * 4;
    Db::exec(MainConnStr,
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
             "INSERT INTO zt_Trade (ID, TradeNO, TradeStatus, TradeTime, sndTime, bSnd) "
             "SELECT printf('K%06d', i), 'JY' || i, '交易完成', '2012-03-01 10:00:00', "
             "'2012-03-02', 1 FROM n",
             {Orders});
    Db::exec(MainConnStr,
             "INSERT INTO zt_TradeGoods (TradeID, GoodsNO, \"Count\", Price, Dis, Total, "
             "Count_sellback) SELECT t.ID, 'G' || k.j, 1, 1, 1, 1, 0 FROM zt_Trade t, "
             "(SELECT 1 AS j UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) k");
    auto window = open();
    window->suiCheckBox2->setChecked(false);
    QElapsedTimer clock;
    clock.start();
    window->SpeedButton1->click();
    const qint64 shown = clock.elapsed();
    RecordGrid *grid = window->DBGrid2;
    EXPECT_GT(grid->records()->rowCount(), 0);
    EXPECT_LT(grid->records()->rowCount(), Lines) << "the whole result was read before showing";
    EXPECT_TRUE(grid->isFilling());
    EXPECT_LT(shown, 3000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->panelText(0) == "总记录：200000条"; }, 10000))
        << window->panelText(0).toStdString();

    grid->finishFill();
    ASSERT_EQ(grid->records()->rowCount(), Lines);
    // Every line once, in order of order key and line.
    QString last;
    for (int row = 0; row < Lines; row += 997) {
        const QString key = grid->records()->text(row, "TradeID") + u'/' +
                            QString::number(grid->records()->value(row, "LineID").toLongLong())
                                .rightJustified(8, u'0');
        EXPECT_LT(last, key);
        last = key;
    }
    EXPECT_EQ(grid->records()->text(Lines - 1, "TradeID"), "K050000");
}

// In a period the lines come by shipping day, order key and line, however they were entered;
// a part reads a day's orders in key order from their index rather than sorting the whole day.
TEST(SellDetailTest, APeriodListsEachDayByOrderKeyAndLine)
{
    TestProgramFolder folder;
    constexpr int Orders = 30;
    // Orders entered from the highest key down on two days; each order's three lines entered
    // in turns with the other orders'.
    Db::exec(MainConnStr,
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
             "INSERT INTO zt_Trade (ID, TradeNO, TradeStatus, TradeTime, sndTime, bSnd) "
             "SELECT printf('K%02d', ? + 1 - i), 'JY' || i, '交易完成', '2012-03-01 10:00:00', "
             "CASE WHEN i % 2 = 0 THEN '2012-03-02' ELSE '2012-03-03' END, 1 FROM n",
             {Orders, Orders});
    for (int round = 1; round <= 3; ++round)
        Db::exec(MainConnStr,
                 "INSERT INTO zt_TradeGoods (TradeID, GoodsNO, \"Count\", Price, Dis, Total, "
                 "Count_sellback) SELECT ID, 'G' || ?, 1, 1, 1, 1, 0 FROM zt_Trade "
                 "ORDER BY RecID DESC",
                 {round});
    SellDetailFilter filter;
    filter.dateOn = true;
    filter.period = {QDate(2012, 3, 1), QDate(2012, 3, 19)};
    BoundSql firstPart = OrderedPartedQuery(SellDetailQuery(filter));
    firstPart.sql += " LIMIT 40";
    EXPECT_TRUE(QueryPlan(MainConnStr, firstPart).contains("zt_Trade_sndTime_ID"));

    auto window = open();
    window->DateTimePicker1->setDate(filter.period.from);
    window->SpeedButton1->click();
    RecordGrid *grid = window->DBGrid2;
    grid->finishFill();
    ASSERT_EQ(grid->records()->rowCount(), Orders * 3);
    QStringList shown;
    for (int row = 0; row < Orders * 3; ++row)
        shown << grid->records()->text(row, "sndTime") + u' ' + grid->records()->text(row, "TradeID") +
                     u' ' + grid->records()->text(row, "GoodsNO");
    QStringList expected;
    for (const char *day : {"2012-03-02", "2012-03-03"})
        for (int order = 1; order <= Orders; ++order)
            for (int line = 1; line <= 3; ++line)
                if ((order % 2 == 1) == (QLatin1String(day) == QLatin1String("2012-03-02")))
                    expected << QStringLiteral("%1 K%2 G%3")
                                    .arg(QLatin1String(day))
                                    .arg(order, 2, 10, QLatin1Char('0'))
                                    .arg(line);
    EXPECT_EQ(shown, expected);
}

// Records the record counter each time the grid's rows are painted.
class CounterAtPaint : public QObject
{
public:
    explicit CounterAtPaint(TForm_sta_SellDetail *window)
        : m_window(window)
    {
        window->DBGrid2->viewport()->installEventFilter(this);
    }
    QStringList counters;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            counters << m_window->panelText(0);
        return false;
    }

private:
    TForm_sta_SellDetail *m_window;
};

// A result longer than its first part is counted only once its first rows are painted, however
// quick the count: they wait for nothing and share the disk with nothing. The counter then
// shows the whole count.
TEST(SellDetailTest, TheCountStartsOnceTheFirstRowsArePainted)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr,
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
             "INSERT INTO zt_Trade (ID, TradeNO, TradeStatus, TradeTime, sndTime, bSnd) "
             "SELECT printf('K%03d', i), 'JY' || i, '交易完成', '2012-03-01 10:00:00', "
             "'2012-03-02', 1 FROM n");
    Db::exec(MainConnStr,
             "INSERT INTO zt_TradeGoods (TradeID, GoodsNO, \"Count\", Price, Dis, Total, "
             "Count_sellback) SELECT ID, 'G1', 1, 1, 1, 1, 0 FROM zt_Trade");
    auto window = open();
    QApplication::processEvents();
    const CounterAtPaint painted(window.get());
    window->SpeedButton1->click();
    EXPECT_TRUE(window->DBGrid2->isFilling());
    EXPECT_EQ(window->panelText(0), "总记录：40条");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->panelText(0) == "总记录：300条"; }, 10000))
        << window->panelText(0).toStdString();
    ASSERT_FALSE(painted.counters.isEmpty());
    EXPECT_EQ(painted.counters.first(), "总记录：40条");
}

// 销售明细帐 and 进出库报表 open as tab windows; 导出 writes the rows of the query with the
// grid's titles, also those the grid has not filled yet.
TEST(SellDetailTest, CommandsAndExport)
{
    TestProgramFolder folder;
    {
        testkit::MainWindowScope shell;
        RegisterStatisticsCommands(shell.window);
        QStringList titles;
        for (const char *command : {"N213", "N174"}) {
            shell.window.runMenuCommand(command);
            titles << shell.window.activeChild()->windowTitle();
        }
        EXPECT_EQ(titles, QStringList({"销售明细账", "进出库报表"}));
    }
    rows::order("T1").stage("交易完成").set("sndTime", "2012-03-02").shipped()
        .line(rows::line("007", 2).name("袜子").price(3).total(6))
        .add();
    Db::exec(MainConnStr,
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 99) "
             "INSERT INTO zt_TradeGoods (TradeID, GoodsNO, \"Count\", Price, Dis, Total, "
             "Count_sellback) SELECT 'T1', 'G' || i, 1, 1, 1, 1, 0 FROM n");
    auto window = open();
    window->SpeedButton1->click();
    EXPECT_TRUE(window->DBGrid2->isFilling());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->panelText(0) == "总记录：100条"; }, 10000))
        << window->panelText(0).toStdString();

    OpenedFiles opened;
    QTemporaryDir dir;
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    folder.dialogs().answerText(dir.filePath("detail.xlsx"));
    window->SpeedButton3->click();
    Sheet::Table table;
    ASSERT_TRUE(Sheet::readTable(dir.filePath("detail.xlsx"), "导出资料", &table));
    EXPECT_EQ(table.columns.mid(0, 6),
              QStringList({"交易编号", "店铺", "交易日期", "客户", "商品编号", "名称"}));
    ASSERT_EQ(table.rowCount(), 100);
    EXPECT_EQ(table.rows.at(0).at(4), "007");
    EXPECT_EQ(table.rows.at(0).at(5), "袜子");
}

} // namespace selldetailtest
