#include "ChartTestSupport.h"
#include "core/MoneyText.h"
#include "statistics/ChartData.h"
#include "statistics/StaGoods.h"
#include "statistics/StaStock.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"

#include <QDateEdit>
#include <QLabel>
#include <QPieSeries>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace chartgoodsclasstest {

using charttest::ShownSlice;
using Kind = rows::StockBill::Kind;

const QColor Red(255, 0, 0);
const QColor Aqua(0, 255, 255);

// Top-level classes A, AB, C and 空 (no goods), a subclass of A; goods in each, one of A's in
// its subclass, one without a class; stock-out bills around March 2012.
void addClassesAndGoods()
{
    rows::goodsClass("01", "A").add();
    rows::goodsClass("02", "AB").add();
    rows::goodsClass("0101", "子").under("01", 1).add();
    rows::goodsClass("03", "C").add();
    rows::goodsClass("04", "空").add();
    rows::goods("GA1").className("A").stock(2).averageCost(3).add();
    rows::goods("GA2").className("A>>子").stock(3).averageCost(1).add();
    rows::goods("GAB").className("AB").stock(5).averageCost(2).add();
    rows::goods("GAB2").className("AB").stock(-1).averageCost(2).add();
    rows::goods("GC").className("C").stock(0).averageCost(4).add();
    rows::goods("GN").className("").stock(7).add();
    rows::stockBill("O1", Kind::Out).date("2012-03-01").line("GA1", 2, 10).add();
    rows::stockBill("O2", Kind::Out)
        .date("2012-03-19 12:00:00")
        .line("GA2", 1, 5)
        .line("GAB", 1, 7)
        .add();
    rows::stockBill("O3", Kind::Out).date("2012-02-29").line("GA1", 100, 1).add();
    rows::stockBill("O4", Kind::Out)
        .date("2012-03-10")
        .reason("报损")
        .line("GC", 1, 4)
        .line("GC", -1, 4)
        .line("GN", 1, 50)
        .add();
}

QList<double> valuesOf(const QList<ChartCategory> &categories)
{
    QList<double> values;
    for (const ChartCategory &category : categories)
        values.append(category.value);
    return values;
}

// Each class takes its own goods and its sub-classes' (A has not AB's), in class table order;
// the sold measures take every stock-out bill of the period, both ends included; the stock
// measures every goods whatever its stock.
TEST(GoodsClassChartTest, FiguresOfEachTopLevelClass)
{
    TestProgramFolder folder;
    addClassesAndGoods();
    struct Case
    {
        ClassMeasure measure;
        QList<double> values; // A, AB, C, 空
    };
    const QDate first(2012, 3, 1);
    const QDate last(2012, 3, 19);
    for (const Case &c :
         {Case{ClassMeasure::SoldValue, {25, 7, 0, 0}}, Case{ClassMeasure::SoldCount, {3, 1, 0, 0}},
          Case{ClassMeasure::StockCount, {5, 4, 0, 0}},
          Case{ClassMeasure::StockValue, {9, 8, 0, 0}}}) {
        const QList<ChartCategory> found = ReadClassDistribution(c.measure, first, last);
        ASSERT_EQ(found.size(), 4);
        EXPECT_EQ(found.at(0).label, "A");
        EXPECT_EQ(found.at(3).label, "空");
        EXPECT_EQ(valuesOf(found), c.values) << int(c.measure);
    }
    EXPECT_EQ(valuesOf(ReadClassDistribution(ClassMeasure::SoldValue, last, last)),
              (QList<double>{5, 7, 0, 0}));
}

// A class's stock value is the exact sum of its goods' stock at cost: two costs whose sum as
// doubles is 829257808756.8652 give 829257808756.8653.
TEST(GoodsClassChartTest, StockValueIsTheExactSum)
{
    TestProgramFolder folder;
    rows::goodsClass("01", "A").add();
    rows::goods("G1").className("A").stock(1).averageCost(473646770205.638).add();
    rows::goods("G2").className("A>>B").stock(1).averageCost(355611038551.2273).add();
    rows::goods("G3").className("A").stock(2).averageCost(0.0001).add();
    rows::goods("G4").className("A").stock(1).add();
    EXPECT_EQ(valuesOf(ReadClassDistribution(ClassMeasure::StockValue)),
              (QList<double>{MoneyFigure::fromText("829257808756.8655")->value()}));
}

