#include "ShownFigures.h"
#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "statistics/DashboardFigures.h"
#include "statistics/sta.h"
#include "support/QueryPlan.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace dashboardtest {

// An exchange record of zt_ExchangePurchase, which only the older edition's data fill.
struct Exchange
{
    const char *status;
    const char *chargeDate;
    const char *regTime;
    double in;
    double out;
    double postageIn;
    double rate;
    double profit;
    double postFee;
    double postFee2;
};

void addExchange(const Exchange &e)
{
    Db::insertRow(MainConnStr, "zt_ExchangePurchase",
                  {{"curStatus", QString::fromUtf8(e.status)},
                   {"ChargeDate", e.chargeDate},
                   {"RegTime", e.regTime},
                   {"Money_IN", e.in},
                   {"Money_OUT", e.out},
                   {"Postage_IN", e.postageIn},
                   {"Rate", e.rate},
                   {"Profit", e.profit},
                   {"PostFee", e.postFee},
                   {"PostFee2", e.postFee2}});
}

// The day runs to the next day, the month from its first day to the first of the next month,
// December into the next year.
TEST(DashboardTest, PeriodsAreTheDayAndItsCalendarMonth)
{
    const struct
    {
        QDate today;
        const char *d, *n, *m1, *m2;
    } cases[] = {
        {{2012, 12, 5}, "2012-12-05", "2012-12-06", "2012-12-01", "2013-01-01"},
        {{2012, 8, 31}, "2012-08-31", "2012-09-01", "2012-08-01", "2012-09-01"},
        {{2012, 9, 10}, "2012-09-10", "2012-09-11", "2012-09-01", "2012-10-01"},
        {{2012, 12, 31}, "2012-12-31", "2013-01-01", "2012-12-01", "2013-01-01"},
        {{2012, 2, 29}, "2012-02-29", "2012-03-01", "2012-02-01", "2012-03-01"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.d);
        const DashboardPeriods periods = DashboardPeriodsOf(c.today);
        EXPECT_EQ(periods.day.startText(), c.d);
        EXPECT_EQ(periods.day.endText(), c.n);
        EXPECT_EQ(periods.month.startText(), c.m1);
        EXPECT_EQ(periods.month.endText(), c.m2);
    }
}

// The month's bounds hold in the figures: an order finished on the last day of the month
// counts, one finished on the first of the next month does not.
TEST(DashboardTest, MonthEndsBeforeTheFirstOfTheNextMonth)
{
    TestProgramFolder folder;
    const auto finished = [](const char *id, const char *day, double received) {
        rows::order(id).stage("交易完成").set("overTime", day).received(received).add();
    };
    finished("A", "2012-12-31", 1);
    finished("B", "2013-01-01", 10);
    finished("C", "2012-11-30", 100);
    finished("D", "2012-12-01", 1000);
    finished("E", "2012-08-31", 7);
    finished("F", "2012-09-01", 70);
    EXPECT_EQ(ComputeDashboardFigures({2012, 12, 5}, DateBasis::FinishDate).monthTurnover,
              MoneyFigure::of(1001));
    EXPECT_EQ(ComputeDashboardFigures({2012, 8, 31}, DateBasis::FinishDate).monthTurnover,
              MoneyFigure::of(7));
    EXPECT_EQ(ComputeDashboardFigures({2012, 8, 31}, DateBasis::FinishDate).dayTurnover,
              MoneyFigure::of(7));
}

