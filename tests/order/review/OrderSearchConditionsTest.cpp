/*
 * Checks the functions that turn a quick search, a filter tree node or a set of advanced criteria
 * into an SQL condition with bound values. The conditions are run against the order view of their
 * window and the IDs they pick are compared, so the tests hold whatever the SQL looks like. One
 * fixture supplies eight orders whose texts and dates lie just inside or just outside the
 * conditions. The remaining tests cover rules that need little or no data: kind and node roles,
 * find lists, criteria messages, button states and the line order of a delivery note.
 */
#include "catalogue/ShopRecord.h"
#include "core/AppGlobals.h"
#include "order/review/OrderSearchConditions.h"
#include "order/review/OrderSearchData.h"
#include "order/review/SuperSH.h"
#include "order/review/TradeSearchRules.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace ordersearchconditionstest_detail {

// The orders a condition picks from a view, by ID.
QStringList idsOf(const QString &view, const BoundSql &condition)
{
    // The keys come back sorted by ID, so an expected list is written in that order and not in the
    // order the orders were added: C1 stands first although it is added near the end.
    return rows::keysFound(view, QStringLiteral("ID"), condition, QStringLiteral("ID"));
}

QStringList ids(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *name : names)
        list << QString::fromUtf8(name);
    return list;
}

// The five orders at 确认订单, which is as far as a review condition reaches. Everything adds one
// order from each of the other three stages.
const QStringList Review = ids({"R1", "R2", "R3", "R4", "R5"});
const QStringList Everything = ids({"C1", "R1", "R2", "R3", "R4", "R5", "S1", "X1"});

// Orders over the four stages, two shops with a quote in their names, marks and dates around
// Saturday 2012-03-24.
class SearchFixture : public ::testing::Test
{
protected:
    // Near misses are the point of this data, so a changed text or time can make a case below pass
    // or fail for another reason. A test that adds orders of its own must list them in its
    // expectations too.
    void SetUp() override
    {
        rows::goods("G1").barcode("69001").add();
        // The quote in the name has to survive as a bound value. The email belongs to the customer
        // and not to an order, so a search by it reaches R1 and S1 through their shared customer.
        rows::customer("buyer'a").email("a_b@example.com").set("City", "杭州").add();
        rows::order("R1")
            .stage("确认订单")
            .customer("buyer'a")
            .customerName("张三")
            .shop("O'Neil店")
            .tradeTime("2012-03-24 09:00:00")
            .phone("13900001111")
            .remark("5%折扣")
            .mark("加急")
            .line(rows::line("G1", 1).name("红色T恤"))
            .add();
        // R2 stands close to R1: shop O'Neil is the beginning of O'Neil店, G10 begins with G1, and
        // 50折 would match 5% if the percent sign were a wildcard.
        rows::order("R2")
            .stage("确认订单")
            .number("JY5x")
            .shop("O'Neil")
            .tradeTime("2012-03-18 08:00:00")
            .phone("0571-5_22")
            .remark("50折")
            .line(rows::line("G10", 1))
            .add();
        // One second before the week that begins on Sunday the 18th, and still within the 17th.
        rows::order("R3")
            .stage("确认订单")
            .shop("小店")
            .tradeTime("2012-03-17 23:59:59")
            .set("actionURL", "套餐A")
            .add();
        // Midnight on the 1st is the earliest moment of the month. The phone has R2's digits
        // without the dash and the underscore, so a search that skipped punctuation would confuse
        // the two.
        rows::order("R4").stage("确认订单").tradeTime("2012-03-01 00:00:00").phone("0571522").add();
        // The 29th is the last day of February 2012, so this order falls just before the month.
        rows::order("R5").stage("确认订单").tradeTime("2012-02-29 12:00:00").add();
        // Its dates differ on purpose: registered and paid on the 24th, shipped on the 23rd. The
        // customer is buyer'a but 张三 is here the receiver, while in R1 he is the customer's name.
        rows::order("S1")
            .stage("收款发货")
            .customer("buyer'a")
            .receiver("张三")
            .shop("O'Neil店")
            .tradeTime("2012-03-24 08:00:00")
            .phone("13900001111")
            .set("RcvTime", "2012-03-24 10:00:00")
            .set("sndTime", "2012-03-23 18:00:00")
            .set("PostID", "EMS123")
            .set("RcvStyle", "工商银行")
            .shippingStyle("圆通")
            .add();
        // Shipped without bSndReg, which makes it the order that 未发货同步 finds. X1 is shipped too
        // but has bSndReg set.
        rows::order("C1")
            .stage("交易完成")
            .set("TradeStyle", "现款销售")
            .tradeTime("2012-03-01 08:00:00")
            .set("overTime", "2012-03-24 11:00:00")
            .shipped()
            .add();
        rows::order("X1")
            .stage("交易取消")
            .tradeTime("2012-02-10 08:00:00")
            .shipped()
            .set("bSndReg", 1)
            .add();
    }

