/*
 * Runs the functions that ship and finish orders against database rows and reads back what they
 * stored. SetUp lays down one catalogue, customer, couriers, notice policies and a staging row,
 * and each test then adds its own orders on top, since the shared order builder saves nothing
 * until add() is called. Shipping and finishing are separate steps: an ordinary shipment leaves
 * the order in "收款发货", and FinishTrade moves it to "交易完成", while a consignment shipment of a paid
 * order does both in one call. Refused or failed calls are checked as closely as successful ones,
 * by showing that the rows stayed as they were.
 */
#include "ShippingWindowFixture.h"

#include "core/AppGlobals.h"
#include "order/shipping/ShipOrders.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

// An order of the shipping stage with a goods line of A (cost 4, 10 in stock, 2 reserved), a
// customer and a platform staging row, the notices of "已经发货" set up for mail and SMS.
class ShipOrdersTest : public ::testing::Test
{
protected:
    // The numbers here are the base of the arithmetic in the tests. A has 10 in stock with 2
    // reserved, which is exactly what one order from shippable() takes, so a shipment ends at 8
    // and 0. K has its own reservation of 1, apart from those of its parts. Changing a value here
    // shifts the expected stock, profit and reservation figures further down.
    void SetUp() override
    {
        rows::goods("A").stock(10).orderCount(2).averageCost(4).add();
        rows::goods("B").stock(10).averageCost(1).add();
        rows::bundle("K").part("A", 1).part("B", 2).orderCount(1).add();
        rows::customer("buyer").name("张三").email("buyer@x.cn").add();
        rows::package("纸箱", 1.5);
        rows::courier("顺丰");
        rows::courier("月结快递", true);
        // Policies already in the table would queue further notices; with these gone, the two rows
        // added next give exactly one mail and one SMS for a shipment.
        Db::exec(MainConnStr, "DELETE FROM zt_MailPolicy");
        Db::insertRow(MainConnStr, "zt_MailPolicy",
                      {{"Reserved1", "mail"}, {"Snd", "已经发货"}, {"Content", "发货信"}});
        Db::insertRow(MainConnStr, "zt_MailPolicy",
                      {{"Reserved1", "sms"}, {"Snd", "已经发货"}, {"Content", "发货短信"}});
        // The policy's Content is the name of a template, so this Name, and the Title of the SMS
        // row after it, must match the policy text exactly.
        Db::insertRow(MainConnStr, "zt_MailTemplate",
                      {{"Name", "发货信"}, {"Title", "已发货"}, {"Content", "您的货已发出"}});
        Db::insertRow(MainConnStr, "zt_sms_title",
                      {{"Title", "发货短信"}, {"Content", "货已发出"}});
        // The staging row starts at PostStatus 1. A shipment moves it to 2, and a failed one must
        // leave it at 1. Its TradeNO has to equal the platform number that shippable() gives its
        // orders.
        Db::insertRow(MainConnStr, "qv_TradeLog",
                      {{"TradeNO", "P2012031900001"}, {"PostStatus", 1}});
    }

    // Returns the builder unsaved, so a test can override the stage, payment or waybill before
    // calling add(). The line takes 2 of A at a total of 28; at a cost of 4 each that leaves 28 -
    // 2×4 = 20, the line profit the finishing test expects.
    static rows::Order shippable(const QString &id)
    {
        return shipping_test::paidOrder(id)
            .phone("13812345678")
            .platformNumbers("P2012031900001")
            .line(rows::line("A", 2).total(28));
    }

    // Courier name and monthly flag are switched together so that the entry agrees with the
    // courier rows of SetUp. The remark is left unset, which makes the shipment keep the order's
    // own remark; a test that wants it replaced sets it afterwards.
    static ShipmentEntry entry(bool monthly = false)
    {
        ShipmentEntry e;
        e.shipDate = "2012-03-19";
        e.sndStyle = monthly ? "月结快递" : "顺丰";
        e.waybillNo = "SF001";
        e.packageName = "纸箱";
        e.postage = 12.5;
        e.weight = 800;
        e.monthlyPostage = monthly;
        return e;
    }