// The header counts the goods in stock only; with no stock it reads 0.
TEST(GoodsClassChartTest, StockHeaderCountsTheGoodsInStock)
{
    TestProgramFolder folder;
    EXPECT_EQ(StockHeaderText(), "库存总价值：0元；库存总商品：0件");
    addClassesAndGoods();
    EXPECT_EQ(StockHeaderText(), "库存总价值：19元；库存总商品：17件");
    rows::goods("GX").stock(1).averageCost(1215.5).add();
    EXPECT_EQ(StockHeaderText(), "库存总价值：1234.5元；库存总商品：18件");
}

class StockChartWindowTest : public testkit::WindowTest<TForm_staStock>
{
};

// Opened: the header filled, no slice under the first title. A measure's click draws the
// classes above zero, and a second click draws them once.
TEST_F(StockChartWindowTest, OpensWithItsHeaderAndDrawsOnAClick)
{
    addClassesAndGoods();
    auto window = open();
    EXPECT_EQ(window->windowTitle(), "库存分布统计");
    EXPECT_EQ(window->Label1->text(), "库存总价值：19元；库存总商品：17件");
    EXPECT_EQ(window->chartTitle(), "库存分布统计");
    EXPECT_EQ(window->Series1->count(), 0);
    EXPECT_FALSE(window->RadioButton1->isChecked());
    EXPECT_FALSE(window->RadioButton2->isChecked());

    window->RadioButton2->click();
    window->RadioButton2->click();
    EXPECT_EQ(window->chartTitle(), "库存分布统计-按库存价值");
    EXPECT_EQ(charttest::sliceLabels(window->Series1), (QStringList{"A", "AB"}));
    EXPECT_EQ(window->Series1->slices().at(0)->value(), 9);
    window->RadioButton1->click();
    EXPECT_EQ(window->chartTitle(), "库存分布统计-按当库存量");
    EXPECT_EQ(charttest::sliceLabels(window->Series1), (QStringList{"A", "AB"}));
    EXPECT_EQ(window->Label1->text(), "库存总价值：19元；库存总商品：17件");
}

class SoldGoodsChartWindowTest : public testkit::WindowTest<TForm_staGoods>
{
};

// 确定 titles the chart with the measure and the period and draws the classes with a figure;
// a reversed period is refused and leaves the chart as it was.
TEST_F(SoldGoodsChartWindowTest, DrawsThePeriodByValueOrQuantity)
{
    addClassesAndGoods();
    auto window = open();
    EXPECT_EQ(window->chartTitle(), "售出商品分布");
    EXPECT_TRUE(window->RadioButton1->isChecked());
    EXPECT_EQ(window->Series1->count(), 0);

    window->suiButton1->click();
    EXPECT_EQ(window->chartTitle(), "售出商品分布情况－按营业额（2012-03-01至2012-03-19）");
    EXPECT_EQ(charttest::shownSlices(window->Series1),
              (QList<ShownSlice>{{"A", 25, Red}, {"AB", 7, Aqua}}));

    window->RadioButton2->click();
    EXPECT_EQ(window->Series1->count(), 2);
    window->DateTimePicker1->setDate(QDate(2012, 3, 19));
    window->suiButton1->click();
    EXPECT_EQ(window->chartTitle(), "售出商品分布情况－按售出量（2012-03-19至2012-03-19）");
    EXPECT_EQ(charttest::shownSlices(window->Series1),
              (QList<ShownSlice>{{"A", 1, Red}, {"AB", 1, Aqua}}));

    window->DateTimePicker1->setDate(QDate(2012, 3, 20));
    window->suiButton1->click();
    EXPECT_EQ(folder.dialogs().lastText(), "时间不正确！");
    EXPECT_EQ(window->chartTitle(), "售出商品分布情况－按售出量（2012-03-19至2012-03-19）");
    EXPECT_EQ(window->Series1->count(), 2);
}

} // namespace chartgoodsclasstest