    // A member, so the folder exists before SetUp writes the first order and a new one is made for
    // each test.
    TestProgramFolder folder;
};

// Handed in as today, which keeps the tree and criteria tests independent of the real date.
const QDate Saturday(2012, 3, 24);

// The texts are trimmed, matched without regard to case and taken literally. As a wildcard 5_2
// would also find the 522 in R4's phone, yet R2 alone is expected. Goods numbers need a full
// match, so G1 does not bring in R2's G10.
TEST_F(SearchFixture, QuickSearchKindsPickTheirOrders)
{
    const struct
    {
        OrderListProfile window;
        // The number means something else in each window: 15 compares the shop in Review and the
        // shipping style in Search. -1, no kind chosen, still searches by the text.
        int kind;
        const char *text;
        QStringList expected;
    } cases[] = {
        // Review: always within the stage.
        {OrderListProfile::Review, 0, "无关", Review},
        {OrderListProfile::Review, 7, "1390000", ids({"R1"})},
        {OrderListProfile::Review, 7, "  1390000 \t", ids({"R1"})},
        {OrderListProfile::Review, 7, "5_2", ids({"R2"})}, // _ is no wildcard
        {OrderListProfile::Review, 14, "5%", ids({"R1"})}, // nor is %
        {OrderListProfile::Review, 4, "buyer'a", ids({"R1"})},
        {OrderListProfile::Review, 5, "张", ids({"R1"})},
        {OrderListProfile::Review, 1, "5X", ids({"R2"})},
        {OrderListProfile::Review, 2, "T恤", ids({"R1"})},
        {OrderListProfile::Review, 3, "G1", ids({"R1"})}, // the goods number matches exactly
        {OrderListProfile::Review, 6, "a_b", ids({"R1"})},
        {OrderListProfile::Review, 8, "杭", ids({"R1"})},
        {OrderListProfile::Review, 11, "9001", ids({"R1"})},
        {OrderListProfile::Review, 12, "O'Neil", ids({"R1", "R2"})},
        {OrderListProfile::Review, 15, "O'Neil店", ids({"R1"})},
        {OrderListProfile::Review, -1, "折", ids({"R1", "R2"})},
        // Search: every stage.
        {OrderListProfile::Search, 0, "无关", Everything},
        {OrderListProfile::Search, 7, "1390000", ids({"R1", "S1"})},
        {OrderListProfile::Search, 5, "张三", ids({"R1", "S1"})}, // the receiver too
        {OrderListProfile::Search, 2, "T恤", ids({"R1"})},
        {OrderListProfile::Search, 3, "G1", ids({"R1"})},
        {OrderListProfile::Search, 6, "A_B@", ids({"R1", "S1"})},
        {OrderListProfile::Search, 11, "O'Neil店", ids({"R1", "S1"})},
        {OrderListProfile::Search, 12, "ems", ids({"S1"})},
        {OrderListProfile::Search, 13, "工商", ids({"S1"})},
        {OrderListProfile::Search, 15, "圆通", ids({"S1"})},
        {OrderListProfile::Search, 16, "69001", ids({"R1"})},
        {OrderListProfile::Search, 17, "5%", ids({"R1"})},
        {OrderListProfile::Search, 18, "ems123", ids({"S1"})},
        {OrderListProfile::Search, -1, "5_2", ids({"R2"})},
        // Texts of three characters or more go through the orders' text index: the same rows.
        {OrderListProfile::Search, 7, "5_22", ids({"R2"})}, // not R4's 0571522
        {OrderListProfile::Search, 7, "0571", ids({"R2", "R4"})},
        {OrderListProfile::Search, 4, "YER'A", ids({"R1", "S1"})},
        {OrderListProfile::Search, 4, "buyer'b", {}},
        {OrderListProfile::Search, 2, "红色T恤", ids({"R1"})},
        {OrderListProfile::Search, 2, "色t恤", ids({"R1"})},
        {OrderListProfile::Search, 2, "蓝色T恤", {}},
        {OrderListProfile::Search, 5, "  张三 ", ids({"R1", "S1"})},
    };
    for (const auto &c : cases) {
        const BoundSql condition =
            QuickSearchCondition(c.window, c.kind, QString::fromUtf8(c.text));
        // The review condition runs against the view of that window and the search condition
        // against the general one, since the two may use different fields.
        const QString view = c.window == OrderListProfile::Review ? QStringLiteral("V_Tradef2")
                                                                  : QStringLiteral("V_Trade");
        EXPECT_EQ(idsOf(view, condition), c.expected) << c.kind << " " << c.text;
    }
    // 显示全部 with a text: the stage test alone, or nothing at all.
    EXPECT_EQ(QuickSearchCondition(OrderListProfile::Review, 0, QStringLiteral("x")).sql,
              QStringLiteral("TradeStatus=?"));
    // An empty condition is the search window's way of asking for all orders. The review window
    // never goes that far and keeps its stage test.
    EXPECT_TRUE(QuickSearchCondition(OrderListProfile::Search, 0, QStringLiteral("x")).isEmpty());
    // 0571 has four characters and so takes the text index, which shows as MATCH in the SQL.
    EXPECT_TRUE(QuickSearchCondition(OrderListProfile::Search, 7, QStringLiteral("0571"))
                    .sql.contains(QStringLiteral("MATCH")));
}