    // Sorted by RecID so that the list follows the order of the log rows, and a comparison with a
    // whole QStringList also catches an unexpected extra event.
    static QStringList log(const QString &id)
    {
        QStringList events;
        for (const QSqlRecord &row :
             Db::select(MainConnStr,
                        "SELECT Event FROM zt_TradeLog WHERE TradeID = ? ORDER BY "
                        "RecID",
                        {id}))
            events << row.value(0).toString();
        return events;
    }

    // googletest creates a new fixture object for each test, so this is constructed before SetUp
    // runs and destroyed when the test ends.
    TestProgramFolder folder;
};

// Follows one cash shipment through everything it touches: the order's columns, the stock and
// reservation of A, the platform staging row, the log and both notice queues. The stage stays
// "收款发货", because shipping alone does not finish an order.
TEST_F(ShipOrdersTest, ShipmentWritesColumnsStockStagingLogAndNotices)
{
    shippable("T1").remark("旧备注").add();
    ShipmentEntry e = entry();
    // Setting the remark replaces "旧备注" in the order.
    e.remark = QString("轻放");
    EXPECT_EQ(WriteOrderShipment("T1", e).result, ShipResult::Shipped);

    const QSqlRecord order = rows::record("zt_Trade", "ID", "T1");
    EXPECT_EQ(order.value("bSnd").toInt(), 1);
    // With a courier paid on the spot, the postage goes into both columns: PostFee2 holds what the
    // parcel cost and Cash_PostFee what was paid in cash.
    EXPECT_DOUBLE_EQ(order.value("PostFee2").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(order.value("Cash_PostFee").toDouble(), 12.5);
    EXPECT_EQ(order.value("PostStatus").toString(), "邮资现付");
    EXPECT_EQ(order.value("sndTime").toString(), "2012-03-19");
    EXPECT_EQ(order.value("sndStyle").toString(), "顺丰");
    EXPECT_EQ(order.value("PostID").toString(), "SF001");
    EXPECT_EQ(order.value("packaging").toString(), "纸箱");
    EXPECT_DOUBLE_EQ(order.value("packagingCost").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(order.value("weight").toDouble(), 800);
    EXPECT_EQ(order.value("Remark").toString(), "轻放");
    // The profit is worked out after the postage and package cost are in.
    EXPECT_EQ(order.value("profitCalc").toString(),
              "8(毛利)=30(实际收款)-8(货品成本)-12.5(实际邮资)-0(其它开销)-1.5(包装成本)");
    EXPECT_EQ(order.value("TradeStatus").toString(), "收款发货");

    // The line's 2 leave the stock, 10 - 2 = 8, and the reservation made for them goes with them,
    // 2 - 2 = 0.
    EXPECT_DOUBLE_EQ(rows::goodsValue("A", "Stock").toDouble(), 8);
    EXPECT_DOUBLE_EQ(rows::goodsValue("A", "OrderCount").toDouble(), 0);
    const QSqlRecord staging = rows::record("qv_TradeLog", "TradeNO", "P2012031900001");
    EXPECT_EQ(staging.value("PostStatus").toInt(), 2);
    EXPECT_EQ(staging.value("SndID").toString(), "SF001");
    EXPECT_EQ(log("T1"), QStringList{"发货确认交易完成"});
    EXPECT_EQ(rows::countRows("zt_Mailing"), 1);
    EXPECT_EQ(rows::countRows("zt_sms_Snding"), 1);
}

// With a monthly courier the postage is still recorded as a cost, PostFee2 12.5, but no cash has
// been paid, so Cash_PostFee is 0 and the status reads "邮资待付". The entry carries no remark here,
// so the old one survives.
TEST_F(ShipOrdersTest, MonthlyCourierOwesThePostageAndTheBatchKeepsTheRemark)
{
    shippable("T1").remark("旧备注").add();
    EXPECT_EQ(WriteOrderShipment("T1", entry(true)).result, ShipResult::Shipped);
    const QSqlRecord order = rows::record("zt_Trade", "ID", "T1");
    EXPECT_EQ(order.value("PostStatus").toString(), "邮资待付");
    EXPECT_DOUBLE_EQ(order.value("Cash_PostFee").toDouble(), 0);
    EXPECT_DOUBLE_EQ(order.value("PostFee2").toDouble(), 12.5);
    EXPECT_EQ(order.value("Remark").toString(), "旧备注");
    EXPECT_TRUE(IsMonthlyCourier("月结快递"));
    EXPECT_FALSE(IsMonthlyCourier("顺丰"));
    // A courier name without a row counts as not monthly.
    EXPECT_FALSE(IsMonthlyCourier("没有的快递"));
}

// An order outside the stage gives the same answer as one that does not exist, Missing, while
// AlreadyShipped is kept for an order that is in the stage with bSnd set. No case may write a log
// event or touch the stock.
TEST_F(ShipOrdersTest, OrdersNotToShipAreLeftAsTheyAre)
{
    shippable("SHIPPED").shipped().waybill("OLD").add();
    shippable("REVIEW").stage("确认订单").add();
    // Two orders under one key: neither is shipped on a guess.
    shippable("TWICE").number("N1").add();
    shippable("TWICE").number("N2").add();
    const struct
    {
        const char *id;
        ShipResult result;
    } cases[] = {
        {"SHIPPED", ShipResult::AlreadyShipped},
        {"REVIEW", ShipResult::Missing},
        {"TWICE", ShipResult::Missing},
        {"NONE", ShipResult::Missing},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WriteOrderShipment(c.id, entry()).result, c.result) << c.id;
        EXPECT_TRUE(log(c.id).isEmpty()) << c.id;
    }
    // The entry brings "SF001", so finding "OLD" shows that the refused shipment did not overwrite
    // the earlier waybill.
    EXPECT_EQ(rows::orderValue("SHIPPED", "PostID").toString(), "OLD");
    EXPECT_EQ(rows::orderValue("REVIEW", "bSnd").toInt(), 0);
    // The orders share goods A, so one look at its stock covers every case above.
    EXPECT_DOUBLE_EQ(rows::goodsValue("A", "Stock").toDouble(), 10);
    EXPECT_EQ(rows::countRows("zt_StockOut"), 0);
    EXPECT_EQ(ShipRunStopText(ShipResult::AlreadyShipped, "N1"), "订单:N1已经发货，操作被取消！");
    EXPECT_EQ(ShipRunStopText(ShipResult::Missing, "N1"), "订单:N1被删除或者无效，操作被取消！");
}

// The shipment has to be all or nothing. The stock-out detail is made to fail midway, and then the
// order, stock, reservation, staging row, log and mail queue must all read as before the call.
TEST_F(ShipOrdersTest, AFailingStockOutLeavesTheOrderAsItWas)
{
    shippable("T1").waybill("OLD").add();
    // In SQLite, RAISE(ABORT) undoes just the failing statement and leaves the surrounding
    // transaction open. Writes made earlier in the shipment therefore disappear only if the whole
    // transaction is rolled back.
    Db::exec(MainConnStr, "CREATE TRIGGER fail_stock_out BEFORE INSERT ON zt_StockOut_Detail "
                          "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_THROW(WriteOrderShipment("T1", entry()), Db::SqlError);

    const QSqlRecord order = rows::record("zt_Trade", "ID", "T1");
    EXPECT_EQ(order.value("bSnd").toInt(), 0);
    EXPECT_EQ(order.value("PostID").toString(), "OLD");
    EXPECT_DOUBLE_EQ(order.value("PostFee2").toDouble(), 0);
    EXPECT_DOUBLE_EQ(rows::goodsValue("A", "Stock").toDouble(), 10);
    EXPECT_DOUBLE_EQ(rows::goodsValue("A", "OrderCount").toDouble(), 2);
    EXPECT_EQ(rows::countRows("zt_StockOut"), 0);
    EXPECT_EQ(rows::valueOf("qv_TradeLog", "TradeNO", "P2012031900001", "PostStatus").toInt(), 1);
    EXPECT_TRUE(log("T1").isEmpty());
    EXPECT_EQ(rows::countRows("zt_Mailing"), 0);
}

// The settlement method decides whether finishing counts the money as received. The first three
// methods leave the order at "待收款" with CashMoney 0; bank and cash settlement book the full 30 as
// "收款完毕". The line profit is 20 in either case.
TEST_F(ShipOrdersTest, FinishingSetsTheCollectionStateBySettlementMethod)
{
    const struct
    {
        const char *chargeType;
        const char *cashStatus;
        double cashMoney;
    } cases[] = {
        {"欠款计应收", "待收款", 0},  {"快递代收", "待收款", 0},    {"担保交易", "待收款", 0},
        {"银行收款", "收款完毕", 30}, {"现金收款", "收款完毕", 30},
    };
    for (const auto &c : cases) {
        const QString id = c.chargeType;
        // The charge type doubles as the order key, which keeps the five orders apart. They are
        // marked shipped by the builder and not by WriteOrderShipment, so this test moves no
        // stock.
        shippable(id).chargeType(c.chargeType).shipped().add();
        const FinishOutcome outcome = FinishTrade(id);
        EXPECT_EQ(outcome.result, FinishResult::Finished) << c.chargeType;
        const QSqlRecord order = rows::record("zt_Trade", "ID", id);
        EXPECT_EQ(order.value("CashStatus").toString(), c.cashStatus) << c.chargeType;
        EXPECT_DOUBLE_EQ(order.value("CashMoney").toDouble(), c.cashMoney) << c.chargeType;
        EXPECT_EQ(order.value("TradeStatus").toString(), "交易完成") << c.chargeType;
        EXPECT_EQ(order.value("overTime").toString(), "2012-03-19") << c.chargeType;
        EXPECT_EQ(rows::valueOf("zt_TradeGoods", "TradeID", id, "bOver").toInt(), 1)
            << c.chargeType;
        EXPECT_DOUBLE_EQ(rows::valueOf("zt_TradeGoods", "TradeID", id, "Profit").toDouble(), 20)
            << c.chargeType;
    }
    // Each completion is booked into the customer once.
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "buyer", "times").toInt(), 5);
}

