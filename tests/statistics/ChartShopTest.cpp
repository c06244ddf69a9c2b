#include "ChartTestSupport.h"
#include "statistics/ChartData.h"
#include "statistics/StaChart.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"

#include <QPieSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace chartshoptest {

using charttest::ShownSlice;

const QColor Red(255, 0, 0);
const QColor Aqua(0, 255, 255);
const QColor Blue(0, 0, 255);

// A completed order of `shop` finished on `overTime`.
rows::Order completed(const QString &id, const QString &shop, const QString &overTime)
{
    return rows::order(id).shop(shop).stage("交易完成").set("overTime", overTime);
}

// The month runs from its first day up to the first day of the next, the year turning after
// December; the title names the measure and the month without a leading zero.
TEST(ShopChartTest, MonthSpanAndTitle)
{
    struct Span
    {
        int year;
        int month;
        const char *start;
        const char *end;
    };
    for (const Span &c :
         {Span{2012, 12, "2012-12-01", "2013-01-01"}, Span{2012, 3, "2012-03-01", "2012-04-01"},
          Span{2099, 10, "2099-10-01", "2099-11-01"}}) {
        const MonthSpan span = MonthSpanOf(c.year, c.month);
        EXPECT_EQ(span.start, c.start);
        EXPECT_EQ(span.end, c.end);
    }
    EXPECT_EQ(ShopChartTitle(ShopMeasure::OtherFee, 5), "按店铺统计其它费用（5月份）");
    EXPECT_EQ(ShopChartTitle(ShopMeasure::Turnover, 3), "按店铺统计营业额（3月份）");
    EXPECT_EQ(ShopChartTitle(ShopMeasure::TradeCount, 12), "按店铺统计交易次数（12月份）");
    EXPECT_EQ(ShopChartTitle(std::nullopt, 12), "按店铺统计");
}

// Each measure over December 2012: completed orders by their finish date inside the month,
// postage by the shipping date whatever the stage; orders of a shop not listed count nowhere.
TEST(ShopChartTest, MeasuresOfEachShopForTheMonth)
{
    TestProgramFolder folder;
    for (const char *shop : {"甲", "乙", "丙"})
        rows::shop(shop).add();
    completed("T1", "甲", "2012-12-01")
        .received(10)
        .profit(4)
        .set("goodsCost", 5)
        .otherCosts(1)
        .actualPostage(2)
        .set("sndTime", "2012-11-30")
        .add();
    completed("T2", "甲", "2012-12-31")
        .received(20)
        .profit(6)
        .set("goodsCost", 7)
        .actualPostage(3)
        .set("sndTime", "2012-12-30")
        .add();
    completed("T3", "甲", "2013-01-01")
        .received(100)
        .profit(50)
        .actualPostage(5)
        .set("sndTime", "2012-12-31")
        .add();
    rows::order("T4")
        .shop("乙")
        .stage("交易取消")
        .set("overTime", "2012-12-10")
        .received(50)
        .actualPostage(8)
        .set("sndTime", "2012-12-09")
        .add();
    completed("T5", "丙", "2012-12-15")
        .received(30)
        .profit(-5)
        .set("goodsCost", 35)
        .otherCosts(2)
        .add();
    completed("T6", "丁", "2012-12-15")
        .received(99)
        .actualPostage(9)
        .set("sndTime", "2012-12-15")
        .add();
    completed("T7", "", "2012-12-15").received(77).add();
    completed("T8", "甲", "2012-11-30").received(40).add();

    struct Case
    {
        ShopMeasure measure;
        QList<double> values; // 甲, 乙, 丙
    };
    const Case cases[] = {
        {ShopMeasure::TradeCount, {2, 0, 1}}, {ShopMeasure::Turnover, {30, 0, 30}},
        {ShopMeasure::Profit, {10, 0, -5}},   {ShopMeasure::GoodsCost, {12, 0, 35}},
        {ShopMeasure::Postage, {8, 8, 0}},    {ShopMeasure::OtherFee, {1, 0, 2}},
    };
    for (const Case &c : cases) {
        const QList<ChartCategory> found = ReadShopMonthValues(c.measure, 2012, 12);
        ASSERT_EQ(found.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(found.at(i).label, QStringList({"甲", "乙", "丙"}).at(i));
            EXPECT_DOUBLE_EQ(found.at(i).value, c.values.at(i)) << int(c.measure) << " shop " << i;
        }
    }
}

class ShopChartWindowTest : public testkit::WindowTest<TForm_staChart>
{
protected:
    void SetUp() override
    {
        for (const char *shop : {"甲", "乙", "丙"})
            rows::shop(shop).add();
        completed("M1", "甲", "2012-03-02").otherCosts(4).add();
        completed("M2", "丙", "2012-03-05").otherCosts(1).add();
        completed("M3", "丙", "2012-03-18").add();
        completed("D1", "乙", "2011-12-20").otherCosts(6).add();
    }
};

// The opener's run: the current month by order count; the shop without orders gets no slice
// and the next one keeps the colour of its place. A measure chosen runs again at once, even
// the one already chosen, and never adds the slices twice.
TEST_F(ShopChartWindowTest, RunsForTheCurrentMonthAndAgainOnEachChoice)
{
    auto window = open();
    window->StatMode = "SHOP";
    window->RunForCurrentMonth();
    EXPECT_EQ(window->CSpinEdit2->value(), 2012);
    EXPECT_EQ(window->CSpinEdit1->value(), 3);
    EXPECT_EQ(window->windowTitle(), "统计－按店铺");
    EXPECT_EQ(window->chartTitle(), "按店铺统计交易次数（3月份）");
    EXPECT_EQ(charttest::shownSlices(window->Series1),
              (QList<ShownSlice>{{"甲", 1, Red}, {"丙", 2, Blue}}));
    EXPECT_TRUE(window->RadioButton1->isChecked());

    window->RadioButton6->click();
    EXPECT_EQ(window->chartTitle(), "按店铺统计其它费用（3月份）");
    EXPECT_EQ(charttest::shownSlices(window->Series1),
              (QList<ShownSlice>{{"甲", 4, Red}, {"丙", 1, Blue}}));
    window->RadioButton6->click();
    EXPECT_EQ(window->Series1->count(), 2);

    window->CSpinEdit2->setValue(2011);
    window->CSpinEdit1->setValue(12);
    window->suiButton1->click();
    EXPECT_EQ(window->chartTitle(), "按店铺统计其它费用（12月份）");
    EXPECT_EQ(charttest::shownSlices(window->Series1), (QList<ShownSlice>{{"乙", 6, Aqua}}));
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

// The year box reaches far beyond 2020.
TEST_F(ShopChartWindowTest, YearBoxRunsTo2100)
{
    auto window = open();
    EXPECT_EQ(window->CSpinEdit2->minimum(), 2003);
    EXPECT_EQ(window->CSpinEdit2->maximum(), 2100);
    window->CSpinEdit2->setValue(2045);
    EXPECT_EQ(window->CSpinEdit2->value(), 2045);
}

} // namespace chartshoptest