// Whatever follows a NUL must not count, neither as search text nor towards the length that
// decides on the text index. 张三 stays a text of two characters even with the NUL and xyz behind
// it.
TEST_F(SearchFixture, ANulEndsTheFindTextInEveryKind)
{
    // Texts that find orders in one kind or another, some long enough for the text index only
    // with what follows the NUL.
    const char *const texts[] = {"1390000", "0571", "张三", "T恤", "红色T恤", "G1",
                                 "buyer'a", "O'Neil店", "ems123", "5%", "杭", "69001"};
    // kinds is the number of kinds in the window, so the loop runs from -1 to 15 and from -1 to
    // 18.
    const struct
    {
        OrderListProfile window;
        const char *view;
        int kinds;
    } windows[] = {
        {OrderListProfile::Review, "V_Tradef2", 16},
        {OrderListProfile::Search, "V_Trade", 19},
    };
    for (const auto &w : windows) {
        for (int kind = -1; kind < w.kinds; ++kind) {
            for (const char *text : texts) {
                const QString before = QString::fromUtf8(text);
                // The NUL is put in as a QChar because fromUtf8 on a plain char pointer would stop
                // at it and lose the rest.
                const QString typed = before + QChar(u'\0') + QStringLiteral("xyz");
                const QStringList expected =
                    idsOf(w.view, QuickSearchCondition(w.window, kind, before));
                // The expectation is what the clean text finds, so no order is named here. A query
                // that throws is reported as a failure and the loop goes on to the next text.
                EXPECT_NO_THROW(EXPECT_EQ(idsOf(w.view, QuickSearchCondition(w.window, kind,
                                                                             typed)),
                                          expected)
                                << w.view << ' ' << kind << ' ' << text);
            }
        }
    }
    // Found through the text index and by reading the rows alike.
    const QString typed = QStringLiteral("0571") + QChar(u'\0') + QStringLiteral("x");
    // The loop compares two results with each other and would also accept two empty ones; these
    // checks name the orders that must be found.
    EXPECT_EQ(idsOf("V_Trade", QuickSearchCondition(OrderListProfile::Search, 7, typed)),
              ids({"R2", "R4"}));
    EXPECT_EQ(idsOf("V_Tradef2", QuickSearchCondition(OrderListProfile::Review, 7, typed)),
              ids({"R2", "R4"}));
}