// Two kinds of refusal are kept apart: NotReady for an order in the stage that lacks payment or
// shipment, Missing for one in another stage or without a row. Neither may change the stage or
// fill CashStatus.
TEST_F(ShipOrdersTest, FinishingRefusesOrdersNotPaidAndShippedOrOutOfTheStage)
{
    shippable("UNPAID").paid(false).shipped().add();
    shippable("UNSHIPPED").add();
    shippable("DONE").stage("交易完成").shipped().add();
    const struct
    {
        const char *id;
        FinishResult result;
        const char *stage;
    } cases[] = {
        {"UNPAID", FinishResult::NotReady, "收款发货"},
        {"UNSHIPPED", FinishResult::NotReady, "收款发货"},
        {"DONE", FinishResult::Missing, "交易完成"},
        {"NONE", FinishResult::Missing, ""},
    };
    for (const auto &c : cases) {
        const FinishOutcome outcome = FinishTrade(c.id);
        EXPECT_EQ(outcome.result, c.result) << c.id;
        EXPECT_EQ(rows::orderValue(c.id, "TradeStatus").toString(), c.stage) << c.id;
        EXPECT_TRUE(rows::orderValue(c.id, "CashStatus").toString().isEmpty()) << c.id;
    }
    // A refusal also returns the customer's name, which the caller needs for FinishRefusalText.
    EXPECT_EQ(FinishTrade("UNPAID").customerName, "张三");
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "buyer", "times").toInt(), 0);
    EXPECT_EQ(FinishRefusalText("张三"), "客户[张三]的交易收款、发货尚未完成，不能转入下个阶段！\n"
                                         "到第二步收款结算点击“收款结算”填写相关收款信息\n"
                                         "点击“发货出库”填写相关发货信息");
}

