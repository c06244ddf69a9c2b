/*
 * Checks the running totals kept on a customer row: points, amounts, profit, number of orders,
 * grade and the pre-deposit balance. SetUp builds one buyer with one order, T1, made of a goods
 * line and a bundle line, plus the grades and the settings that steer the points. The tests book,
 * settle or reopen that order and compare the customer row before and after. Settling also stores
 * line profits and sets bOver on the lines, and reopening clears bOver again. Points and
 * pre-deposit payments leave rows in their own ledger tables, which are checked alongside.
 */
#include "core/AppGlobals.h"
#include "operations/CustomerTotals.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace customertotals_test {

// The zt_baseInfo columns that steer the points. The cases fill it by position, so the order of
// the fields matters: {true, true, 10, 0} sets them from top to bottom.
struct Settings
{
    // When off, no points are booked and the grade stays, but amounts, profit and order count are
    // still added.
    bool bScore = true;
    // Chooses the amount that earns points: 105 with postage or 95 without it for T1.
    bool bIncludePostage = false;
    // Money needed for one point. With 0 no points are earned.
    double bScore_Value = 10;
    // 0 earns points from money; 1 earns the points set on the goods, times the quantity.
    int ScoreStyle = 0;
};

class CustomerTotalsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Other grades in the table could also match, so only the three below may remain.
        Db::exec(MainConnStr, "DELETE FROM zt_member_Grade");
        Db::insertRow(MainConnStr, "zt_member_Grade",
                      {{"Grade", "银卡"}, {"bScore", 1}, {"score1", 0}, {"score2", 100}});
        // This range meets the one before it at 100, and the bounds themselves are excluded, so
        // 100 points belong to neither.
        Db::insertRow(MainConnStr, "zt_member_Grade",
                      {{"Grade", "金卡"}, {"bScore", 1}, {"score1", 100}, {"score2", 500}});
        // Its range covers nearly everything, but with bScore 0 it must never be chosen by points.
        Db::insertRow(MainConnStr, "zt_member_Grade",
                      {{"Grade", "贵宾"}, {"bScore", 0}, {"score1", 0}, {"score2", 100000}});
        setSettings(Settings());
        // 普通 is not in the grade table, so seeing it in a result means that no range matched and
        // the old grade was kept.
        rows::customer("buyer").grade("普通").points(0).preDeposit(100).add();
        // For the two units in T1 this gives a cost of 2 x 6 = 12 and, with ScoreStyle 1, 2 x 3 =
        // 6 points.
        rows::goods("A").averageCost(6).points(3).add();
        rows::goods("P1").averageCost(2).points(1).add();
        // One K costs 2 x 2 = 4 through its parts. The point set on P1 does not count when it is
        // sold inside a bundle.
        rows::bundle("K").part("P1", 2).add();
        // The order's profit of 35.5 is a stored figure of its own, deliberately different from
        // the line profits, which add up to 18.
        rows::order("T1")
            .customer("buyer")
            .profit(35.5)
            .line(rows::line("A", 2).total(25))
            .line(rows::line("K", 1).total(9).bundle())
            .add();
    }

    // Replaces the whole row, so columns not named here fall back to the table's defaults.
    void setSettings(const Settings &s)
    {
        Db::exec(MainConnStr, "DELETE FROM zt_baseInfo");
        Db::insertRow(MainConnStr, "zt_baseInfo",
                      {{"bScore", s.bScore ? 1 : 0},
                       {"bIncludePostage", s.bIncludePostage ? 1 : 0},
                       {"bScore_Value", s.bScore_Value},
                       {"ScoreStyle", s.ScoreStyle}});
    }

    // first() needs a row, so the buyer must exist whenever this is called.
    QSqlRecord customer()
    {
        return Db::select(MainConnStr,
                          "SELECT score,amount,amount_include_ship,profit,times,memberGrade,"
                          "LastTradeDate,preDeposit FROM zt_Customer WHERE customerID = 'buyer'")
            .first();
    }

    // Joins the columns in the order customer() selects them, so one comparison covers the whole
    // state. Changing that select changes the expected text in the settling test.
    QString totals()
    {
        const QSqlRecord c = customer();
        QStringList parts;
        for (int i = 0; i < c.count(); ++i)
            parts << c.value(i).toString();
        return parts.join('|');
    }

    int ledgerRows()
    {
        return Db::scalar(MainConnStr, "SELECT count(*) FROM zt_CustomerScore").toInt();
    }

    TestProgramFolder folder;
};