// A node is read together with its parent: 今天 under 全部 is a day, under 店铺 it is a shop of that
// name and finds nothing. Day ranges include their first moment and stop before the day after the
// last: on the 18th 昨天 still holds R3 at 23:59:59, and 本周 holds R2 of that morning.
TEST_F(SearchFixture, TreeNodesPickTheirOrders)
{
    const struct
    {
        OrderListProfile window;
        const char *node;
        const char *parent;
        // Given per case to reach the edges: on Sunday the 18th the week is one day old, and on
        // the 1st the month holds R4 alone.
        QDate today;
        QStringList expected;
    } cases[] = {
        {OrderListProfile::Review, "全部", "", Saturday, Review},
        {OrderListProfile::Review, "今天", "全部", Saturday, ids({"R1"})},
        {OrderListProfile::Review, "昨天", "全部", QDate(2012, 3, 18), ids({"R3"})},
        // A week begins on Sunday the 18th.
        {OrderListProfile::Review, "本周", "全部", Saturday, ids({"R1", "R2"})},
        {OrderListProfile::Review, "本周", "全部", QDate(2012, 3, 18), ids({"R2"})},
        {OrderListProfile::Review, "本月", "全部", Saturday, ids({"R1", "R2", "R3", "R4"})},
        {OrderListProfile::Review, "本月", "全部", QDate(2012, 3, 1), ids({"R4"})},
        {OrderListProfile::Review, "更早", "全部", Saturday, ids({"R5"})},
        {OrderListProfile::Review, "关联套餐", "异常", Saturday, ids({"R3"})},
        {OrderListProfile::Review, "O'Neil店", "店铺", Saturday, ids({"R1"})},
        {OrderListProfile::Review, "今天", "店铺", Saturday, {}}, // a shop named like a day
        {OrderListProfile::Review, "加急", "订单标记", Saturday, ids({"R1"})},
        {OrderListProfile::Search, "全部", "", Saturday, Everything},
        {OrderListProfile::Search, "今天登记", "全部", Saturday, ids({"R1", "S1"})},
        {OrderListProfile::Search, "今天收款", "全部", Saturday, ids({"S1"})},
        {OrderListProfile::Search, "昨天发货", "全部", Saturday, ids({"S1"})},
        {OrderListProfile::Search, "今天关闭", "全部", Saturday, ids({"C1"})},
        {OrderListProfile::Search, "昨天登记", "全部", QDate(2012, 3, 25), ids({"R1", "S1"})},
        {OrderListProfile::Search, "本周登记", "全部", Saturday, ids({"R1", "R2", "S1"})},
        {OrderListProfile::Search, "本月登记", "全部", Saturday,
         ids({"C1", "R1", "R2", "R3", "R4", "S1"})},
        // Orders of the 1st belong to this month only.
        {OrderListProfile::Search, "本月外登记", "全部", Saturday, ids({"R5", "X1"})},
        {OrderListProfile::Search, "确认订单", "状态", Saturday, Review},
        {OrderListProfile::Search, "取消交易", "状态", Saturday, ids({"X1"})},
        {OrderListProfile::Search, "交易完成", "状态", Saturday, ids({"C1"})},
        {OrderListProfile::Search, "未发货同步", "状态", Saturday, ids({"C1"})},
        {OrderListProfile::Search, "邮购销售", "类别", Saturday,
         ids({"R1", "R2", "R3", "R4", "R5", "S1", "X1"})},
        {OrderListProfile::Search, "现款销售", "类别", Saturday, ids({"C1"})},
        {OrderListProfile::Search, "O'Neil店", "店铺", Saturday, ids({"R1", "S1"})},
    };
    for (const auto &c : cases) {
        const auto condition = FilterTreeCondition(c.window, QString::fromUtf8(c.node),
                                                   QString::fromUtf8(c.parent), c.today);
        // The result is dereferenced below, so a node without a condition has to end the test
        // here.
        ASSERT_TRUE(condition.has_value()) << c.node;
        const QString view = c.window == OrderListProfile::Review ? QStringLiteral("V_Tradef2")
                                                                  : QStringLiteral("V_Trade");
        // The day is printed because the same node appears with several dates and the name alone
        // would not tell the cases apart.
        EXPECT_EQ(idsOf(view, *condition), c.expected) << c.node << " " << c.today.day();
    }
    // Dates are bound as zero-padded day texts.
    EXPECT_EQ(FilterTreeCondition(OrderListProfile::Review, QStringLiteral("今天"),
                                  QStringLiteral("全部"), QDate(2012, 3, 19))
                  ->values,
              (QVariantList{"确认订单", "2012-03-19", "2012-03-20"}));
    // A single day is bound as itself and the following day, 2012-03-19 and 2012-03-20, after the
    // stage. 更早 has the first of the month as its last value and takes what lies before it.
    EXPECT_EQ(FilterTreeCondition(OrderListProfile::Review, QStringLiteral("更早"),
                                  QStringLiteral("全部"), QDate(2012, 3, 19))
                  ->values.last(),
              QVariant(QStringLiteral("2012-03-01")));
    // An unknown node gives no condition at all, which differs from 全部, whose condition exists and
    // picks all orders.
    EXPECT_FALSE(FilterTreeCondition(OrderListProfile::Search, QStringLiteral("无此节点"),
                                     QString(), Saturday));
}