// One line with a cost is enough to make the answer false, as FIVE does in MIXED. The bundle line
// of K counts as costing nothing although its parts have average costs of 4 and 1, and an order
// without lines is zero too.
TEST_F(ShipOrdersTest, GoodsCostIsZeroOnlyWhenEveryLineCostsNothing)
{
    rows::goods("FREE").add();
    rows::goods("FIVE").averageCost(5).add();
    rows::order("MIXED").line(rows::line("FREE", 1)).line(rows::line("FIVE", 1)).add();
    rows::order("BUNDLES").line(rows::line("K", 2).bundle()).add();
    rows::order("FREEONLY").line(rows::line("FREE", 3)).add();
    rows::order("EMPTY").add();
    const struct
    {
        const char *id;
        bool zero;
    } cases[] = {{"MIXED", false}, {"BUNDLES", true}, {"FREEONLY", true}, {"EMPTY", true}};
    for (const auto &c : cases)
        EXPECT_EQ(IsOrderGoodsCostZero(c.id), c.zero) << c.id;
}

// Payment is no general condition for the grid: UNPAID is listed. It matters just for cash on
// delivery, where the unpaid COD is left out and CODPAID is shown.
TEST_F(ShipOrdersTest, GridTakesUnshippedOrdersOfTheStageButUnpaidCashOnDelivery)
{
    shippable("OPEN")
        .receiver("李四")
        .shippingStyle("顺丰")
        .waybill("W1")
        .packaging("纸箱")
        .set("weight", 300)
        .add();
    shippable("SHIPPED").shipped().add();
    shippable("COD").chargeType("快递代收").paid(false).add();
    shippable("CODPAID").chargeType("快递代收").add();
    shippable("UNPAID").paid(false).add();
    shippable("REVIEW").stage("确认订单").add();
    const struct
    {
        const char *id;
        bool listed;
    } cases[] = {{"OPEN", true},    {"SHIPPED", false}, {"COD", false},
                 {"CODPAID", true}, {"UNPAID", true},   {"REVIEW", false}};
    for (const auto &c : cases)
        EXPECT_EQ(ReadShipGridOrder(c.id).has_value(), c.listed) << c.id;
    const ShipGridOrder open = *ReadShipGridOrder("OPEN");
    EXPECT_EQ(open.tradeNo, "OPEN");
    EXPECT_EQ(open.customerId, "buyer");
    EXPECT_EQ(open.sndTo, "李四");
    EXPECT_EQ(open.sndStyle, "顺丰");
    EXPECT_EQ(open.postId, "W1");
    EXPECT_EQ(open.packaging, "纸箱");
    EXPECT_DOUBLE_EQ(open.weight, 300);
}