TEST_F(CustomerTotalsTest, GradeIsTheOneWhoseRangeHoldsThePointsStrictly)
{
    // A grade fits when score1 < points < score2. So 101 and 499 are 金卡, while 100 and 500 sit on
    // a bound and give back the grade passed in.
    const struct
    {
        int points;
        const char *grade;
    } cases[] = {
        {100, "普通"}, {101, "金卡"}, {50, "银卡"}, {499, "金卡"},
        {500, "普通"}, {0, "普通"},   {-5, "普通"}, {100000, "普通"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetGradeForPoints("普通", c.points), c.grade) << c.points;
    EXPECT_EQ(GetGradeForPoints("银卡", 50), "银卡");
}

TEST_F(CustomerTotalsTest, PointsOfAnOrderFollowTheSettings)
{
    // T1 earns 105 / 10 = 10.5 points with postage, 95 / 10 = 9.5 without, or 6 by goods units.
    // Where the result is 0, no ledger row is written.
    const struct
    {
        const char *what;
        Settings settings;
        double score;
        bool ledger;
    } cases[] = {
        {"with postage", {true, true, 10, 0}, 10.5, true},
        {"goods value only", {true, false, 10, 0}, 9.5, true},
        {"no money per point", {true, false, 0, 0}, 0, false},
        {"points per goods unit, bundles earn nothing", {true, false, 10, 1}, 6, true},
        {"no points", {false, true, 10, 0}, 0, false},
    };
    for (const auto &c : cases) {
        // The same order is booked again in each case, so the totals have to start from zero each
        // time. Calling AddTradeToCustomer directly does not stop at an order already booked.
        Db::exec(MainConnStr, "UPDATE zt_Customer SET score = 0, amount = 0, "
                              "amount_include_ship = 0, profit = 0, times = 0, "
                              "memberGrade = '普通', LastTradeDate = NULL");
        Db::exec(MainConnStr, "DELETE FROM zt_CustomerScore");
        setSettings(c.settings);
        AddTradeToCustomer("T1", "buyer", 105, 95, "");
        const QSqlRecord r = customer();
        EXPECT_DOUBLE_EQ(r.value("score").toDouble(), c.score) << c.what;
        // The postage setting affects only the points: both amounts are added as passed, whatever
        // the setting.
        EXPECT_DOUBLE_EQ(r.value("amount").toDouble(), 95) << c.what;
        EXPECT_DOUBLE_EQ(r.value("amount_include_ship").toDouble(), 105) << c.what;
        // Not among the arguments: the profit comes from the order itself.
        EXPECT_DOUBLE_EQ(r.value("profit").toDouble(), 35.5) << c.what;
        EXPECT_EQ(r.value("times").toInt(), 1) << c.what;
        EXPECT_EQ(r.value("LastTradeDate").toString(), "2012-03-19") << c.what;
        // Grades move only while points are booked.
        EXPECT_EQ(r.value("memberGrade").toString(),
                  c.settings.bScore && c.score > 1 ? "银卡" : "普通")
            << c.what;
        ASSERT_EQ(ledgerRows(), c.ledger ? 1 : 0) << c.what;
        if (c.ledger) {
            const QSqlRecord l = Db::select(MainConnStr, "SELECT \"Date\",Score,Remark,Customer "
                                                         "FROM zt_CustomerScore")
                                     .first();
            // The ledger keeps the time as well, while the customer row holds just the date.
            EXPECT_EQ(l.value("Date").toString(), "2012-03-19 10:00:00");
            EXPECT_DOUBLE_EQ(l.value("Score").toDouble(), c.score);
            EXPECT_EQ(l.value("Remark").toString(), "根据策略生成积分(系统)");
            EXPECT_EQ(l.value("Customer").toString(), "buyer");
        }
    }
}

TEST_F(CustomerTotalsTest, NewBalanceIsCutToWholePointsForTheGrade)
{
    // Each booking adds 9.5 points. From 91.0 the balance is 100.5, which uncut would lie inside
    // the 金卡 range; cut to 100 it is on the bound and matches nothing.
    const struct
    {
        double before;
        const char *grade;
    } cases[] = {
        {41.4, "银卡"}, // 50.9 is looked up as 50
        {90.5, "普通"}, // 100.0 sits on the boundary
        {91.0, "普通"}, // 100.5 is still 100
        {91.5, "金卡"}, // 101
    };
    for (const auto &c : cases) {
        // The grade is reset too, since an unmatched balance keeps the old grade and would show
        // the previous case's result.
        Db::exec(MainConnStr, "UPDATE zt_Customer SET score = ?, memberGrade = '普通'", {c.before});
        AddTradeToCustomer("T1", "buyer", 0, 95, "");
        EXPECT_EQ(customer().value("memberGrade").toString(), c.grade) << c.before;
    }
}

TEST_F(CustomerTotalsTest, SettlingBooksTheOrderAndItsLineProfitsOnce)
{
    SettleTrade("T1", "张三", "buyer", 105, 95, "");
    const QString once = totals();
    // 9.5 points cut to 9 give 银卡. The last figure, the pre-deposit of 100, is untouched by
    // settling.
    EXPECT_EQ(once, "9.5|95|105|35.5|1|银卡|2012-03-19|100");
    // RecID order is the order of adding: line A first, then the bundle K.
    const Db::Rows lines =
        Db::select(MainConnStr, "SELECT Profit,bOver FROM zt_TradeGoods ORDER BY RecID");
    // A: 25 - 2 x 6; the bundle K: 9 - 1 x (2 x 2).
    EXPECT_DOUBLE_EQ(lines.at(0).value(0).toDouble(), 13);
    EXPECT_DOUBLE_EQ(lines.at(1).value(0).toDouble(), 5);
    EXPECT_EQ(lines.at(0).value(1).toInt(), 1);
    EXPECT_EQ(lines.at(1).value(1).toInt(), 1);

    // A repeated settling must change neither the totals nor the ledger.
    SettleTrade("T1", "张三", "buyer", 105, 95, "");
    EXPECT_EQ(totals(), once);
    EXPECT_EQ(ledgerRows(), 1);
}

TEST_F(CustomerTotalsTest, ReopeningTakesOffExactlyWhatFinishingBooked)
{
    const QString before = totals();
    SettleTrade("T1", "张三", "buyer", 105, 95, "");
    const QString once = totals();

    // The caller passes the amounts again, and they must equal those used for settling if the sums
    // are to return to zero.
    ReopenTrade("T1", "", "buyer", 105, 95);
    const QSqlRecord reopened = customer();
    EXPECT_DOUBLE_EQ(reopened.value("score").toDouble(), 0);
    EXPECT_DOUBLE_EQ(reopened.value("amount").toDouble(), 0);
    EXPECT_DOUBLE_EQ(reopened.value("amount_include_ship").toDouble(), 0);
    EXPECT_DOUBLE_EQ(reopened.value("profit").toDouble(), 0);
    EXPECT_EQ(reopened.value("times").toInt(), 0);
    // Both lines are open again, which is what allows the order to be settled a second time below.
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT sum(bOver) FROM zt_TradeGoods").toInt(), 0);
    // The line profits stay stored after reopening: 13 + 5.
    EXPECT_DOUBLE_EQ(Db::scalar(MainConnStr, "SELECT sum(Profit) FROM zt_TradeGoods").toDouble(),
                     18);

    SettleTrade("T1", "张三", "buyer", 105, 95, "");
    EXPECT_EQ(totals(), once);
    // Guards against a settling that does nothing, for which the comparison above would hold as
    // well.
    EXPECT_NE(totals(), before);
}

TEST_F(CustomerTotalsTest, ReopeningTwiceOrAnOpenOrderTakesOffNothing)
{
    const QString before = totals();
    // T1 has not been settled yet, so there is nothing to take off.
    ReopenTrade("T1", "", "buyer", 105, 95);
    EXPECT_EQ(totals(), before);
    SettleTrade("T1", "张三", "buyer", 105, 95, "");
    ReopenTrade("T1", "", "buyer", 105, 95);
    // The second reopening is measured against the state after the first, not against the start,
    // since only the sums are expected to return to zero.
    const QString reopened = totals();
    ReopenTrade("T1", "", "buyer", 105, 95);
    EXPECT_EQ(totals(), reopened);
    EXPECT_DOUBLE_EQ(customer().value("score").toDouble(), 0);
    EXPECT_EQ(customer().value("times").toInt(), 0);
}

TEST_F(CustomerTotalsTest, ReopeningUsesTheSettingsOfItsOwnTime)
{
    setSettings({true, true, 10, 0});
    SettleTrade("T1", "张三", "buyer", 105, 95, "");
    // The points to take off are worked out anew from the current settings, not read from what was
    // booked, so a change in between leaves a difference.
    setSettings({true, false, 10, 0});
    ReopenTrade("T1", "", "buyer", 105, 95);
    EXPECT_DOUBLE_EQ(customer().value("score").toDouble(), 1.0); // 10.5 booked, 9.5 taken off
}

TEST_F(CustomerTotalsTest, MissingSettingsOrCustomerChangeNothing)
{
    const QString before = totals();
    AddTradeToCustomer("T1", "stranger", 105, 95, "");
    ReopenTrade("T1", "", "stranger", 105, 95);
    // Without a settings row nothing at all is booked, not even the amounts, unlike a row with
    // bScore 0.
    Db::exec(MainConnStr, "DELETE FROM zt_baseInfo");
    AddTradeToCustomer("T1", "buyer", 105, 95, "");
    ReopenTrade("T1", "", "buyer", 105, 95);
    EXPECT_EQ(totals(), before);
    EXPECT_EQ(ledgerRows(), 0);
}

TEST_F(CustomerTotalsTest, FailedBookingLeavesTheCustomerAsItWas)
{
    const QString before = totals();
    // Makes the booking fail at the points ledger, part of the way through settling.
    Db::exec(MainConnStr, "DROP TABLE zt_CustomerScore");
    EXPECT_THROW(SettleTrade("T1", "张三", "buyer", 105, 95, ""), Db::SqlError);
    // The error reaches the caller, and both the customer's totals and the line marks must be as
    // before, so they have to be written as one unit.
    EXPECT_EQ(totals(), before);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT sum(bOver) FROM zt_TradeGoods").toInt(), 0);
}

TEST_F(CustomerTotalsTest, PreDepositCoversAnAmountUpToTheBalance)
{
    // The balance is 100. An excess of 0.00001 is accepted and one of 0.0001 is not, in line with
    // amounts kept to four decimals. An unknown customer gets 0 even for an amount of 0.
    const struct
    {
        const char *customer;
        double amount;
        int result;
    } cases[] = {
        {"buyer", 100, 1},      {"buyer", 99.99, 1}, {"buyer", 100.00001, 1},
        {"buyer", 100.0001, 0}, {"buyer", 150, 0},   {"stranger", 0, 0},
    };
    for (const auto &c : cases) {
        // Both functions must give the same answer for the same question.
        EXPECT_EQ(HasEnoughPreDeposit(c.customer, c.amount), c.result) << c.amount;
        EXPECT_EQ(CheckPreDepositBalance(c.customer, c.amount), c.result) << c.amount;
    }
}

TEST_F(CustomerTotalsTest, PaymentFromPreDepositIsLedgered)
{
    // Only the charge type 客户预存款 touches the balance. Paying 150 from 100 leaves -50, so the
    // payment itself does not refuse an overdraft, and a negative amount adds to the balance.
    const struct
    {
        double amount;
        const char *chargeType;
        const char *customerId;
        double balance;
        bool ledger;
        const char *date = ""; // of the payment; empty: today
    } cases[] = {
        {30, "客户预存款", "buyer", 70, true},
        {150, "客户预存款", "buyer", -50, true},
        {-20, "客户预存款", "buyer", 120, true},
        {30, "快递代收", "buyer", 100, false},
        {0, "客户预存款", "buyer", 100, false},
        {30, "客户预存款", "stranger", 100, false},
        {40, "客户预存款", "buyer", 60, true, "2012-03-05"},
    };
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "UPDATE zt_Customer SET preDeposit = 100");
        Db::exec(MainConnStr, "DELETE FROM zt_preDeposit");
        PayFromPreDeposit(c.amount, c.chargeType, c.customerId, "JY1", "T1", "", "", "", c.date);
        EXPECT_DOUBLE_EQ(customer().value("preDeposit").toDouble(), c.balance) << c.amount;
        const Db::Rows rows = Db::select(
            MainConnStr, "SELECT \"Date\",\"Type\",\"Value\",Remaining,remark,TradeID,Customer "
                         "FROM zt_preDeposit");
        ASSERT_EQ(rows.size(), c.ledger ? 1 : 0) << c.amount << c.chargeType;
        // The cases without a payment have no ledger row for first() to return.
        if (!c.ledger)
            continue;
        const QSqlRecord &r = rows.first();
        // An empty date text starts with the terminating zero, so the test is false and today's
        // date, 2012-03-19 in these tests, is expected.
        EXPECT_EQ(r.value("Date").toString(), *c.date ? c.date : "2012-03-19");
        EXPECT_EQ(r.value("Type").toString(), "消");
        EXPECT_DOUBLE_EQ(r.value("Value").toDouble(), c.amount);
        // The balance after the payment, for example 100 - 30 = 70.
        EXPECT_DOUBLE_EQ(r.value("Remaining").toDouble(), c.balance);
        EXPECT_EQ(r.value("remark").toString(), "JY1");
        EXPECT_EQ(r.value("TradeID").toString(), "T1");
        EXPECT_EQ(r.value("Customer").toString(), "buyer");
    }
}

TEST_F(CustomerTotalsTest, CountsEveryOrderOfTheBuyer)
{
    // A cancelled order counts too: together with T1 from SetUp the buyer has two.
    rows::order("T2").customer("buyer").stage("已取消").add();
    rows::order("T3").customer("other").add();
    EXPECT_EQ(CountCustomerTrades("buyer"), 2);
    EXPECT_EQ(CountCustomerTrades("nobody"), 0);
}

} // namespace customertotals_test