// Both the effect of choosing a kind and the role of a node depend on the window. Kind 11 does
// nothing in Review but fills the find list in Search, and 订单标记 is the root of the marks in Review
// while Search treats it as a plain filter.
TEST(OrderSearchRolesTest, KindChoicesAndTreeRolesFollowTheCaptions)
{
    const struct
    {
        OrderListProfile window;
        int kind;
        KindChoice choice;
    } kinds[] = {
        {OrderListProfile::Review, 0, KindChoice::ReloadAll},
        {OrderListProfile::Review, -1, KindChoice::ReloadAll},
        {OrderListProfile::Review, 15, KindChoice::Nothing},
        {OrderListProfile::Review, 11, KindChoice::Nothing},
        {OrderListProfile::Review, 13, KindChoice::Nothing},
        {OrderListProfile::Review, 14, KindChoice::FillList},
        {OrderListProfile::Search, 18, KindChoice::ReloadAll},
        {OrderListProfile::Search, -1, KindChoice::ReloadAll},
        {OrderListProfile::Search, 11, KindChoice::FillList},
        {OrderListProfile::Search, 17, KindChoice::FillList},
    };
    for (const auto &k : kinds)
        EXPECT_EQ(QuickSearchKindChoice(k.window, k.kind), k.choice) << k.kind;
    // 16 kinds make 15 the last valid index in Review. In Search index 18 is 模糊查询, the one that
    // reloads like having no kind.
    EXPECT_EQ(QuickSearchKinds(OrderListProfile::Review).size(), 16);
    EXPECT_EQ(QuickSearchKinds(OrderListProfile::Search).at(18), QStringLiteral("模糊查询"));
    // A kind that offers no find list answers with an empty query, and callers can test for that.
    EXPECT_TRUE(FindListQuery(OrderListProfile::Review, 12).isEmpty());

    const struct
    {
        OrderListProfile window;
        const char *node;
        TreeNodeRole role;
    } roles[] = {
        {OrderListProfile::Review, "异常", TreeNodeRole::Inert},
        {OrderListProfile::Review, "订单标记", TreeNodeRole::MarkRoot},
        {OrderListProfile::Review, "店铺", TreeNodeRole::ShopRoot},
        {OrderListProfile::Search, "状态", TreeNodeRole::Inert},
        {OrderListProfile::Search, "类别", TreeNodeRole::Inert},
        {OrderListProfile::Search, "订单标记", TreeNodeRole::Filter},
        {OrderListProfile::Search, "今天登记", TreeNodeRole::Filter},
    };
    for (const auto &r : roles)
        EXPECT_EQ(FilterTreeNodeRole(r.window, QString::fromUtf8(r.node)), r.role) << r.node;
}

// The limit of fifty is applied before empty texts are dropped: the newest fifty orders are O06 to
// O55, O55 has no number, and 49 values remain down to N06. Had the blank been skipped first, N05
// would be in the list as well.
TEST(FindListTest, NewestFiftyWithoutEmptiesAndWithRepeats)
{
    TestProgramFolder folder;
    for (int i = 1; i <= 55; ++i) {
        const QString id = QStringLiteral("O%1").arg(i, 2, 10, QChar(u'0'));
        QString number = QStringLiteral("N%1").arg(i, 2, 10, QChar(u'0'));
        if (i == 55)
            number.clear();
        // O54 repeats the number of O53, so N53 is expected twice in a row: repeats are kept.
        if (i == 54)
            number = QStringLiteral("N53");
        // Odd numbers go to 确认订单. From 1 to 55 these are 28 orders, and without the blank O55 the
        // review list has 27, beginning with N53.
        rows::order(id).number(number).stage(i % 2 ? "确认订单" : "交易完成").add();
    }
    rows::shop("甲店").add();
    rows::shop("").add();
    rows::shop("乙店").add();

    const QStringList all = FindListValues(FindListQuery(OrderListProfile::Search, 1));
    ASSERT_EQ(all.size(), 49);
    EXPECT_EQ(all.mid(0, 3), (QStringList{"N53", "N53", "N52"}));
    EXPECT_EQ(all.last(), QStringLiteral("N06"));
    // The review list draws the numbers of its stage only.
    const QStringList stage = FindListValues(FindListQuery(OrderListProfile::Review, 1));
    EXPECT_EQ(stage.size(), 27);
    EXPECT_EQ(stage.first(), QStringLiteral("N53"));
    // The shops are all listed, in table order.
    EXPECT_EQ(FindListValues(FindListQuery(OrderListProfile::Search, 11)),
              (QStringList{"甲店", "乙店"}));
    // ReadShopNames keeps the unnamed shop, while the find list above leaves it out.
    EXPECT_EQ(ReadShopNames(), (QStringList{"甲店", "", "乙店"}));
}

