/*
 * Checks what the after-sale actions do to an order, its reservations, stock bills, customer
 * totals and log, all read back from a test database. Some tests go through the window's handlers,
 * with answers to its questions queued beforehand; others call booking functions such as
 * TakeOrderBackToShipping directly. Orders must exist before open(), since the window works on a
 * list it has already loaded, and some tests change the database afterwards to make the two
 * differ. Refused and failing actions are tested by showing that stage, stock and log stayed as
 * they were.
 */
#include "ReviewWindowFixture.h"

#include "core/AppGlobals.h"
#include "operations/CustomerTotals.h"
#include "operations/ShipTrade.h"
#include "operations/ShipmentReversal.h"
#include "order/review/AfterSale.h"
#include "order/review/Tradesearch.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace aftersaletest_detail {

// A null column and an empty one both come back as an empty string; where the difference matters,
// call isNull on rows::orderValue instead.
QString text(const QString &id, const char *column)
{
    return rows::orderValue(id, QString::fromLatin1(column)).toString();
}

} // namespace aftersaletest_detail

class AfterSaleTest : public review_test::ReviewWindowTest<TForm_TradeSearch, testkit::Browser::Own>
{
};

TEST_F(AfterSaleTest, RestoreReservesAgainAndOnlyActsOnACancelledOrder)
{
    using namespace aftersaletest_detail;
    rows::goods("P1").add();
    rows::goods("P2").add();
    // Starts with one piece already reserved, to show that restoring adds to the count and does
    // not overwrite it.
    rows::goods("G1").orderCount(1).add();
    rows::bundle("K1").part("P1", 1).part("P2", 3).add();
    rows::order("A")
        .stage("交易取消")
        .received(50)
        .refunded(5)
        .paid()
        .line(rows::line("K1", 2).bundle())
        .line(rows::line("G1", 4))
        .add();
    rows::order("F").stage("交易取消").line(rows::line("G1", 1)).add();
    auto window = open();

    select(*window, "A");
    window->N8->trigger();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"该订单被返回到“确认订单”处理！"});
    EXPECT_EQ(text("A", "TradeStatus"), "确认订单");
    // Restoring also clears the payment side: the 50 received, the 5 refunded and the paid flag
    // are all reset.
    EXPECT_EQ(rows::orderValue("A", "RcvValue").toDouble(), 0);
    EXPECT_EQ(rows::orderValue("A", "drawbackValue").toDouble(), 0);
    EXPECT_EQ(rows::orderValue("A", "bRcv").toInt(), 0);
    EXPECT_EQ(rows::tradeLog("A"), QStringList{"恢复交易"});
    // G1 is 1 + 4 = 5. Two bundles K1 reserve 2 x 1 of P1 and 2 x 3 = 6 of P2, and the bundle
    // counts its own 2 as well.
    EXPECT_EQ(rows::reserved(), "G1=5 P1=2 P2=6 K1=2");

    // Finished elsewhere after the list was loaded: nothing changes.
    Db::exec(MainConnStr, "update zt_Trade set TradeStatus='交易完成' where ID='F'");
    folder.dialogs().clear();
    // The list was loaded while F was still cancelled, so the refusal has to come from the stage
    // in the database.
    select(*window, "F");
    window->N8Click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"订单被删除或者无效，操作被取消！"});
    EXPECT_EQ(text("F", "TradeStatus"), "交易完成");
    EXPECT_TRUE(rows::tradeLog("F").isEmpty());
    // Had F's single piece been reserved after all, G1 would read 6.
    EXPECT_EQ(rows::reserved(), "G1=5 P1=2 P2=6 K1=2");
}

TEST_F(AfterSaleTest, RestoreFailingHalfwayChangesNothing)
{
    using namespace aftersaletest_detail;
    rows::goods("G1").add();
    rows::goods("G2").add();
    rows::order("A").stage("交易取消").line(rows::line("G1", 1)).line(rows::line("G2", 1)).add();
    // Fails for G2 only. G1 is the earlier line, so its reservation may already be written when
    // the error comes, and G1=0 below shows that it was taken back.
    Db::exec(MainConnStr, "create trigger fail_reserve before update of OrderCount on zt_Goods "
                          "when new.GoodsNO='G2' begin select raise(abort, 'injected'); end");
    EXPECT_THROW(RestoreCancelledOrder("A"), Db::SqlError);
    EXPECT_EQ(text("A", "TradeStatus"), "交易取消");
    EXPECT_EQ(rows::reserved(), "G1=0 G2=0");
    EXPECT_TRUE(rows::tradeLog("A").isEmpty());
}