// Consignment goods are sent by someone else, so shipping writes the order and releases
// reservations but creates no stock-out. A paid order is finished in the same call; an unpaid one
// is marked shipped and stays in the stage.
TEST_F(ShipOrdersTest, ConsignmentShipsWithoutStockAndFinishesPaidOrders)
{
    // Packaging, weight and profit are preset so that their clearing can be seen. The bundle line
    // is added to the plain line of A, which lets one order cover both kinds of reservation.
    shippable("PAID")
        .line(rows::line("K", 1).bundle().total(0))
        .packaging("纸箱")
        .set("weight", 300)
        .set("Profit", 9)
        .add();
    shippable("UNPAID").paid(false).add();

    bool completed = false;
    EXPECT_EQ(WriteConsignmentShipment("PAID", "2012-03-18", "顺丰", "SF9", &completed).result,
              ShipResult::Shipped);
    EXPECT_TRUE(completed);
    const QSqlRecord paid = rows::record("zt_Trade", "ID", "PAID");
    EXPECT_EQ(paid.value("TradeStatus").toString(), "交易完成");
    // The completion date differs from the ship date of 2012-03-18 that was passed in, so it is
    // not copied from it.
    EXPECT_EQ(paid.value("overTime").toString(), "2012-03-19");
    EXPECT_EQ(paid.value("bSnd").toInt(), 1);
    EXPECT_EQ(paid.value("sndTime").toString(), "2012-03-18");
    EXPECT_EQ(paid.value("sndStyle").toString(), "顺丰");
    EXPECT_EQ(paid.value("PostID").toString(), "SF9");
    EXPECT_EQ(paid.value("packaging").toString(), "");
    for (const char *column : {"PostFee2", "weight", "packagingCost", "Profit"})
        EXPECT_DOUBLE_EQ(paid.value(column).toDouble(), 0) << column;
    // Unlike FinishTrade, finishing through a consignment shipment leaves the collection state
    // empty.
    EXPECT_TRUE(paid.value("CashStatus").toString().isEmpty());
    EXPECT_EQ(log("PAID"), QStringList{"代销发货确认"});
    EXPECT_EQ(rows::valueOf("zt_Customer", "customerID", "buyer", "times").toInt(), 1);
    // Nothing leaves this stock; the reservations of plain and bundle lines are released.
    EXPECT_DOUBLE_EQ(rows::goodsValue("A", "Stock").toDouble(), 10);
    EXPECT_EQ(rows::countRows("zt_StockOut"), 0);
    EXPECT_DOUBLE_EQ(rows::bundleValue("K", "OrderCount").toDouble(), 0);

    // An empty courier and waybill are accepted. The flag still holds true from the first call, so
    // reading false afterwards proves that this call wrote it.
    EXPECT_EQ(WriteConsignmentShipment("UNPAID", "2012-03-19", "", "", &completed).result,
              ShipResult::Shipped);
    EXPECT_FALSE(completed);
    EXPECT_EQ(rows::orderValue("UNPAID", "TradeStatus").toString(), "收款发货");
    EXPECT_EQ(rows::orderValue("UNPAID", "bSnd").toInt(), 1);
    // The two orders hold 2 of A each while 2 were reserved in total; the count is expected to
    // rest at 0 and not at -2.
    EXPECT_DOUBLE_EQ(rows::goodsValue("A", "OrderCount").toDouble(), 0);

    // UNPAID is still in the stage with bSnd set, hence AlreadyShipped and not Missing. The
    // completion flag may be left out of the call.
    EXPECT_EQ(WriteConsignmentShipment("UNPAID", "2012-03-19", "顺丰", "X").result,
              ShipResult::AlreadyShipped);
    EXPECT_EQ(WriteConsignmentShipment("NONE", "2012-03-19", "顺丰", "X").result,
              ShipResult::Missing);
}