// Criteria that are switched on are joined, those switched off have no effect, and with none on
// all eleven orders are found. The cases share one variable c that is copied into the list, so it
// is reset with {} wherever the next case must not inherit the earlier settings.
TEST_F(SearchFixture, AdvancedCriteriaPickTheirOrders)
{
    // P1 and P2 sit on either side of the profit bound 12.3, one at 12.30 and the other a
    // hundredth below it. P2 also gets an explicitly empty remark, which the empty remark case
    // picks without the orders that were given none.
    rows::order("P1").stage("交易完成").tradeTime("2012-03-05").profit(12.30).tradeValue(80).add();
    rows::order("P2").stage("交易完成").tradeTime("2012-03-05").profit(12.29).remark("").add();
    rows::customerClass(QStringLiteral("VIP"));
    rows::customer("vip").className("VIP").add();
    rows::order("V1").customer("vip").stage("确认订单").tradeTime("2012-03-06").add();

    // The range holds a switch, a first and a last day. The last day counts in full, so R1 at
    // 09:00 on the 24th is found by a range that ends on that day.
    const auto month = [] {
        AdvancedCriteria c;
        c.tradeDate = {true, QDate(2012, 3, 1), Saturday};
        return c;
    };
    struct Case
    {
        const char *name;
        AdvancedCriteria criteria;
        QStringList expected;
    };
    QList<Case> cases;
    cases.append(
        {"month to today", month(), ids({"C1", "P1", "P2", "R1", "R2", "R3", "R4", "S1", "V1"})});
    AdvancedCriteria c = month();
    // A range that begins after it ends is accepted by the check and finds nothing.
    c.tradeDate = {true, QDate(2012, 3, 25), Saturday};
    cases.append({"start after end", c, {}});
    c.tradeDate = {true, Saturday, Saturday};
    cases.append({"one day", c, ids({"R1", "S1"})});
    c = {};
    cases.append({"nothing ticked", c,
                  ids({"C1", "P1", "P2", "R1", "R2", "R3", "R4", "R5", "S1", "V1", "X1"})});
    c.settleDate = {true, Saturday, Saturday};
    cases.append({"settled today", c, ids({"S1"})});
    c = {};
    // The bounds are typed texts: 12.3 equals the stored 12.30 and includes it, and the blanks
    // around 100 are ignored.
    c.profitOn = true;
    c.profitFrom = QStringLiteral("12.3");
    c.profitTo = QStringLiteral(" 100 ");
    cases.append({"profit from 12.3", c, ids({"P1"})});
    c = {};
    // The bounds are not swapped. P1 with 80 lies between 50 and 100 and is still not found.
    c.valueOn = true;
    c.valueFrom = QStringLiteral("100");
    c.valueTo = QStringLiteral("50");
    cases.append({"value 100 to 50", c, {}});
    c = {};
    // Unlike the quick search this compares the whole remark, so 5% misses R1 while the full text,
    // trimmed of its blanks, finds it.
    c.remarkOn = true;
    c.remark = QStringLiteral("5%");
    cases.append({"remark must be whole", c, {}});
    c.remark = QStringLiteral(" 5%折扣 ");
    cases.append({"whole remark", c, ids({"R1"})});
    c.remark.clear();
    cases.append({"empty remark", c, ids({"P2"})});
    c = {};
    // The shop alone would give R1 and S1; the stage leaves S1.
    c.shopOn = true;
    c.shop = QStringLiteral("O'Neil店");
    c.stageOn = true;
    c.stage = QStringLiteral("收款发货");
    cases.append({"shop and stage", c, ids({"S1"})});
    c = {};
    c.styleOn = true;
    c.shippingStyle = QStringLiteral("圆通");
    cases.append({"shipping style", c, ids({"S1"})});
    c = {};
    c.classOn = true;
    c.customerClass = QStringLiteral("VIP");
    cases.append({"customer class", c, ids({"V1"})});
    c.customerClass = QStringLiteral("无人");
    cases.append({"class nobody has", c, {}});

    for (const Case &k : cases) {
        // The cases hold criteria that pass the check, so an unexpected result is down to the
        // condition and not to refused input.
        ASSERT_FALSE(CheckAdvancedCriteria(k.criteria)) << k.name;
        EXPECT_EQ(idsOf(QStringLiteral("V_Trade"), AdvancedSearchCondition(k.criteria)), k.expected)
            << k.name;
    }
}