TEST_F(AfterSaleTest, EscrowConfirmationAndItsReversal)
{
    using namespace aftersaletest_detail;
    rows::order("E")
        .stage("收款发货")
        .chargeType("担保交易")
        .received(88)
        .set("CashStatus", "待收款")
        .add();
    // Same stage and charge type as E; the empty CashStatus is what makes both handlers refuse it.
    rows::order("N")
        .stage("收款发货")
        .chargeType("担保交易")
        .received(10)
        .set("CashStatus", "")
        .add();
    auto window = open();

    // An empty collection state is refused before any question.
    select(*window, "N");
    window->SpeedButton10Click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"订单被删除或者无效，操作被取消！"});
    window->N23Click();
    // The texts were not cleared in between, so this counts one refusal from each of the two
    // handlers.
    EXPECT_EQ(folder.dialogs().texts().size(), 2);
    EXPECT_TRUE(rows::tradeLog("N").isEmpty());

    select(*window, "E");
    folder.dialogs().clear();
    // Answers are queued before the call, because the handler asks its question while it runs.
    folder.dialogs().answer(UserDialogs::Answer::No);
    window->SpeedButton10Click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"该订单在网店已经确认到款？"});
    EXPECT_EQ(text("E", "CashStatus"), "待收款");

    folder.dialogs().answer(UserDialogs::Answer::Yes);
    window->SpeedButton10Click();
    EXPECT_EQ(text("E", "CashStatus"), "收款完毕");
    // Confirming takes the amount received, 88, as the money collected; the reversal below sets it
    // back to 0.
    EXPECT_EQ(rows::orderValue("E", "CashMoney").toDouble(), 88);
    EXPECT_FALSE(window->SpeedButton10->isEnabled());
    EXPECT_EQ(rows::tradeLog("E"), QStringList{"担保交易确认到款！"});

    folder.dialogs().answer(UserDialogs::Answer::Yes);
    window->N23Click();
    EXPECT_EQ(text("E", "CashStatus"), "待收款");
    EXPECT_EQ(rows::orderValue("E", "CashMoney").toDouble(), 0);
    // The reversal adds an entry of its own and leaves the confirmation in the log.
    EXPECT_EQ(rows::tradeLog("E"),
              (QStringList{"担保交易确认到款！", "担保交易“反确认到款操作”！"}));
}

TEST_F(AfterSaleTest, ProfitRefreshTakesTheTickedRowsNotTheSelectedOne)
{
    using namespace aftersaletest_detail;
    for (const char *id : {"A", "B", "C"})
        rows::order(QString::fromLatin1(id)).stage("交易完成").received(100).shipped().paid().add();
    auto window = open();
    OrderListModel *list = window->ListView2->rows();
    // A is ticked and B merely selected, so the first run must calculate A alone. An empty
    // profitCalc marks an order not calculated yet.
    list->setTicked(list->rowOfKey("A"), true);
    select(*window, "B");
    window->N15->trigger();
    EXPECT_FALSE(text("A", "profitCalc").isEmpty());
    EXPECT_TRUE(text("B", "profitCalc").isEmpty());

    // With no row ticked, the action falls back to the selected row, B. C is neither ticked nor
    // selected and stays empty throughout.
    list->setTicked(list->rowOfKey("A"), false);
    window->N15->trigger();
    EXPECT_FALSE(text("B", "profitCalc").isEmpty());
    EXPECT_TRUE(text("C", "profitCalc").isEmpty());
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
}

namespace aftersaletest_detail {

// Every value of the customer's row, for a before-and-after comparison; the date of the last
// trade is not the totals' and stays.
QStringList customerRow(const QString &id)
{
    // Stays empty when the customer has no row. Each value carries its column name, so a failed
    // comparison shows which one differs.
    QStringList values;
    const Db::Rows found = Db::select(
        MainConnStr, QStringLiteral("select * from zt_Customer where customerID=?"), {id});
    if (!found.isEmpty())
        for (int i = 0; i < found.first().count(); ++i)
            if (found.first().fieldName(i) != QLatin1String("LastTradeDate"))
                values << found.first().fieldName(i) + u'=' + found.first().value(i).toString();
    return values;
}

// Gives each item as GoodsNO=Stock/OrderCount, sorted by number, so that one string comparison
// covers stock and reservations: "G1=7/0" means 7 in stock and none reserved.
QString stock()
{
    QStringList shown;
    for (const QSqlRecord &row :
         Db::select(MainConnStr, "select GoodsNO,Stock,OrderCount from zt_Goods order by GoodsNO"))
        shown << row.value(0).toString() + u'=' + row.value(1).toString() + u'/' +
                     row.value(2).toString();
    return shown.join(u' ');
}

} // namespace aftersaletest_detail

