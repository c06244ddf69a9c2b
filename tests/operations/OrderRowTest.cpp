#include "core/AppGlobals.h"
#include "operations/OrderRow.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace orderrow_test {

QString orderText(const QString &id, const char *column)
{
    return rows::orderValue(id, QString::fromLatin1(column)).toString();
}

class OrderRowTest : public ::testing::Test
{
protected:
    TestProgramFolder folder;
};

TEST_F(OrderRowTest, StageChangesOnlyFromTheStageNamed)
{
    const struct
    {
        const char *what;
        const char *stage;
        bool paid;
        bool shipped;
        const char *from;
        bool unsettledOnly;
        bool moved;
    } cases[] = {
        {"from its stage", "确认订单", false, false, "确认订单", false, true},
        {"from another stage", "收款发货", false, false, "确认订单", false, false},
        {"moved on to the end", "交易完成", true, true, "收款发货", false, false},
        {"unsettled, as asked", "确认订单", false, false, "确认订单", true, true},
        {"paid while unsettled is asked", "确认订单", true, false, "确认订单", true, false},
        {"shipped while unsettled is asked", "确认订单", false, true, "确认订单", true, false},
        {"paid, nothing asked of it", "确认订单", true, false, "确认订单", false, true},
    };
    for (const auto &c : cases) {
        Db::exec(MainConnStr, "DELETE FROM zt_Trade");
        rows::order("A").stage(c.stage).paid(c.paid).shipped(c.shipped).remark("原").add();
        rows::order("B").stage(c.stage).remark("原").add();
        const bool moved = ChangeOrderStage(
            "A", c.from, "交易取消",
            {{QStringLiteral("Remark"), QStringLiteral("改")}, {QStringLiteral("RcvTime"), {}}},
            c.unsettledOnly);
        EXPECT_EQ(moved, c.moved) << c.what;
        EXPECT_EQ(orderText("A", "TradeStatus"), c.moved ? "交易取消" : c.stage) << c.what;
        EXPECT_EQ(orderText("A", "Remark"), c.moved ? "改" : "原") << c.what;
        // Other orders never move.
        EXPECT_EQ(orderText("B", "TradeStatus"), c.stage) << c.what;
        EXPECT_EQ(orderText("B", "Remark"), "原") << c.what;
    }
    EXPECT_FALSE(ChangeOrderStage("NONE", "确认订单", "交易取消"));
}

TEST_F(OrderRowTest, RemarkEntryGoesInFrontOfTheStoredRemark)
{
    const QDateTime at(QDate(2012, 3, 19), QTime(10, 20, 30));
    Clock::pin(at);
    rows::order("A").stage("确认订单").remark("老客户").add();
    rows::order("E").stage("确认订单").add();
    EXPECT_EQ(AppendOrderRemark("A", "已电话确认"), "已电话确认(  2012-03-19 10:20:30)\r\n老客户");
    EXPECT_EQ(AppendOrderRemark("E", "it's"), "it's(  2012-03-19 10:20:30)");
    EXPECT_EQ(orderText("E", "Remark"), "it's(  2012-03-19 10:20:30)");
    EXPECT_EQ(OrderRemarkEntry("x", at), "x(  2012-03-19 10:20:30)");
}

TEST_F(OrderRowTest, FlagsSetAndClearTheirOwnColumnOfOneOrder)
{
    const struct
    {
        OrderFlag flag;
        const char *column;
    } cases[] = {
        {OrderFlag::Arrived, "bReach"},
        {OrderFlag::PraiseReceived, "bEvaluate_Get"},
        {OrderFlag::PraiseGiven, "bEvaluate_Post"},
        {OrderFlag::Returned, "bDrawback"},
        {OrderFlag::Dispute, "bTrouble"},
        {OrderFlag::NotConfirmed, "bNOConfirm"},
        {OrderFlag::Notified, "bNotify"},
        {OrderFlag::SortedByHand, "bEditSort"},
    };
    rows::order("A").add();
    rows::order("B").add();
    for (const auto &c : cases) {
        StoreOrderFlag("A", c.flag, true);
        EXPECT_EQ(orderText("A", c.column), "1") << c.column;
        EXPECT_EQ(orderText("B", c.column), "0") << c.column;
        StoreOrderFlag("A", c.flag, false);
        EXPECT_EQ(orderText("A", c.column), "0") << c.column;
    }
}

TEST_F(OrderRowTest, MarksCountersPlaceStyleAndRemark)
{
    rows::order("A").mark("旧").add();
    rows::order("B").mark("旧").add();
    rows::order("C").mark("旧").add();

    StoreTradeMark({"A", "B"}, "加急");
    EXPECT_EQ(orderText("A", "flag"), "加急");
    EXPECT_EQ(orderText("B", "flag"), "加急");
    EXPECT_EQ(orderText("C", "flag"), "旧");

    CountOrderPrint("A", OrderPrint::DeliveryNote);
    CountOrderPrint("A", OrderPrint::DeliveryNote);
    CountOrderPrint("A", OrderPrint::Waybill);
    EXPECT_EQ(orderText("A", "PrintSndBillCHK"), "2");
    EXPECT_EQ(orderText("A", "bPackage"), "1");
    EXPECT_EQ(orderText("A", "PrintExpressCHK"), "1");
    EXPECT_EQ(orderText("B", "bPackage"), "0");

    StoreOrderPrintPlace("B", 3);
    EXPECT_EQ(orderText("B", "PrintOrder"), "3");

    StoreOrderShippingStyle("C", "E'MS");
    EXPECT_EQ(orderText("C", "sndStyle"), "E'MS");
    EXPECT_EQ(rows::tradeLog("C"), QStringList{"修改订单"});
    StoreOrderRemark("C", "it's");
    EXPECT_EQ(orderText("C", "Remark"), "it's");
}

} // namespace orderrow_test