// The check goes through the criteria in a fixed order and answers with the first problem: its
// message and the name of the control concerned. No result means that the search may run.
TEST(AdvancedCriteriaTest, TheFirstFailedCheckNamesItsMessageAndControl)
{
    // Starts from criteria with everything switched off and applies one change, so a case shows
    // just what makes it fail.
    const auto with = [](const std::function<void(AdvancedCriteria &)> &set) {
        AdvancedCriteria c;
        set(c);
        return c;
    };
    const struct
    {
        AdvancedCriteria criteria;
        const char *message;
        const char *control;
    } cases[] = {
        {with([](AdvancedCriteria &c) {
             c.classOn = true;
             // A blank counts as empty, so the text is trimmed before it is tested.
             c.customerClass = QStringLiteral(" ");
         }),
         "客户类别不能为空！", "ComboBox2"},
        {with([](AdvancedCriteria &c) { c.shopOn = true; }), "店铺不能为空！", "ComboBox6"},
        {with([](AdvancedCriteria &c) { c.chargeOn = true; }), "结算方式不能为空！",
         "suiComboBox1"},
        {with([](AdvancedCriteria &c) { c.styleOn = true; }), "发货方式不能为空！", "ComboBox7"},
        {with([](AdvancedCriteria &c) { c.stageOn = true; }), "当前状态不能为空！", "CheckBox7"},
        {with([](AdvancedCriteria &c) {
             c.profitOn = true;
             c.profitFrom = QStringLiteral("1");
             c.profitTo = QStringLiteral("x");
         }),
         "毛利应该为数字！", "Edit6"},
        {with([](AdvancedCriteria &c) {
             c.valueOn = true;
             // The lower bound is left empty, and that is no number either: both ends have to be
             // filled in.
             c.valueTo = QStringLiteral("9");
         }),
         "交易额应该为数字！", "suiEdit1"},
        // The earlier check wins.
        {with([](AdvancedCriteria &c) {
             c.valueOn = true;
             // The value fields are empty and would fail as well, but the shop is checked earlier
             // and its message is the one returned.
             c.shopOn = true;
         }),
         "店铺不能为空！", "ComboBox6"},
    };
    for (const auto &c : cases) {
        const auto problem = CheckAdvancedCriteria(c.criteria);
        ASSERT_TRUE(problem.has_value()) << c.message;
        EXPECT_EQ(problem->message, QString::fromUtf8(c.message));
        EXPECT_EQ(problem->control, QString::fromLatin1(c.control));
    }
    // The remark is never checked; unticked criteria neither.
    AdvancedCriteria remarkOnly;
    remarkOnly.remarkOn = true;
    // Not a number, yet without effect because valueOn is off. The remark is switched on and
    // empty, which is a valid search for empty remarks.
    remarkOnly.valueFrom = QStringLiteral("x");
    EXPECT_FALSE(CheckAdvancedCriteria(remarkOnly));
}