TEST_F(AfterSaleTest, BackToProcessingIsRefusedByTheFirstRuleThatHolds)
{
    using namespace aftersaletest_detail;
    struct Case
    {
        const char *id;
        const char *stage;
        const char *charge;
        const char *cash;
        const char *post;
        // Only the start of the message is compared. The leading spaces belong to the text and
        // must match.
        const char *refusalStart; // nullptr: passes
    };
    // POST also meets the escrow rule, so getting the postage message shows that postage is
    // checked first. COD and CODP differ only in the cash state, and only collected money blocks
    // the return. RET passes the cash rules and is stopped by its return bill alone.
    const Case cases[] = {
        {"OPEN", "收款发货", "担保交易", "", "", "     订单未“发货确认”前,无需返回！"},
        {"POST", "交易完成", "担保交易", "收款完毕", "邮资已付",
         "                     月结的邮资已付"},
        {"COD", "交易完成", "快递代收", "收款完毕", "", "       已经收取“快递代收”的款"},
        {"CODP", "交易完成", "快递代收", "准备收", "", nullptr},
        {"AR", "交易完成", "欠款计应收", "部分收款", "", "       已经收取或者部分收取"},
        {"ESC", "交易完成", "担保交易", "收款完毕", "", "        已经确认“担保交易”的款"},
        {"RET", "交易完成", "担保交易", "待收款", "", " 该订单已经做了“退货入库”,不能返回！"},
    };
    for (const Case &c : cases)
        rows::order(QString::fromLatin1(c.id))
            .stage(QString::fromUtf8(c.stage))
            .chargeType(QString::fromUtf8(c.charge))
            .set("CashStatus", QString::fromUtf8(c.cash))
            .set("PostStatus", QString::fromUtf8(c.post))
            .shipped()
            .add();
    // The return bill is tied to its order through OperationID, not through a trade id.
    rows::stockBill("IN-1").reason("退货").set("OperationID", "RET").add();
    for (const Case &c : cases) {
        const QString id = QString::fromLatin1(c.id);
        // Returns the reason for refusing, or an empty string once the order has been taken back.
        const QString refusal = TakeOrderBackToShipping(id);
        if (c.refusalStart) {
            EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(c.refusalStart)))
                << c.id << refusal.toStdString();
            EXPECT_EQ(text(id, "TradeStatus"), QString::fromUtf8(c.stage)) << c.id;
            EXPECT_EQ(rows::orderValue(id, "bSnd").toInt(), 1) << c.id;
            EXPECT_TRUE(rows::tradeLog(id).isEmpty()) << c.id;
        } else {
            EXPECT_EQ(refusal, QString()) << c.id;
            EXPECT_EQ(text(id, "TradeStatus"), "收款发货") << c.id;
            // The order had "准备收" here before; taking it back clears the collection state.
            EXPECT_EQ(text(id, "CashStatus"), "") << c.id;
            EXPECT_EQ(rows::tradeLog(id), QStringList{"返回处理撤销发货"}) << c.id;
        }
    }
}

TEST_F(AfterSaleTest, BackToProcessingUndoesShippingAndFinishingExactly)
{
    using namespace aftersaletest_detail;
    rows::goods("G1").stock(10).orderCount(0).cost(8.5).averageCost(8.5).points(3).add();
    rows::goods("P1").stock(20).orderCount(0).cost(2).averageCost(2).add();
    rows::bundle("K1").part("P1", 2).add();
    rows::customer("buyer").points(7).add();
    rows::order("A")
        .customer("buyer")
        .stage("收款发货")
        .chargeType("担保交易")
        .tradeValue(100)
        .total(90)
        .received(100)
        .paid()
        .line(rows::line("G1", 2).price(45))
        .line(rows::line("K1", 1).bundle())
        .add();
    // Registration reserved the lines.
    Db::exec(MainConnStr, "update zt_Goods set OrderCount=2 where GoodsNO='G1'");
    // One K1 contains two P1, so the order reserves 2 on the part and 1 on the bundle's own row in
    // zt_GoodsFit.
    Db::exec(MainConnStr, "update zt_Goods set OrderCount=2 where GoodsNO='P1'");
    Db::exec(MainConnStr, "update zt_GoodsFit set OrderCount=1 where GoodsNO='K1'");
    // Taken after the reservations and before shipping, since this is the state the reversal has
    // to restore, reserved counts included.
    const QString stockBefore = stock();
    const QStringList customerBefore = customerRow("buyer");

    ASSERT_TRUE(ShipTradeFromStock("A"));
    SettleTrade("A", QString(), "buyer", 100, 90, "A");
    // Sets by hand the stage, shipped flag, finish date and cash state of a finished order. The
    // cash state is one that does not block the way back.
    Db::exec(MainConnStr, "update zt_Trade set TradeStatus='交易完成',bSnd=1,overTime='2012-03-19',"
                          "CashStatus='待收款' where ID='A'");
    // Guards the comparisons below: if shipping and settling had changed nothing, they would pass
    // without any reversal.
    ASSERT_NE(stock(), stockBefore);
    ASSERT_NE(customerRow("buyer"), customerBefore);

    auto window = open();
    select(*window, "A");
    window->SpeedButton4Click();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"该订单被转入订单处理！"});
    EXPECT_EQ(stock(), stockBefore);
    EXPECT_EQ(customerRow("buyer").join(u' ').toStdString(),
              customerBefore.join(u' ').toStdString());
    // The shipment's bill and its lines are deleted, not just marked as revoked.
    EXPECT_EQ(rows::countRows("zt_StockOut"), 0);
    EXPECT_EQ(rows::countRows("zt_StockOut_Detail"), 0);
    EXPECT_EQ(text("A", "TradeStatus"), "收款发货");
    EXPECT_EQ(rows::orderValue("A", "bSnd").toInt(), 0);
    EXPECT_TRUE(rows::orderValue("A", "overTime").isNull());
    // The order remains paid: only shipping and finishing are undone.
    EXPECT_EQ(rows::orderValue("A", "bRcv").toInt(), 1);
    EXPECT_EQ(rows::tradeLog("A").last(), "返回处理撤销发货");
}

