#include "ScratchTableTexts.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "shell/Main.h"
#include "statistics/GoodsRanking.h"
#include "statistics/StatisticsCommands.h"
#include "statistics/StatisticsLedgerDialog.h"
#include "statistics/sta_GoodsOrder.h"
#include "statistics/sta_unsalableGoods.h"
#include "support/BillListDriving.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "ui/RecordGrid.h"

#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace goodsrankingtest {

using billlist::column;

const LedgerPeriod March{QDate(2012, 3, 1), QDate(2012, 3, 19)};

// An order finished on `finished` (any stage: the finish date alone counts) with one line.
void finishedSale(const QString &id, const QString &finished, const QString &goodsNo,
                  double count, double total, double profit,
                  const QString &stage = QStringLiteral("交易完成"))
{
    rows::order(id)
        .stage(stage)
        .set("overTime", finished)
        .line(rows::line(goodsNo, count).total(total).set("Profit", profit))
        .add();
}

// sta_GoodsRank as "GoodsNO|Name|Count|Total|Profit|ProfitMargin" per row, as shown.
QStringList rankRows()
{
    return scratchtest::tableTexts(GoodsRankLedger());
}

TEST(GoodsRankingTest, ProfitMarginDividesByTheAmountOrByOne)
{
    const struct
    {
        double total;
        double profit;
        const char *text;
    } cases[] = {
        {200, 25, "12.50%"}, {0, 5, "500.00%"},    {0, 0, "0.00%"},     {100, -9.5, "-9.50%"},
        {3, 1, "33.33%"},    {3, 2, "66.67%"},     {1e6, -0.01, "0.00%"}, {50, 60, "120.00%"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ProfitMarginText(c.total, c.profit), c.text);
    }
}

// The orders finished from the first day through the last count, whatever their stage; the
// goods by number, a number the catalogue lacks with an empty name, no total row.
TEST(GoodsRankingTest, RanksTheGoodsOfOrdersFinishedInThePeriod)
{
    TestProgramFolder folder;
    rows::goods("B1").name("衬衫").add();
    rows::goods("A1").name("袜子").add();
    finishedSale("T1", "2012-03-01", "B1", 2, 200, 25);
    finishedSale("T2", "2012-03-19", "B1", 1, 0, 0);
    finishedSale("T3", "2012-03-19", "A1", 3, 0, 5, "交易取消");
    finishedSale("T4", "2012-03-10", "Z'9", 1, 10, 1);
    finishedSale("T5", "2012-03-20", "A1", 100, 100, 100);
    finishedSale("T6", "2012-02-29", "A1", 100, 100, 100);
    rows::order("T7").stage("收款发货").line(rows::line("A1", 100).total(100)).add();

    const struct
    {
        LedgerPeriod period;
        QStringList rows;
    } cases[] = {
        {March,
         {"A1|袜子|3|0|5|500.00%", "B1|衬衫|3|200|25|12.50%", "Z'9||1|10|1|10.00%"}},
        {{QDate(2012, 3, 19), QDate(2012, 3, 19)},
         {"A1|袜子|3|0|5|500.00%", "B1|衬衫|1|0|0|0.00%"}},
        {{QDate(2012, 3, 1), QDate(2012, 3, 1)}, {"B1|衬衫|2|200|25|12.50%"}},
        {{QDate(2012, 1, 1), QDate(2012, 1, 31)}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.period.startText().toStdString() + " " + c.period.endText().toStdString());
        RunGoodsRanking(c.period);
        EXPECT_EQ(rankRows(), c.rows);
    }
}

// The slow sellers: goods with more than S in stock that sold at most L (a quantity equal to
// the limit included), with zeros for what sold nothing; the margin stays empty.
TEST(GoodsRankingTest, SlowSellersAreGoodsInStockThatSoldLittle)
{
    TestProgramFolder folder;
    rows::goods("G0").name("零库存").stock(0).add();
    rows::goods("G1").name("半件").stock(0.5).add();
    rows::goods("G2").name("卖一件").stock(5).add();
    rows::goods("G3").name("卖两件").stock(5).add();
    rows::goods("G4").name("负库存").stock(-3).add();
    finishedSale("T1", "2012-03-19", "G2", 1, 8, 2);
    finishedSale("T2", "2012-03-05", "G3", 2, 16, 4);
    finishedSale("T3", "2012-03-20", "G1", 9, 9, 9);

    const struct
    {
        int soldAtMost;
        int stockAbove;
        QStringList rows;
    } cases[] = {
        {1, 0, {"G1|半件|0|0|0|", "G2|卖一件|1|8|2|"}},
        {2, 0, {"G1|半件|0|0|0|", "G2|卖一件|1|8|2|", "G3|卖两件|2|16|4|"}},
        {0, 0, {"G1|半件|0|0|0|"}},
        {0, -5, {"G0|零库存|0|0|0|", "G1|半件|0|0|0|", "G4|负库存|0|0|0|"}},
        {1, 5, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("L %1 S %2").arg(c.soldAtMost).arg(c.stockAbove).toStdString());
        RunUnsalableAnalysis(March, c.soldAtMost, c.stockAbove);
        EXPECT_EQ(rankRows(), c.rows);
    }

    // Without finished orders every goods item above the threshold is listed with zeros.
    RunUnsalableAnalysis({QDate(2012, 1, 1), QDate(2012, 1, 1)}, 1, 0);
    EXPECT_EQ(rankRows(), QStringList({"G1|半件|0|0|0|", "G2|卖一件|0|0|0|", "G3|卖两件|0|0|0|"}));
}

