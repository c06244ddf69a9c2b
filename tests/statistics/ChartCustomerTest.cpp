#include "ChartTestSupport.h"
#include "core/MoneyText.h"
#include "statistics/CustomerContribution.h"
#include "statistics/CustomerDistribution.h"
#include "statistics/MonthRange.h"
#include "statistics/NewCustomers.h"
#include "statistics/StaCustomer.h"
#include "statistics/StaCustomerIncrease.h"
#include "statistics/StaCustomer_contribute.h"
#include "statistics/Stacustomer_times.h"
#include "support/QueryPlan.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"

#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPieSeries>
#include <QRadioButton>
#include <QValueAxis>

#include <gtest/gtest.h>

namespace chartcustomertest {

using charttest::ShownSlice;

const QColor Red(255, 0, 0);
const QColor Aqua(0, 255, 255);
const QColor Blue(0, 0, 255);

void customers(int count, const QString &prefix, const QString &column, const QVariant &value)
{
    for (int i = 0; i < count; ++i)
        rows::customer(prefix + QString::number(i)).set(column, value).add();
}

class CustomerDistributionTest : public testkit::WindowTest<TForm_staCustomer>
{
};

// By class: a class without customers gets no slice but keeps its colour place; customers
// without a class count in the total; every class row counts among the categories.
TEST_F(CustomerDistributionTest, ByClassGradeAndProvince)
{
    for (const char *name : {"A", "B", "C'q"})
        rows::customerClass(name);
    customers(3, "a", "Class", "A");
    customers(5, "c", "Class", "C'q");
    customers(2, "n", "Class", "");
    auto window = open();
    EXPECT_EQ(window->chartTitle(), "客户分布情况（按类别）统计");
    EXPECT_EQ(charttest::shownSlices(window->Series1),
              (QList<ShownSlice>{{"A 37.5% of 8", 3, Red}, {"C'q 62.5% of 8", 5, Blue}}));
    EXPECT_EQ(window->legendTexts(), (QStringList{"A", "C'q"}));
    EXPECT_EQ(window->Label1->text(), "共3类，10个客户");

    rows::memberGrade("金").add();
    rows::memberGrade("银").add();
    rows::customer("g1").grade("银").add();
    window->suiComboBox1->setCurrentText("会员等级");
    EXPECT_EQ(window->chartTitle(), "客户分布情况（按会员等级）统计");
    EXPECT_EQ(charttest::shownSlices(window->Series1),
              (QList<ShownSlice>{{"银 100% of 1", 1, Aqua}}));
    EXPECT_EQ(window->Label1->text(), "共2类，11个客户");

    // Typing a text that is no mode empties the pie and leaves the rest.
    window->suiComboBox1->setCurrentText("会员");
    EXPECT_EQ(window->Series1->count(), 0);
    EXPECT_EQ(window->chartTitle(), "客户分布情况（按会员等级）统计");
    EXPECT_EQ(window->Label1->text(), "共2类，11个客户");
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

// By province: customers without one count in the total and among the categories (empty and
// missing apart), and get neither a slice nor a colour.
TEST(CustomerDistributionDataTest, ProvincesLeftEmptyTakeNoColour)
{
    TestProgramFolder folder;
    rows::customer("x1").set("province", "").add();
    rows::customer("x2").add();
    customers(2, "b", "province", "北京");
    customers(1, "s", "province", "上海");
    const CustomerDistribution distribution = ReadCustomerDistribution(CustomerGrouping::Region);
    EXPECT_EQ(distribution.total, 5);
    EXPECT_EQ(distribution.categoryRows, 4);
    EXPECT_EQ(SlicesOfCategories(distribution.categories, SliceTest::AboveZero),
              (QList<PieSlice>{{"上海", 1, Red}, {"北京", 2, Aqua}}));
}

// The counts per class, grade and province are taken in the order of the grouping column's
// index, without sorting the customer table.
TEST(CustomerDistributionDataTest, CountsFollowTheGroupingIndexWithoutASort)
{
    TestProgramFolder folder;
    const struct
    {
        CustomerGrouping grouping;
        const char *index;
    } cases[] = {
        {CustomerGrouping::Class, "zt_Customer_Class"},
        {CustomerGrouping::Grade, "zt_Customer_memberGrade"},
        {CustomerGrouping::Region, "zt_Customer_province"},
    };
    for (const auto &c : cases) {
        const QString plan = QueryPlan(MainConnStr, CustomerDistributionStatement(c.grouping));
        EXPECT_TRUE(plan.contains(QLatin1String(c.index))) << plan.toStdString();
        EXPECT_FALSE(plan.contains("B-TREE FOR GROUP BY")) << plan.toStdString();
    }
}

// What the completed orders brought per class of their customers now: a class losing money
// takes its colour without a slice; other stages count nowhere.
TEST(CustomerContributionDataTest, SumsPerClassGradeAndCity)
{
    TestProgramFolder folder;
    for (const char *name : {"A", "B", "C"})
        rows::customerClass(name);
    rows::memberGrade("金").add();
    rows::customer("a").className("A").grade("金").set("City", "杭州").add();
    rows::customer("b").className("B").set("City", "").add();
    rows::customer("c").className("C").set("City", "北京").add();
    rows::order("1").customer("a").stage("交易完成").profit(10).received(100).add();
    rows::order("2").customer("b").stage("交易完成").profit(-5).received(20).add();
    rows::order("3").customer("c").stage("交易完成").profit(4).received(30).add();
    rows::order("4").customer("c").stage("交易完成").profit(3).received(30).add();
    rows::order("5").customer("a").stage("交易取消").profit(99).received(99).add();
    rows::order("6").customer("nobody").stage("交易完成").profit(50).received(50).add();

    struct Case
    {
        CustomerGrouping grouping;
        ContributionMeasure measure;
        QList<PieSlice> slices;
    };
    const Case cases[] = {
        {CustomerGrouping::Class, ContributionMeasure::Profit, {{"A", 10, Red}, {"C", 7, Blue}}},
        {CustomerGrouping::Class,
         ContributionMeasure::Received,
         {{"A", 100, Red}, {"B", 20, Aqua}, {"C", 60, Blue}}},
        {CustomerGrouping::Grade, ContributionMeasure::Profit, {{"金", 10, Red}}},
        {CustomerGrouping::Region,
         ContributionMeasure::Received,
         {{"北京", 60, Red}, {"杭州", 100, Aqua}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SlicesOfCategories(ReadCustomerContribution(c.grouping, c.measure),
                                     SliceTest::AboveZero),
                  c.slices)
            << int(c.grouping) << " " << int(c.measure);
}

// A class's contribution is the exact sum of its orders: two whose sum as doubles is
// 829257808756.8652 give 829257808756.8653.
TEST(CustomerContributionDataTest, SumsAreExact)
{
    TestProgramFolder folder;
    rows::customerClass("A");
    rows::customer("a").className("A").add();
    rows::customer("b").className("A").add();
    rows::order("1").customer("a").stage("交易完成").profit(473646770205.638).add();
    rows::order("2").customer("b").stage("交易完成").profit(355611038551.2273).add();
    const QList<ChartCategory> sums =
        ReadCustomerContribution(CustomerGrouping::Class, ContributionMeasure::Profit);
    ASSERT_EQ(sums.size(), 1);
    EXPECT_EQ(sums.first().value, MoneyFigure::fromText("829257808756.8653")->value());
}

class CustomerContributionTest : public testkit::WindowTest<TForm_staCustomer_contribute>
{
};

// Opens on the classes and the profit; choosing "交易额" redraws at once with its title; an
// empty class table gives an empty pie with the title.
TEST_F(CustomerContributionTest, FollowsTheModeAndTheMeasure)
{
    auto window = open();
    EXPECT_EQ(window->chartTitle(), "客户贡献分析（客户类别-毛利）");
    EXPECT_EQ(window->Series1->count(), 0);

    rows::customerClass("A");
    rows::customer("a").className("A").set("City", "杭州").add();
    rows::order("1").customer("a").stage("交易完成").profit(10).received(100).add();
    window->RadioButton2->click();
    EXPECT_EQ(window->chartTitle(), "客户贡献分析（客户类别-交易额）");
    EXPECT_EQ(charttest::shownSlices(window->Series1), (QList<ShownSlice>{{"A", 100, Red}}));
    window->ComboBox1->setCurrentText("按地域分布统计");
    EXPECT_EQ(window->chartTitle(), "客户贡献分析（地域-交易额）");
    EXPECT_EQ(charttest::sliceLabels(window->Series1), QStringList{"杭州"});
    window->ComboBox1->setCurrentText("按地域");
    EXPECT_EQ(window->Series1->count(), 0);
    EXPECT_EQ(window->chartTitle(), "客户贡献分析（地域-交易额）");
}

// Seven slices whatever the counts, in the first seven colours; customers without a completed
// trade count nowhere.
TEST(RepeatPurchaseTest, SevenFixedSlices)
{
    TestProgramFolder folder;
    for (const auto &[id, times] :
         {std::pair{"a", 1}, {"b", 1}, {"c", 2}, {"d", 7}, {"e", 12}, {"f", 0}, {"g", 6}})
        rows::customer(id).times(times).add();
    auto window = testkit::shownActive(std::make_unique<TForm_Stacustomer_times>());
    EXPECT_EQ(window->chartTitle(), "客户重复购买统计");
    EXPECT_TRUE(window->Panel1->isHidden());
    const QList<QColor> &cycle = ChartColourCycle();
    EXPECT_EQ(charttest::shownSlices(window->Series1),
              (QList<ShownSlice>{{"1次 33.33%", 2, cycle.at(0)},
                                 {"2次 16.67%", 1, cycle.at(1)},
                                 {"3次 0%", 0, cycle.at(2)},
                                 {"4次 0%", 0, cycle.at(3)},
                                 {"5次 0%", 0, cycle.at(4)},
                                 {"6次 16.67%", 1, cycle.at(5)},
                                 {">6次 33.33%", 2, cycle.at(6)}}));
    EXPECT_EQ(window->legendTexts(),
              (QStringList{"1次", "2次", "3次", "4次", "5次", "6次", ">6次"}));
}

// New customers of each month by their registration time; the chart opens on the last
// thirteen months and counts a registration of today in the last bar.
TEST(CustomerGrowthTest, RegistrationsOfEachMonth)
{
    TestProgramFolder folder;
    rows::customer("a").set("RegTime", "2012-03-19 09:30:00").add();
    rows::customer("b").set("RegTime", "2011-12-31 23:59:59").add();
    rows::customer("c").set("RegTime", "2011-12-01").add();
    rows::customer("d").set("RegTime", "2012-01-01 00:00:00").add();
    EXPECT_EQ(ReadNewCustomers(PeriodsOf(MonthsOfRange({2011, 11, 2012, 2}))),
              (QList<double>{0, 2, 1, 0}));
    auto window = testkit::shownActive(std::make_unique<TForm_staCustomerIncrease>());
    EXPECT_EQ(window->chartTitle(), "月度新增客户情况(2011-3至2012-3)");
    ASSERT_EQ(window->Series1->count(), 13);
    EXPECT_EQ(window->Series1->at(12), 1);
    EXPECT_EQ(window->pointLabels().first(), "三月份");
    EXPECT_EQ(window->pointLabels().last(), "三月份");
    EXPECT_EQ(window->legendTexts(), QStringList{"新增客户"});
    // The value axis starts at nothing and leaves room above the highest bar for its mark.
    const QList<QAbstractAxis *> upright =
        window->findChild<QChartView *>()->chart()->axes(Qt::Vertical);
    ASSERT_EQ(upright.size(), 1);
    const auto *values = qobject_cast<QValueAxis *>(upright.first());
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->min(), 0);
    EXPECT_GE(values->max(), 1.1);
}

} // namespace chartcustomertest