// Only the orders' turnover and profit follow the basis; the counts keep the registration,
// settlement and shipping dates, the postage the shipping date, the receivables no date.
TEST(DashboardTest, OnlyTurnoverAndProfitFollowTheBasis)
{
    TestProgramFolder folder;
    // Today is 2012-03-19.
    rows::order("A")
        .stage("交易完成")
        .tradeTime("2012-03-19 15:30:00")
        .paid()
        .set("RcvTime", "2012-03-19")
        .shipped()
        .set("sndTime", "2012-03-19")
        .set("overTime", "2012-03-19")
        .received(100)
        .refunded(10)
        .profit(20)
        .actualPostage(8)
        .add();
    // Registered and cancelled today, after it was paid.
    rows::order("B")
        .stage("交易取消")
        .tradeTime("2012-03-19 09:00:00")
        .paid()
        .set("RcvTime", "2012-03-19")
        .received(50)
        .profit(5)
        .add();
    // In a foreign currency: its money counts at its rate.
    rows::order("C")
        .stage("收款发货")
        .tradeTime("2012-03-02 10:00:00")
        .paid()
        .set("RcvTime", "2012-03-02")
        .shipped()
        .set("sndTime", "2012-03-19")
        .set("Rate", 2)
        .received(30)
        .profit(7)
        .actualPostage(4.5)
        .add();
    rows::order("E")
        .stage("交易完成")
        .tradeTime("2012-02-29 23:59:59")
        .paid()
        .set("RcvTime", "2012-02-29")
        .shipped()
        .set("sndTime", "2012-03-01")
        .set("overTime", "2012-03-05")
        .received(200)
        .profit(40)
        .actualPostage(10)
        .add();
    rows::order("F").stage("确认订单").tradeTime("2012-03-19 20:00:00").tradeValue(70).add();
    rows::order("G").stage("收款发货").tradeTime("2012-01-01").tradeValue(5).add();
    rows::order("H")
        .stage("交易完成")
        .tradeTime("2012-04-01 00:00:00")
        .paid()
        .set("RcvTime", "2012-04-01")
        .shipped()
        .set("sndTime", "2012-04-01")
        .set("overTime", "2012-04-01")
        .received(1000)
        .profit(1000)
        .tradeValue(1000)
        .add();

    const struct
    {
        const char *text;
        double dayTurnover, dayProfit, monthTurnover, monthProfit;
    } cases[] = {
        {"", 90, 20, 290, 60},
        {"完成关闭日期", 90, 20, 290, 60},
        {"订单", 90, 20, 290, 60},
        {"订单成交日期", 90, 20, 150, 27},
        {"收款结算日期", 140, 25, 200, 32},
        {"发货出库日期", 150, 27, 350, 67},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const DashboardFigures f =
            ComputeDashboardFigures({2012, 3, 19}, DateBasisOf(QString::fromUtf8(c.text)));
        EXPECT_EQ(f.dayTurnover, MoneyFigure::of(c.dayTurnover));
        EXPECT_EQ(f.dayProfit, MoneyFigure::of(c.dayProfit));
        EXPECT_EQ(f.monthTurnover, MoneyFigure::of(c.monthTurnover));
        EXPECT_EQ(f.monthProfit, MoneyFigure::of(c.monthProfit));
        EXPECT_EQ(f.dayRegistered, 3);
        EXPECT_EQ(f.dayPaid, 2);
        EXPECT_EQ(f.dayShipped, 2);
        EXPECT_EQ(f.monthRegistered, 4);
        EXPECT_EQ(f.monthPaid, 3);
        EXPECT_EQ(f.monthShipped, 3);
        EXPECT_EQ(f.monthPostage, MoneyFigure::of(22.5));
        EXPECT_EQ(f.receivables, MoneyFigure::of(75));
        EXPECT_EQ(f.dayExchangeOut, MoneyFigure::of(0));
        EXPECT_EQ(f.monthExchangeIn, MoneyFigure::of(0));
    }
}

// Settled exchanges add their net intake to the turnover (the day's at face value, the
// month's at their rate) and their profit; the day's spending is their payout, the month's
// figure their intake. Unsettled ones add nothing there, but their postage and their
// registration count.
TEST(DashboardTest, ExchangesCountByTheirSettlement)
{
    TestProgramFolder folder;
    addExchange({"已结算", "2012-03-19", "2012-03-19", 30, 10, 2, 2, 3, 1, 1.5});
    addExchange({"未结算", "2012-03-19", "2012-03-19", 100, 1, 0, 1, 50, 2, 3});
    addExchange({"已结算", "2012-03-05", "2012-02-20", 5, 20, 0, 1, -1, 0.5, 0});
    addExchange({"已结算", "2012-04-01", "2012-03-31", 1000, 0, 0, 1, 1000, 1000, 0});
    for (const DateBasis basis : {DateBasis::OrderDate, DateBasis::FinishDate}) {
        const DashboardFigures f = ComputeDashboardFigures({2012, 3, 19}, basis);
        EXPECT_EQ(f.dayTurnover, MoneyFigure::of(22));
        EXPECT_EQ(f.dayProfit, MoneyFigure::of(3));
        EXPECT_EQ(f.dayExchangeOut, MoneyFigure::of(-22));
        EXPECT_EQ(f.dayNewExchanges, 2);
        EXPECT_EQ(f.monthTurnover, MoneyFigure::of(29));
        EXPECT_EQ(f.monthProfit, MoneyFigure::of(2));
        EXPECT_EQ(f.monthExchangeIn, MoneyFigure::of(29));
        EXPECT_EQ(f.monthPostage, MoneyFigure::of(8));
        EXPECT_EQ(f.monthExchanges, 3);
        EXPECT_EQ(f.dayRegistered, 0);
    }
}