// The ranking window: empty at opening, a run shows the goods by number; 利润率 sorts by its
// number and keeps its text; a last day before the first is refused, whatever the table held.
TEST(GoodsRankingTest, RankingWindowSortsTheMarginByItsNumber)
{
    TestProgramFolder folder;
    finishedSale("T1", "2012-03-02", "A", 10, 100, 9.5);
    finishedSale("T2", "2012-03-03", "B", 1, 100, 120);
    finishedSale("T3", "2012-03-04", "C", 1, 100, 85);
    RunGoodsRanking(March);
    auto window = testkit::shownActive(std::make_unique<TForm_sta_GoodsOrder>());
    EXPECT_EQ(window->windowTitle(), "商品排行");
    EXPECT_TRUE(window->DBGrid1->isEmpty());
    EXPECT_TRUE(rankRows().isEmpty());
    EXPECT_FALSE(window->suiComboBox1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), window->SpeedButton1);

    window->SpeedButton1->click();
    QApplication::setActiveWindow(window.get());
    EXPECT_EQ(column(window->DBGrid1, "GoodsNO"), QStringList({"A", "B", "C"}));
    EXPECT_EQ(window->panelText(0), "总记录：3条");
    QHeaderView *titles = window->DBGrid1->horizontalHeader();
    emit titles->sectionClicked(5);
    emit titles->sectionClicked(5);
    EXPECT_EQ(column(window->DBGrid1, "ProfitMargin"),
              QStringList({"120.00%", "85.00%", "9.50%"}));
    EXPECT_EQ(window->DBGrid1->records()->text(0, 5), "120.00%");
    emit titles->sectionClicked(5);
    EXPECT_EQ(column(window->DBGrid1, "GoodsNO"), QStringList({"A", "C", "B"}));

    window->DateTimePicker1->setDate(QDate(2012, 3, 10));
    window->DateTimePicker2->setDate(QDate(2012, 3, 9));
    window->SpeedButton1->click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList({"时间不正确！"}));
    EXPECT_EQ(QApplication::focusWidget(), window->DateTimePicker1);
    EXPECT_EQ(rankRows().size(), 3);
}

// 商品畅销分析 closes the other windows and opens the ranking without a tab; 滞销商品分析 runs
// modally beside them, empties what the ranking left, starts from its defaults and lists with
// the limits typed.
TEST(GoodsRankingTest, MenuOpensTheRankingAndTheModalSlowSellers)
{
    TestProgramFolder folder;
    rows::goods("G1").stock(2).add();
    rows::goods("G2").stock(2).add();
    finishedSale("T1", "2012-03-05", "G2", 3, 30, 3);
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    RegisterStatisticsCommands(main);
    main.show();
    main.runMenuCommand("N180");
    auto *ranking = qobject_cast<TForm_sta_GoodsOrder *>(main.activeChild());
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(main.statusPanelText(2), " 商品畅销分析");
    ranking->SpeedButton1->click();
    EXPECT_EQ(rankRows().size(), 1);

    QStringList opened;
    QStringList listed;
    testkit::whenShown<StatisticsLedgerDialog>([&](StatisticsLedgerDialog *dialog) {
        auto *slow = qobject_cast<TForm_sta_unsalableGoods *>(dialog->ledger());
        ASSERT_NE(slow, nullptr);
        opened = rankRows();
        opened << dialog->windowTitle() << main.statusPanelText(2)
               << QString::number(slow->CSpinEdit1->value())
               << QString::number(slow->CSpinEdit2->value());
        slow->CSpinEdit1->setValue(3);
        slow->SpeedButton1->click();
        listed = column(slow->DBGrid1, "GoodsNO");
    });
    main.runMenuCommand("N264");
    EXPECT_EQ(opened, QStringList({"滞销商品分析", " 滞销商品分析", "1", "0"}));
    EXPECT_EQ(listed, QStringList({"G1", "G2"}));
    EXPECT_EQ(main.statusPanelText(2), " 欢迎使用");
    EXPECT_TRUE(main.childWindows().contains(ranking));
}

} // namespace goodsrankingtest
