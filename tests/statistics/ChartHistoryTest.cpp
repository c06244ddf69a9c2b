#include "ShownFigures.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "statistics/MonthPostage.h"
#include "statistics/MonthRange.h"
#include "statistics/OperatingHistory.h"
#include "statistics/OrderCycles.h"
#include "statistics/StaDay.h"
#include "statistics/StaMonth.h"
#include "statistics/StaOrderLife.h"
#include "statistics/sta_PostageMonth.h"
#include "support/PaintedTexts.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QBarSet>
#include <QChartView>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace charthistorytest {

// An exchange record of the older edition.
void exchange(const QString &status, const QString &chargeDate, double moneyIn, double moneyOut,
              double postageIn, double rate, double profit)
{
    Db::insertRow(MainConnStr, QStringLiteral("zt_ExchangePurchase"),
                  {{"curStatus", status},
                   {"ChargeDate", chargeDate},
                   {"Money_IN", moneyIn},
                   {"Money_OUT", moneyOut},
                   {"Postage_IN", postageIn},
                   {"Rate", rate},
                   {"Profit", profit}});
}

rows::Order completed(const QString &id, const QString &overTime)
{
    return rows::order(id).stage("交易完成").set("overTime", overTime);
}

QList<double> valuesOf(const QBarSet *set)
{
    QList<double> values;
    for (int i = 0; i < set->count(); ++i)
        values.append(set->at(i));
    return values;
}

QList<double> valuesOf(const QLineSeries *line)
{
    QList<double> values;
    for (const QPointF &point : line->points())
        values.append(point.y());
    return values;
}

// The longest figures a chart shows side by side: turnover and profit near the largest amount,
// and their texts as the chart shows the amounts held.
const double LongestTurnover = 922337203685476.75;
const double LongestProfit = 142970649137951.7052;
QStringList longestTexts()
{
    return {MoneyFigure::of(LongestTurnover).text(), MoneyFigure::of(LongestProfit).text()};
}

// `view` writes each of the value texts `values` `count` times in all: inside the chart, none
// covering another, nor any other text of the chart (its title, axes and legend).
void expectValueTextsApart(QChartView *view, const QStringList &values, int count)
{
    QApplication::processEvents();
    QList<QRectF> marks;
    QList<QRectF> others;
    for (const testkit::PaintedText &painted : testkit::TextsPaintedBy(view))
        (values.contains(painted.text) ? marks : others).append(painted.box);
    EXPECT_EQ(marks.size(), count);
    const QRectF chart(QPointF(0, 0), QSizeF(view->size()));
    for (qsizetype i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(chart.contains(marks.at(i)));
        for (qsizetype j = i + 1; j < marks.size(); ++j)
            EXPECT_FALSE(marks.at(i).intersects(marks.at(j))) << j;
        for (const QRectF &other : std::as_const(others))
            EXPECT_FALSE(marks.at(i).intersects(other));
    }
}

// The months of a range, their captions, periods and title; fewer than two months is no range.
TEST(MonthRangeTest, MonthsCaptionsPeriodsAndTitle)
{
    struct Case
    {
        MonthRange range;
        QStringList captions;
    };
    const Case cases[] = {
        {{2011, 11, 2012, 2}, {"十一月份", "十二月份", "一月份", "二月份"}},
        {{2011, 12, 2012, 1}, {"十二月份", "一月份"}},
        {{2011, 3, 2012, 3},
         {"三月份", "四月份", "五月份", "六月份", "七月份", "八月份", "九月份", "十月份",
          "十一月份", "十二月份", "一月份", "二月份", "三月份"}},
        {{2012, 3, 2012, 3}, {}},
        {{2012, 3, 2011, 4}, {}},
        {{2012, 3, 2012, 2}, {}},
    };
    for (const Case &c : cases) {
        QStringList captions;
        for (const RangeMonth &month : MonthsOfRange(c.range))
            captions.append(MonthCaption(month.month));
        EXPECT_EQ(captions, c.captions) << c.range.startYear << "-" << c.range.startMonth;
    }
    const QList<RangeMonth> months = MonthsOfRange({2011, 3, 2012, 3});
    EXPECT_EQ(months.at(6).span.start, "2011-09-01");
    EXPECT_EQ(months.at(6).span.end, "2011-10-01");
    EXPECT_EQ(months.at(9).span.start, "2011-12-01");
    EXPECT_EQ(months.at(9).span.end, "2012-01-01");
    EXPECT_EQ(MonthsBetween(2011, 11, 2012, 2), 3);
    EXPECT_EQ(MonthCaption(13), "");
    EXPECT_EQ(MonthRangeTitle("月经营历程(", {2011, 11, 2012, 2}, ")"),
              "月经营历程(2011-11至2012-2)");
    EXPECT_EQ(MonthRangeTitle("订单处理周期(", {2011, 3, 2012, 3}, ")(天)"),
              "订单处理周期(2011-3至2012-3)(天)");
}