// The states are worked out from the order's texts alone. With 担保交易 finished, confirm is on while
// the cash status is empty, and 收款完毕 turns it off and reverse on. The receipt entry follows 现款销售
// even for a cancelled order.
TEST(SearchEnableRulesTest, SideButtonsAndMenuEntriesFollowTheOrder)
{
    struct Expect
    {
        // The first line holds the side buttons and the second the menu entries, in the order in
        // which the cases list their values.
        bool confirm, stockReturn, refund, receivable, back;
        bool del, restore, menuBack, menuReceivable, reverse, receipt;
    };
    const struct
    {
        SearchOrderState order;
        Expect e;
    } cases[] = {
        // Finished, paid by bank, postage paid in cash: back to processing whatever the money.
        {{"交易完成", "银行收款", "收款完毕", "邮资现付", ""},
         {false, true, true, false, true, false, false, true, false, false, false}},
        {{"交易完成", "银行收款", "", "准备付", ""},
         {false, true, true, false, true, false, false, true, false, false, false}},
        // Collected by the carrier: only while the money is still to come.
        {{"交易完成", "快递代收", "收款完毕", "邮资待付", ""},
         {false, true, true, false, false, false, false, true, false, false, false}},
        {{"交易完成", "快递代收", "待收款", "邮资待付", ""},
         {false, true, true, false, true, false, false, true, false, false, false}},
        {{"交易完成", "快递代收", "待收款", "邮资已付", ""},
         {false, true, true, false, false, false, false, true, false, false, false}},
        {{"交易完成", "担保交易", "", "邮资已付", ""},
         {true, true, true, false, false, false, false, true, false, false, false}},
        {{"交易完成", "担保交易", "收款完毕", "邮资已付", ""},
         {false, true, true, false, false, false, false, true, false, true, false}},
        {{"交易完成", "欠款计应收", "准备收", "邮资待付", ""},
         {false, true, true, true, true, false, false, true, true, false, false}},
        // The menu's receivable entry at any stage, the side button only when finished.
        {{"确认订单", "欠款计应收", "", "", ""},
         {false, false, false, false, false, false, false, false, true, false, false}},
        {{"交易取消", "", "", "", "现款销售"},
         {false, false, false, false, false, true, true, false, false, false, true}},
        // An order gone meanwhile: everything off.
        {{}, {false, false, false, false, false, false, false, false, false, false, false}},
    };
    for (const auto &c : cases) {
        const SearchEnables got = SearchEnableRules(c.order);
        const Expect e = c.e;
        // Filled by position, so the sequence has to match the members of SearchEnables: all of
        // them are bool, and two swapped ones would still compile.
        const SearchEnables want{e.confirm,        e.stockReturn, e.refund,  e.receivable,
                                 e.back,           e.del,         e.restore, e.menuBack,
                                 e.menuReceivable, e.reverse,     e.receipt};
        EXPECT_EQ(got, want) << c.order.stage.toStdString() << " "
                             << c.order.chargeType.toStdString() << " "
                             << c.order.cashStatus.toStdString() << " "
                             << c.order.postStatus.toStdString();
    }
}

// Record number, storage place and goods number each give a different sequence for the three
// lines: G2, G3, G1 as recorded, G3, G2, G1 by place from A-9 to C-2, and G1, G2, G3 by number. An
// empty setting keeps the recorded one.
TEST(DeliveryNoteLinesTest, LinesFollowTheConfiguredOrder)
{
    TestProgramFolder folder;
    rows::order("A")
        .stage("收款发货")
        .line(rows::line("G2", 1).recNo(1).place("B-1"))
        .line(rows::line("G3", 1).recNo(2).place("A-9"))
        .line(rows::line("G1", 1).recNo(3).place("C-2"))
        .add();
    // A line of another order, which must not turn up on the note for A.
    rows::order("B").line(rows::line("G9", 1).recNo(1)).add();
    const struct
    {
        const char *setting;
        QStringList goods;
    } cases[] = {{"货品仓位", ids({"G3", "G2", "G1"})},
                 {"货品编号", ids({"G1", "G2", "G3"})},
                 {"", ids({"G2", "G3", "G1"})}};
    for (const auto &c : cases) {
        // The setting is read when the lines are fetched, so it is changed before each call and
        // needs no reload.
        BaseSettings.SndBillOrder = QString::fromUtf8(c.setting);
        QStringList goods;
        for (const QSqlRecord &line : DeliveryNoteGoodsLines(QStringLiteral("A")))
            goods << line.value(QStringLiteral("GoodsNO")).toString();
        EXPECT_EQ(goods, c.goods) << c.setting;
    }
    // The setting is global and would carry over into later tests of the same process. The loop
    // uses EXPECT, so this line is reached after a mismatch too.
    BaseSettings.SndBillOrder.clear();
}

} // namespace ordersearchconditionstest_detail