// Unlike the grid, the dialog also reads an order that is already shipped and reports that in a
// flag. Postage and weight come back as text, "8.5" and "250.5". An order of another stage gives
// no value.
TEST_F(ShipOrdersTest, DialogReadsTheOrderOfTheStage)
{
    shippable("T1")
        .shop("小店")
        .actualPostage(8.5)
        .remark("易碎")
        .shippingStyle("顺丰")
        .waybill("W1")
        .packaging("纸箱")
        .set("weight", 250.5)
        .shipped()
        .add();
    shippable("REVIEW").stage("确认订单").add();
    const std::optional<ShipDialogOrder> order = ReadShipDialogOrder("T1");
    // ASSERT ends the test here if nothing was read, before the optional is dereferenced.
    ASSERT_TRUE(order);
    EXPECT_EQ(order->tradeNo, "T1");
    EXPECT_EQ(order->platformNumbers, "P2012031900001");
    EXPECT_EQ(order->customerId, "buyer");
    EXPECT_EQ(order->shop, "小店");
    EXPECT_EQ(order->actualPostage, "8.5");
    EXPECT_EQ(order->remark, "易碎");
    EXPECT_EQ(order->sndStyle, "顺丰");
    EXPECT_EQ(order->waybillNo, "W1");
    EXPECT_EQ(order->packageName, "纸箱");
    EXPECT_EQ(order->weight, "250.5");
    EXPECT_TRUE(order->shipped);
    EXPECT_FALSE(ReadShipDialogOrder("REVIEW"));
    EXPECT_EQ(ReadShipState("T1"), ShipState::Shipped);
    EXPECT_EQ(ReadShipState("REVIEW"), ShipState::Missing);
}

// A notice problem must not stop the shipment: the result is Shipped, the SMS is still queued, and
// the message is handed back in notices without a dialog being shown. Both kinds of shipment
// behave alike.
TEST_F(ShipOrdersTest, WhatTheShippingSmsCannotFillComesBackWithTheResult)
{
    // Built from paidOrder directly because shippable() would add a goods line, and the missing
    // line is what the SMS text cannot be filled from.
    shipping_test::paidOrder("EMPTY").phone("13812345678").add();
    shipping_test::paidOrder("CONS").phone("13812345678").add();
    const ShipRun shipped = WriteOrderShipment("EMPTY", entry());
    EXPECT_EQ(shipped.result, ShipResult::Shipped);
    EXPECT_EQ(shipped.notices, QStringList{"获取商品信息失败！"});
    const ShipRun consigned = WriteConsignmentShipment("CONS", "2012-03-19", "顺丰", "X");
    EXPECT_EQ(consigned.result, ShipResult::Shipped);
    EXPECT_EQ(consigned.notices, QStringList{"获取商品信息失败！"});
    EXPECT_EQ(rows::countRows("zt_sms_Snding"), 2);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());

    // An order with lines fills everything.
    shippable("T1").add();
    EXPECT_TRUE(WriteOrderShipment("T1", entry()).notices.isEmpty());
}

} // namespace