TEST_F(AfterSaleTest, RevokeShipmentTakesTheFirstBillAndOnlyPostedBillsMoveStock)
{
    using namespace aftersaletest_detail;
    rows::goods("G1").stock(5).cost(8.5).add();
    rows::stockBill("OUT-1", rows::StockBill::Out).reason("出售").tradeId("A").line("G1", 2).add();
    rows::stockBill("OUT-2", rows::StockBill::Out).reason("出售").tradeId("A").line("G1", 3).add();
    // Still waiting for approval, so its 4 pieces must not be added to the stock when it is
    // revoked.
    rows::stockBill("OUT-3", rows::StockBill::Out)
        .reason("出售")
        .tradeId("B")
        .set("Status", "待审核")
        .line("G1", 4)
        .add();
    RevokeShipment("A");
    // Only OUT-1 is revoked: 5 + 2 = 7. Taking OUT-2 along would give 10.
    EXPECT_EQ(stock(), "G1=7/0");
    EXPECT_EQ(rows::countRows("zt_StockOut"), 2);
    EXPECT_EQ(
        Db::scalar(MainConnStr, "select count(*) from zt_StockOut_Detail where ID='OUT-2'").toInt(),
        1);
    EXPECT_EQ(
        Db::scalar(MainConnStr, "select Price_aver from zt_Goods where GoodsNO='G1'").toDouble() >
            0,
        true);
    RevokeShipment("B");
    // OUT-3 goes together with its line, but the stock stays at 7, where a posted bill would have
    // raised it to 11.
    EXPECT_EQ(stock(), "G1=7/0");
    EXPECT_EQ(
        Db::scalar(MainConnStr, "select count(*) from zt_StockOut_Detail where ID='OUT-3'").toInt(),
        0);
    // An order without a bill is accepted and changes nothing; the one bill left is OUT-2.
    RevokeShipment("none");
    EXPECT_EQ(rows::countRows("zt_StockOut"), 1);
}

TEST_F(AfterSaleTest, BackToProcessingFailingHalfwayChangesNothing)
{
    using namespace aftersaletest_detail;
    rows::goods("G1").stock(5).orderCount(0).add();
    rows::order("A")
        .stage("交易完成")
        .chargeType("担保交易")
        .shipped()
        .line(rows::line("G1", 2))
        .add();
    rows::stockBill("OUT-1", rows::StockBill::Out).reason("出售").tradeId("A").line("G1", 2).add();
    // The failing log insert must undo the whole return. Anything kept from it would show below as
    // a stock of 7, a missing bill or a changed stage.
    Db::exec(MainConnStr, "create trigger fail_log before insert on zt_TradeLog "
                          "begin select raise(abort, 'injected'); end");
    EXPECT_THROW(TakeOrderBackToShipping("A"), Db::SqlError);
    EXPECT_EQ(text("A", "TradeStatus"), "交易完成");
    EXPECT_EQ(rows::orderValue("A", "bSnd").toInt(), 1);
    EXPECT_EQ(stock(), "G1=5/0");
    EXPECT_EQ(rows::countRows("zt_StockOut"), 1);
}