TEST(MonthRangeTest, DaysOfMonth)
{
    struct Case
    {
        int year;
        int month;
        int days;
    };
    for (const Case &c :
         {Case{2012, 3, 31}, Case{2012, 2, 29}, Case{2013, 2, 28}, Case{1900, 2, 28},
          Case{2000, 2, 29}, Case{2012, 4, 30}, Case{2012, 12, 31}, Case{2012, 11, 30}})
        EXPECT_EQ(DaysOfMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

// Turnover and profit by day: completed orders by their finish date alone, settled exchanges
// by their settlement date; other stages, unsettled exchanges and other months count nowhere.
TEST(DayChartTest, FiguresOfEachDay)
{
    TestProgramFolder folder;
    completed("A", "2012-03-31")
        .received(10)
        .refunded(2)
        .set("Rate", 2)
        .profit(3)
        .tradeTime("2012-01-05 08:00:00")
        .set("RcvTime", "2012-02-01")
        .set("sndTime", "2012-02-02")
        .add();
    completed("B", "2012-03-31").received(5).profit(1).add();
    rows::order("C").stage("收款发货").set("overTime", "2012-03-31").received(100).profit(50).add();
    completed("D", "2012-04-01").received(100).profit(50).add();
    exchange("已结算", "2012-03-05", 20, 5, 3, 1, 4);
    exchange("未结算", "2012-03-05", 100, 0, 0, 1, 100);
    exchange("已结算", "2012-03-31", 1, 0, 0, 1.5, 0.5);

    const QList<QList<MoneyFigure>> figures = ReadDayFigures(2012, 3);
    ASSERT_EQ(figures.size(), 2);
    ASSERT_EQ(figures.at(0).size(), 31);
    EXPECT_EQ(figures.at(0).at(30), MoneyFigure::of(16 + 5 + 1.5));
    EXPECT_EQ(figures.at(1).at(30), MoneyFigure::of(3 + 1 + 0.5));
    EXPECT_EQ(figures.at(0).at(4), MoneyFigure::of(18));
    EXPECT_EQ(figures.at(1).at(4), MoneyFigure::of(4));
    EXPECT_EQ(figures.at(0).at(0), MoneyFigure::of(0));
    EXPECT_EQ(figures.at(1).at(0), MoneyFigure::of(0));
    EXPECT_EQ(ReadDayFigures(2012, 2).at(0).size(), 29);
}

class DayChartWindowTest : public testkit::WindowTest<TForm_staDay>
{
};

// Opens on the current month; 确定 draws the month in the boxes, one point per day labelled
// by its number.
TEST_F(DayChartWindowTest, DrawsEachDayOfTheMonth)
{
    completed("A", "2012-03-02").received(7).profit(2).add();
    completed("B", "2013-02-28").received(9).profit(1).add();
    auto window = open();
    EXPECT_EQ(window->CSpinEdit2->value(), 2012);
    EXPECT_EQ(window->CSpinEdit1->value(), 3);
    EXPECT_EQ(window->chartTitle(), "2012年3月份日经营历程");
    EXPECT_EQ(window->pointLabels().size(), 31);
    EXPECT_EQ(window->pointLabels().first(), "1");
    EXPECT_EQ(window->pointLabels().last(), "31");
    EXPECT_EQ(valuesOf(window->Series1).at(1), 7);
    EXPECT_EQ(valuesOf(window->Series2).at(1), 2);
    EXPECT_EQ(valuesOf(window->Series1).at(0), 0);

    window->CSpinEdit2->setValue(2013);
    window->CSpinEdit1->setValue(2);
    window->suiButton1->click();
    EXPECT_EQ(window->chartTitle(), "2013年2月份日经营历程");
    EXPECT_EQ(window->pointLabels().size(), 28);
    EXPECT_EQ(valuesOf(window->Series1).size(), 28);
    EXPECT_EQ(valuesOf(window->Series1).at(27), 9);
    EXPECT_EQ(window->CSpinEdit2->maximum(), 2100);

    // A month typed past the box's range reaches the run clamped.
    for (const auto &[typed, title] :
         {std::pair{"13", "2013年12月份日经营历程"}, {"0", "2013年1月份日经营历程"}}) {
        window->CSpinEdit1->findChild<QLineEdit *>()->setText(QString::fromLatin1(typed));
        window->suiButton1->click();
        EXPECT_EQ(window->chartTitle(), QString::fromUtf8(title));
    }
    EXPECT_EQ(window->CSpinEdit1->value(), 1);

    // Enter in a box presses 确定.
    window->CSpinEdit1->setValue(4);
    QTest::keyClick(window->CSpinEdit1, Qt::Key_Return);
    EXPECT_EQ(window->chartTitle(), "2013年4月份日经营历程");
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

// Each point's value is written in full just above it, not in the chart component's six
// significant digits (123457) or with an exponent.
TEST_F(DayChartWindowTest, WritesEachValueInFullAboveItsPoint)
{
    completed("A", "2012-03-02").received(123456.78).profit(5e10).add();
    auto window = open();
    window->resize(900, 600);
    QApplication::processEvents();
    const QList<testkit::PaintedText> texts = testkit::TextsPaintedBy(window->Chart1);
    const auto markOf = [&](const QString &text) {
        for (const testkit::PaintedText &painted : texts) {
            if (painted.text == text)
                return painted.at;
        }
        ADD_FAILURE() << "no mark " << text.toStdString();
        return QPointF();
    };
    QChart *chart = window->Chart1->chart();
    for (const auto &[text, line] : {std::pair{QStringLiteral("123456.78"), window->Series1},
                                     std::pair{QStringLiteral("50000000000"), window->Series2}}) {
        SCOPED_TRACE(text.toStdString());
        const QPointF mark = markOf(text);
        const QPointF point = window->Chart1->mapFromScene(
            chart->mapToScene(chart->mapToPosition(line->at(1), line)));
        EXPECT_LT(mark.x(), point.x());
        EXPECT_GT(mark.x() + 100, point.x());
        EXPECT_LT(mark.y(), point.y());
        EXPECT_GT(mark.y() + 30, point.y());
    }
    for (const testkit::PaintedText &painted : texts)
        EXPECT_FALSE(painted.text.contains(u'e')) << painted.text.toStdString();
}

// The longest figures on every day of a month: each still written in full, none over another.
TEST_F(DayChartWindowTest, LongFiguresOnEveryDayStayApart)
{
    for (int day = 1; day <= 31; ++day)
        completed(QStringLiteral("T%1").arg(day),
                  QStringLiteral("2012-03-%1").arg(day, 2, 10, QLatin1Char('0')))
            .received(LongestTurnover)
            .profit(LongestProfit)
            .add();
    auto window = open();
    expectValueTextsApart(window->Chart1, longestTexts(), 62);
}

// Sales and profit of each month: the orders by their finish date, the settled exchanges by
// their settlement date.
TEST(MonthChartTest, FiguresOfEachMonth)
{
    TestProgramFolder folder;
    completed("A", "2011-12-01").received(10).profit(3).add();
    completed("B", "2011-12-31").received(5).refunded(1).profit(1).add();
    completed("C", "2012-01-01").received(7).profit(2).add();
    rows::order("D").stage("交易取消").set("overTime", "2011-12-10").received(50).add();
    exchange("已结算", "2011-12-15", 4, 1, 1, 1, 2);
    exchange("未结算", "2011-12-15", 40, 0, 0, 1, 20);
    const QList<RangeMonth> months = MonthsOfRange({2011, 11, 2012, 2});
    const QList<QList<MoneyFigure>> figures = ReadMonthFigures(PeriodsOf(months));
    EXPECT_EQ(figures.at(0), shownfigures::figuresOf({0, 10 + 4 + 4, 7, 0}));
    EXPECT_EQ(figures.at(1), shownfigures::figuresOf({0, 3 + 1 + 2, 2, 0}));
}

class MonthChartWindowTest : public testkit::WindowTest<TForm_staMonth>
{
};

// The month chart opens on the last thirteen months; a range of fewer than two months says so
// and keeps the chart as it was.
TEST_F(MonthChartWindowTest, RunsTheRangeAndRefusesAnEmptyOne)
{
    completed("A", "2011-12-20").received(10).profit(3).add();
    auto window = open();
    EXPECT_EQ(window->chartTitle(), "月经营历程(2011-3至2012-3)");
    EXPECT_EQ(window->pointLabels().size(), 13);
    EXPECT_EQ(valuesOf(window->Series1).at(9), 10);
    EXPECT_EQ(valuesOf(window->Series2).at(9), 3);

    window->CSpinEdit1->setValue(2011);
    window->CSpinEdit2->setValue(11);
    window->CSpinEdit3->setValue(2012);
    window->CSpinEdit4->setValue(2);
    window->suiButton1->click();
    EXPECT_EQ(window->chartTitle(), "月经营历程(2011-11至2012-2)");
    EXPECT_EQ(window->pointLabels(), (QStringList{"十一月份", "十二月份", "一月份", "二月份"}));
    EXPECT_EQ(valuesOf(window->Series1), (QList<double>{0, 10, 0, 0}));

    for (int endMonth : {11, 10}) {
        window->CSpinEdit3->setValue(2011);
        window->CSpinEdit4->setValue(endMonth);
        window->suiButton1->click();
        EXPECT_EQ(folder.dialogs().shown().size(), 1);
        EXPECT_EQ(folder.dialogs().shown().last().text, "无效时间段！");
        folder.dialogs().clear();
        EXPECT_EQ(window->chartTitle(), "月经营历程(2011-11至2012-2)");
        EXPECT_EQ(window->pointLabels().size(), 4);
    }
}

// Sales and profit at the longest figures in every month, bars side by side: each value is
// written in full where it can be read, over no other.
TEST_F(MonthChartWindowTest, LongFiguresOfNeighbouringBarsStayApart)
{
    const MonthRange range{2011, 3, 2012, 3};
    for (const RangeMonth &month : MonthsOfRange(range))
        completed(month.span.start, month.span.start)
            .received(LongestTurnover)
            .profit(LongestProfit)
            .add();
    auto window = open();
    expectValueTextsApart(window->Chart1, longestTexts(), 26);
    window->resize(1400, 700);
    expectValueTextsApart(window->Chart1, longestTexts(), 26);
}

// The year boxes reach past 2020: a shop opening the chart in 2031 sees 2030 to 2031.
TEST(MonthChartYearsTest, YearsRunTo2100)
{
    TestProgramFolder::Options options;
    options.now = QDateTime(QDate(2031, 6, 2), QTime(9, 0));
    TestProgramFolder folder(options);
    auto window = testkit::shownActive(std::make_unique<TForm_staMonth>());
    EXPECT_EQ(window->chartTitle(), "月经营历程(2030-6至2031-6)");
    EXPECT_EQ(window->CSpinEdit3->maximum(), 2100);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

// Averages as the chart shows them: the sum over the count (none counting as one), cut at
// 1/10000, then rounded to one decimal with halves away from zero.
TEST(OrderCycleTest, AverageDays)
{
    struct Case
    {
        double sum;
        qint64 orders;
        double average;
    };
    for (const Case &c : {Case{5, 3, 1.7}, Case{4, 3, 1.3}, Case{0.5, 2, 0.3}, Case{0, 0, 0},
                          Case{14, 2, 7}, Case{1, 2, 0.5}, Case{3, 0, 3}, Case{0.15, 1, 0.2}})
        EXPECT_DOUBLE_EQ(AverageDays(c.sum, c.orders), c.average) << c.sum << "/" << c.orders;
}

// The days of each order from its registration go to the month of its finish date; an order
// without a payment or shipping date counts in the divisor and adds nothing.
TEST(OrderCycleTest, SumsOfEachMonth)
{
    TestProgramFolder folder;
    completed("A", "2012-03-05")
        .tradeTime("2012-03-01")
        .set("RcvTime", "2012-03-02")
        .set("sndTime", "2012-03-03")
        .add();
    completed("B", "2012-03-20")
        .tradeTime("2012-03-10")
        .set("RcvTime", "2012-03-10")
        .set("sndTime", "2012-03-12")
        .add();
    completed("C", "2012-02-03").tradeTime("2012-01-25").add();
    rows::order("D").stage("收款发货").set("overTime", "2012-03-06").tradeTime("2012-03-01").add();
    const QList<OrderCycleSums> cycles =
        ReadOrderCycles(PeriodsOf(MonthsOfRange({2012, 1, 2012, 3})));
    ASSERT_EQ(cycles.size(), 3);
    EXPECT_EQ(cycles.at(0).orders, 0);
    EXPECT_EQ(cycles.at(1).orders, 1);
    EXPECT_DOUBLE_EQ(cycles.at(1).toFinish, 9);
    EXPECT_DOUBLE_EQ(cycles.at(1).toPayment, 0);
    EXPECT_EQ(cycles.at(2).orders, 2);
    EXPECT_DOUBLE_EQ(AverageDaysToFinish(cycles.at(2)), 7);
    EXPECT_DOUBLE_EQ(AverageDaysToPayment(cycles.at(2)), 0.5);
    EXPECT_DOUBLE_EQ(AverageDaysToShipping(cycles.at(2)), 2);
}

class OrderCycleWindowTest : public testkit::WindowTest<TForm_staOrderLife>
{
};

// Three rows of bars in the legend order 登记-完成, 登记-发货, 登记-收款; a month without
// completed orders gives three bars of 0.
TEST_F(OrderCycleWindowTest, ThreeRowsOfBars)
{
    completed("A", "2012-02-05")
        .tradeTime("2012-02-01 12:00:00")
        .set("RcvTime", "2012-02-02")
        .set("sndTime", "2012-02-03")
        .add();
    auto window = open();
    EXPECT_EQ(window->chartTitle(), "订单处理周期(2011-3至2012-3)(天)");
    window->CSpinEdit1->setValue(2012);
    window->CSpinEdit2->setValue(1);
    window->suiButton1->click();
    EXPECT_EQ(window->legendTexts(), (QStringList{"登记-完成", "登记-发货", "登记-收款"}));
    EXPECT_EQ(valuesOf(window->Series1), (QList<double>{0, 3.5, 0}));
    EXPECT_EQ(valuesOf(window->Series3), (QList<double>{0, 1.5, 0}));
    EXPECT_EQ(valuesOf(window->Series2), (QList<double>{0, 0.5, 0}));
    EXPECT_EQ(window->Series3->brush().gradient()->stops().last().second, QColor(255, 255, 0));
}

// The postage of each month: shipped orders' actual postage by their shipping date, whatever
// their stage, and the exchange records' postage by theirs, whatever their settlement.
TEST(PostageChartTest, PostageOfEachMonth)
{
    TestProgramFolder folder;
    rows::order("A")
        .stage("确认订单")
        .shipped()
        .set("sndTime", "2012-03-31")
        .actualPostage(8)
        .add();
    rows::order("B")
        .stage("交易完成")
        .shipped()
        .set("sndTime", "2012-01-01")
        .actualPostage(2)
        .add();
    rows::order("C").shipped(false).set("sndTime", "2012-03-10").actualPostage(4).add();
    for (const char *status : {"已结算", "未结算"})
        Db::insertRow(MainConnStr, QStringLiteral("zt_ExchangePurchase"),
                      {{"curStatus", status}, {"sndDate", "2012-03-15"}, {"PostFee", 5}});
    EXPECT_EQ(MonthPostage(PeriodsOf(MonthsOfRange({2011, 12, 2012, 3}))),
              shownfigures::figuresOf({0, 2, 0, 18}));
}

class PostageWindowTest : public testkit::WindowTest<TForm_sta_PostageMonth>
{
};

// One row of red bars; the legend lists every bar with its value and caption.
TEST_F(PostageWindowTest, LegendListsTheBars)
{
    rows::order("A").shipped().set("sndTime", "2012-01-31").actualPostage(8.5).add();
    auto window = open();
    EXPECT_EQ(window->chartTitle(), "邮资月度统计(2011-3至2012-3)");
    window->CSpinEdit1->setValue(2011);
    window->CSpinEdit2->setValue(12);
    window->CSpinEdit3->setValue(2012);
    window->CSpinEdit4->setValue(1);
    window->suiButton1->click();
    EXPECT_EQ(window->pointLabels(), (QStringList{"十二月份", "一月份"}));
    EXPECT_EQ(valuesOf(window->Series1), (QList<double>{0, 8.5}));
    EXPECT_EQ(window->legendTexts(), (QStringList{"0 十二月份", "8.5 一月份"}));
    window->suiButton1->click();
    EXPECT_EQ(window->legendTexts().size(), 2);
}

} // namespace charthistorytest