// Every basis but the order date reads the index of its date, not the stage's: nearly every
// order is complete, and a day's figures must not walk them all.
TEST(DashboardTest, EachBasisReadsByItsDate)
{
    TestProgramFolder folder;
    const LedgerPeriod day{{2012, 3, 19}, {2012, 3, 19}};
    const struct
    {
        DateBasis basis;
        const char *index;
    } cases[] = {
        {DateBasis::OrderDate, "zt_Trade_TradeTime"},
        {DateBasis::SettlementDate, "zt_Trade_RcvTime"},
        {DateBasis::ShippingDate, "zt_Trade_sndTime"},
        {DateBasis::FinishDate, "zt_Trade_overTime"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        const BoundSql condition = DateBasisCondition(c.basis, day);
        const QString plan = QueryPlan(
            MainConnStr, "SELECT sum(t.Profit) FROM zt_Trade t WHERE " + condition.sql,
            condition.values);
        EXPECT_TRUE(plan.contains(QString::fromLatin1(c.index))) << plan.toStdString();
    }
}

QStringList labelTexts(const TForm_sta &window)
{
    QStringList texts;
    for (const QLabel *label :
         {window.R_yye, window.R_ml, window.DQ_ysk, window.Label1, window.R_djyw, window.R_wcwx,
          window.R_zjxs, window.Label2, window.Y_yye, window.Y_ml, window.Y_yzhj, window.Label3,
          window.Y_djyw, window.Y_wcwx, window.Y_zjxs, window.Label4})
        texts << label->text();
    return texts;
}

// The window opens with the box empty and the figures by the finish date (0元 and 0笔 on an
// empty shop); every change of the text computes again, a chosen basis as it names, a typed
// text that names none by the finish date.
TEST(DashboardTest, WindowFollowsTheBasisText)
{
    TestProgramFolder folder;
    auto empty = testkit::shownActive(std::make_unique<TForm_sta>());
    EXPECT_EQ(empty->windowTitle(), "经营看板");
    EXPECT_EQ(labelTexts(*empty),
              QStringList({"营业额：0元", "毛利：0元", "当前应收款：0元", "退换支出金额：0元",
                           "登记交易：0笔", "收到货款：0笔", "发货：0笔", "新建退换：0笔",
                           "营业额：0元", "毛利：0元", "邮资合计：0元", "退换支出金额：0元",
                           "登记交易：0笔", "收到货款：0笔", "发货：0笔", "退换单：0笔"}));
    EXPECT_EQ(empty->ComboBox1->count(), 4);
    empty.reset();

    rows::order("A")
        .stage("交易完成")
        .tradeTime("2012-03-19 15:30:00")
        .set("overTime", "2012-03-19")
        .received(1234.5)
        .profit(0.1)
        .add();
    rows::order("B").stage("收款发货").tradeTime("2012-03-19 16:00:00").received(0.25).add();
    auto window = testkit::shownActive(std::make_unique<TForm_sta>());
    EXPECT_EQ(window->ComboBox1->currentText(), "");
    EXPECT_EQ(window->R_yye->text(), "营业额：1234.5元");
    EXPECT_EQ(window->R_ml->text(), "毛利：0.1元");
    EXPECT_EQ(window->R_djyw->text(), "登记交易：2笔");

    window->ComboBox1->setCurrentIndex(0); // 订单成交日期
    EXPECT_EQ(window->R_yye->text(), "营业额：1234.75元");
    EXPECT_EQ(window->Y_yye->text(), "营业额：1234.75元");
    window->ComboBox1->lineEdit()->clear();
    EXPECT_EQ(window->R_yye->text(), "营业额：1234.5元");
    testkit::typeText(window->ComboBox1->lineEdit(), "订单成交日期");
    EXPECT_EQ(window->R_yye->text(), "营业额：1234.75元");
    testkit::typeText(window->ComboBox1->lineEdit(), "订单成交日期x");
    EXPECT_EQ(window->R_yye->text(), "营业额：1234.5元");
}

} // namespace dashboardtest
