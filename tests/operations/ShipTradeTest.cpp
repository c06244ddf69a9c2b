/*
 * Ships orders out of stock and works out their profit, then reads back the bill, stock,
 * reservation and profit rows. order() gives the standard order that tests alter,
 * addShippableOrder() the stock and order for a full shipment, and snapshot() a text of the
 * affected rows that must stay the same after a refused or failed call. A TestProgramFolder has to
 * exist before any of them touches the database, and the loops build a new one per case so that
 * rows do not carry over.
 */
#include "core/AppGlobals.h"
#include "operations/ShipTrade.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

using rows::bundleValue;
using rows::countRows;
using rows::goodsValue;
using rows::line;

namespace shiptest {

// An order of 张三 (zhangsan) numbered "NO-<id>": 100 received, 10 actual postage, 3 other
// costs, 1.5 for packaging; neither shipped nor paid.
rows::Order order(const QString &id)
{
    // Returns the builder before add(), so a caller can attach lines or override an amount, and
    // has to call add() itself. The costs apart from goods come to 14.5: with goods costing 50 the
    // profit is 100 − 50 − 14.5 = 35.5.
    return rows::order(id)
        .number("NO-" + id)
        .customerName("张三")
        .customer("zhangsan")
        .received(100)
        .actualPostage(10)
        .otherCosts(3)
        .packagingCost(1.5);
}

QVariant tradeValue(const QString &id, const QString &column)
{
    return rows::orderValue(id, column);
}

// Plain goods P (2 at average 10) and a bundle K of X×2 and Y×1 (2 bundles, average 5 each):
// goods cost 20 + 20 + 10 = 50. Everything reserved as order entry would have done.
void addShippableOrder()
{
    // The goods cost must use the average of 10, not the purchase price: 2 × 99 would turn the
    // total of 50 into 228. Place A-1 likewise differs from the A-0 on the order line.
    rows::goods("P").stock(10).orderCount(2).averageCost(10).cost(99).place("A-1").add();
    rows::goods("X").stock(10).orderCount(4).averageCost(5).place("X-9").add();
    // Y has no average cost, so its purchase price of 5 is what counts. Its reservation of 2 is 2
    // bundles × 1, as the 4 of X is 2 × 2.
    rows::goods("Y").stock(10).orderCount(2).cost(5).place("Y-9").add();
    rows::bundle("K").orderCount(2).part("X", 2, 1.5).part("Y", 1, 2.5).add();
    order("T1")
        .line(line("P", 2).price(30).place("A-0").remark("plain"))
        .line(line("K", 2).bundle().price(40).remark("bundle"))
        .add();
}

// Everything a shipment touches, to compare before and after a failed one.
std::string snapshot()
{
    QString text;
    const char *queries[] = {
        "SELECT GoodsNO, Stock, OrderCount, Chg, Chg0 FROM zt_Goods ORDER BY RecID",
        "SELECT GoodsNO, OrderCount FROM zt_GoodsFit ORDER BY RecID",
        "SELECT * FROM zt_StockOut",
        "SELECT * FROM zt_StockOut_Detail",
        "SELECT goodsCost, Profit, profitCalc FROM zt_Trade ORDER BY RecID",
        "SELECT Profit FROM zt_TradeGoods ORDER BY RecID",
    };
    // Goods, bundles and orders are read in RecID order so that equal data gives equal text. The
    // -- line closes each query's block, so a row cannot pass from one table to another unnoticed.
    for (const char *sql : queries) {
        for (const QSqlRecord &row : Db::select(MainConnStr, sql)) {
            for (int i = 0; i < row.count(); ++i)
                text += row.value(i).toString() + u'|';
            text += u'\n';
        }
        text += QStringLiteral("--\n");
    }
    return text.toStdString();
}

} // namespace shiptest

TEST(ShipTrade, ShipsTheOrderOutOfStock)
{
    TestProgramFolder folder;
    shiptest::addShippableOrder();

    EXPECT_TRUE(ShipTradeFromStock("T1", "spare"));
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());

    EXPECT_DOUBLE_EQ(shiptest::tradeValue("T1", "goodsCost").toDouble(), 50);
    EXPECT_DOUBLE_EQ(shiptest::tradeValue("T1", "Profit").toDouble(), 35.5);
    EXPECT_EQ(shiptest::tradeValue("T1", "profitCalc").toString(),
              "35.5(毛利)=100(实际收款)-50(货品成本)-10(实际邮资)-3(其它开销)-1.5(包装成本)");

    const Db::Rows bills = Db::select(MainConnStr, "SELECT * FROM zt_StockOut");
    ASSERT_EQ(bills.size(), 1);
    EXPECT_EQ(bills[0].value("BillID").toString(), "NO-T1");
    EXPECT_EQ(bills[0].value("TradeID").toString(), "T1");
    EXPECT_EQ(bills[0].value("Reason").toString(), "出售");
    EXPECT_EQ(bills[0].value("Remark").toString(), "张三(zhangsan)");
    EXPECT_EQ(bills[0].value("Status").toString(), "已审核");
    // A fixed day, the same as Chg0 on the goods below, so the program's date has to be pinned to
    // it while the test runs.
    EXPECT_EQ(bills[0].value("Date").toString(), "2012-03-19");
    EXPECT_TRUE(bills[0].value("ID").toString().endsWith("NO-T1"));

    struct BillLine
    {
        const char *goodsNO;
        const char *name;
        double count;
        double price;
        const char *place;
        const char *remark;
    };
    // The bundle has no line of its own. Its parts stand in for it, with counts multiplied (2
    // bundles × 2 of X = 4), the price of the part instead of the bundle's 40, the remark of the
    // order line and, as that line names no place, the place of the goods.
    const BillLine expected[] = {
        {"P", "P品名", 2, 30, "A-0", "plain"}, // the place recorded on the order line
        {"X", "X件名", 4, 1.5, "X-9", "bundle"},
        {"Y", "Y件名", 2, 2.5, "Y-9", "bundle"},
    };
    const Db::Rows lines =
        Db::select(MainConnStr, "SELECT * FROM zt_StockOut_Detail WHERE ID = ? ORDER BY RecID",
                   {bills[0].value("ID")});
    ASSERT_EQ(lines.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const BillLine &e = expected[i];
        EXPECT_EQ(lines[i].value("GoodsNO").toString(), e.goodsNO);
        EXPECT_EQ(lines[i].value("Name").toString(), e.name);
        EXPECT_DOUBLE_EQ(lines[i].value("Count").toDouble(), e.count) << e.goodsNO;
        EXPECT_DOUBLE_EQ(lines[i].value("Price").toDouble(), e.price) << e.goodsNO;
        EXPECT_DOUBLE_EQ(lines[i].value("Total").toDouble(), e.count * e.price) << e.goodsNO;
        EXPECT_EQ(lines[i].value("Place").toString(), e.place);
        EXPECT_EQ(lines[i].value("Remark").toString(), e.remark);
    }

    struct Stock
    {
        const char *goodsNO;
        double stock;
    };
    // Shipping lowers both figures: P goes from 10 to 8 in stock and from 2 to 0 reserved, and X,
    // used twice per bundle, from 10 to 6 and from 4 to 0.
    for (const Stock &s : {Stock{"P", 8}, Stock{"X", 6}, Stock{"Y", 8}}) {
        EXPECT_DOUBLE_EQ(goodsValue(s.goodsNO, "Stock").toDouble(), s.stock) << s.goodsNO;
        EXPECT_DOUBLE_EQ(goodsValue(s.goodsNO, "OrderCount").toDouble(), 0) << s.goodsNO;
        EXPECT_EQ(goodsValue(s.goodsNO, "Chg0").toString(), "2012-03-19");
    }
    EXPECT_DOUBLE_EQ(bundleValue("K", "OrderCount").toDouble(), 0);
}

TEST(ShipTrade, OrdersThatCannotShip)
{
    struct Case
    {
        const char *name;
        int copies; // zt_Trade rows with the key
        bool closeStock;
        bool result;
        const char *message;
    };
    // Two orders with one key are refused like a missing one. With stock switched off the call
    // succeeds and writes nothing, so true does not mean that a bill exists.
    const Case cases[] = {
        {"missing", 0, false, false, "订单记录不存在！"},
        {"duplicate key", 2, false, false, "订单记录不存在！"},
        {"stock switched off", 1, true, true, nullptr},
    };
    for (const Case &c : cases) {
        TestProgramFolder folder;
        rows::goods("P").stock(10).orderCount(2).averageCost(10).add();
        for (int i = 0; i < c.copies; ++i)
            shiptest::order("T1").add();
        line("P", 2).addTo("T1");
        BaseSettings.bCloseStock = c.closeStock;
        const std::string before = shiptest::snapshot();

        ShipOutcome outcome = ShipOutcome::Shipped;
        // The reason for a refusal comes back in outcome and no dialog opens; ShipOutcomeMessage
        // turns it into text.
        EXPECT_EQ(ShipTradeFromStock("T1", QString(), &outcome), c.result) << c.name;
        EXPECT_EQ(shiptest::snapshot(), before) << c.name;
        EXPECT_EQ(ShipOutcomeMessage(outcome), c.message ? QString::fromUtf8(c.message) : QString())
            << c.name;
        EXPECT_TRUE(folder.dialogs().shown().isEmpty()) << c.name;
    }
}

TEST(ShipTrade, OddLines)
{
    TestProgramFolder folder;
    shiptest::order("EMPTY").received(80).add();
    // An order without lines still ships and gets a bill header; its profit is 80 − 14.5 = 65.5.
    ASSERT_TRUE(ShipTradeFromStock("EMPTY"));
    EXPECT_EQ(countRows("zt_StockOut"), 1);
    EXPECT_EQ(countRows("zt_StockOut_Detail"), 0);
    EXPECT_DOUBLE_EQ(shiptest::tradeValue("EMPTY", "goodsCost").toDouble(), 0);
    EXPECT_DOUBLE_EQ(shiptest::tradeValue("EMPTY", "Profit").toDouble(), 65.5);

    // An unknown goods number still gets its bill line and costs nothing; a bundle that no
    // longer exists ships nothing, not even components that happen to have an empty key.
    rows::part("P", 1).addTo("");
    // P is a part filed under the empty key. If the missing oldkit were looked up by an empty
    // number, P would drop from 10 to 9 and show up on the bill.
    rows::goods("P").stock(10).averageCost(10).add();
    shiptest::order("ODD")
        .actualPostage(0)
        .otherCosts(0)
        .packagingCost(0)
        .line(line("gone", 2).price(7))
        .line(line("oldkit", 1).bundle().price(9))
        .add();
    ASSERT_TRUE(ShipTradeFromStock("ODD"));
    const Db::Rows lines =
        Db::select(MainConnStr, "SELECT d.GoodsNO, d.\"Count\" FROM zt_StockOut_Detail d "
                                "JOIN zt_StockOut s ON s.ID = d.ID WHERE s.TradeID = 'ODD'");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].value(0).toString(), "gone");
    EXPECT_DOUBLE_EQ(lines[0].value(1).toDouble(), 2);
    EXPECT_DOUBLE_EQ(goodsValue("P", "Stock").toDouble(), 10);
    EXPECT_DOUBLE_EQ(shiptest::tradeValue("ODD", "goodsCost").toDouble(), 0);
    EXPECT_EQ(shiptest::tradeValue("ODD", "profitCalc").toString(),
              "100(毛利)=100(实际收款)-0(货品成本)-0(实际邮资)-0(其它开销)-0(包装成本)");
}

TEST(ShipTrade, FailureHalfWayLeavesEverythingAsItWas)
{
    struct Case
    {
        const char *name;
        const char *trigger;
    };
    // In SQLite RAISE(ABORT) undoes only the failing statement and keeps the open transaction with
    // its earlier writes, so an unchanged snapshot proves that those were rolled back too. The
    // first trigger lets one bill line in before it fires. All four share the name inject, so one
    // DROP serves every case.
    const Case cases[] = {
        {"second bill line", "CREATE TRIGGER inject BEFORE INSERT ON zt_StockOut_Detail "
                             "WHEN (SELECT count(*) FROM zt_StockOut_Detail) >= 1 "
                             "BEGIN SELECT RAISE(ABORT, 'disk full'); END"},
        {"stock of the last component",
         "CREATE TRIGGER inject BEFORE UPDATE OF Stock ON zt_Goods WHEN NEW.GoodsNO = 'Y' "
         "BEGIN SELECT RAISE(ABORT, 'disk full'); END"},
        {"bundle release", "CREATE TRIGGER inject BEFORE UPDATE ON zt_GoodsFit "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END"},
        {"profit of the order", "CREATE TRIGGER inject BEFORE UPDATE ON zt_Trade "
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"},
    };
    for (const Case &c : cases) {
        TestProgramFolder folder;
        shiptest::addShippableOrder();
        Db::exec(MainConnStr, c.trigger);
        const std::string before = shiptest::snapshot();

        EXPECT_THROW(ShipTradeFromStock("T1"), Db::SqlError) << c.name;
        EXPECT_EQ(shiptest::snapshot(), before) << c.name;

        // The connection is usable again and the order ships once the fault is gone.
        Db::exec(MainConnStr, "DROP TRIGGER inject");
        EXPECT_TRUE(ShipTradeFromStock("T1")) << c.name;
        // Exactly 3: a line left over from the failed try would raise the count.
        EXPECT_EQ(countRows("zt_StockOut_Detail"), 3) << c.name;
    }
}

TEST(ShipTrade, ActualProfitNeedsAPaidAndShippedOrder)
{
    struct Case
    {
        const char *name;
        int copies;
        bool shipped;
        bool paid;
        const char *result;
    };
    // In the first two cases paid and shipped are true, so the number of orders is the sole ground
    // for refusal.
    const Case cases[] = {
        {"missing", 0, true, true, "订单记录不存在！"},
        {"duplicate", 2, true, true, "订单记录不存在！"},
        {"shipped, not paid", 1, true, false, "尚未收款发货，无法计算毛利。请使用预估毛利功能！"},
        {"paid, not shipped", 1, false, true, "尚未收款发货，无法计算毛利。请使用预估毛利功能！"},
    };
    for (const Case &c : cases) {
        TestProgramFolder folder;
        rows::goods("P").stock(10).averageCost(6).add();
        for (int i = 0; i < c.copies; ++i)
            shiptest::order("T1").shipped(c.shipped).paid(c.paid).add();
        line("P", 3).price(10).addTo("T1");
        const std::string before = shiptest::snapshot();

        EXPECT_EQ(CalcActualProfit("T1"), c.result) << c.name;
        EXPECT_EQ(shiptest::snapshot(), before) << c.name;
        EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    }
}

TEST(ShipTrade, ActualProfitAfterReturnsAndRefund)
{
    TestProgramFolder folder;
    rows::goods("P").stock(10).averageCost(6).add();
    rows::goods("X").stock(10).cost(5).add(); // no average yet: the purchase price counts
    rows::bundle("K").part("X", 2).add();
    // Returned pieces leave the cost: P counts 3 − 1 = 2 and K 2 − 1 = 1. The order's own profit
    // starts from the 100 received, not from the line prices.
    shiptest::order("T1")
        .shipped()
        .paid()
        .refunded(20)
        .line(line("P", 3).price(10).discount(0.9).returned(1))
        .line(line("K", 2).bundle().price(30).returned(1))
        .line(line("gone", 1).price(4))
        .add();

    const QString formula = CalcActualProfit("T1");
    // Goods cost: 2 × 6 for P, 1 bundle × 2 × 5 for K; 100 − (22 + 3 + 10 + 1.5 + 20).
    EXPECT_EQ(formula, "43.5(毛利)=100(实际收款)-22(货品成本)-10(实际邮资)-3(其它开销)"
                       "-1.5(包装成本)-20(退款)");
    EXPECT_EQ(shiptest::tradeValue("T1", "profitCalc").toString(), formula);
    EXPECT_DOUBLE_EQ(shiptest::tradeValue("T1", "goodsCost").toDouble(), 22);
    // Not the sum of the line profits, 6 + 20 + 4 = 30: those start from the line prices and carry
    // no postage, packaging or refund.
    EXPECT_DOUBLE_EQ(shiptest::tradeValue("T1", "Profit").toDouble(), 43.5);

    const Db::Rows lines =
        Db::select(MainConnStr, "SELECT Profit FROM zt_TradeGoods ORDER BY RecID");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_DOUBLE_EQ(lines[0].value(0).toDouble(), 6);  // 10 × 0.9 × 2 − 12
    EXPECT_DOUBLE_EQ(lines[1].value(0).toDouble(), 20); // 30 × 1 − 10
    // gone is not among the goods, so it costs nothing and its whole price is profit.
    EXPECT_DOUBLE_EQ(lines[2].value(0).toDouble(), 4);

    // Nothing moved in stock; a second run gives the same figures.
    EXPECT_DOUBLE_EQ(goodsValue("P", "Stock").toDouble(), 10);
    // The first run stored its results in the order; a second would differ if it built on them.
    EXPECT_EQ(CalcActualProfit("T1"), formula);
}

TEST(ShipTrade, ActualProfitFailingHalfWayChangesNothing)
{
    TestProgramFolder folder;
    rows::goods("P").stock(10).averageCost(6).add();
    shiptest::order("T1")
        .shipped()
        .paid()
        .line(line("P", 3).price(10))
        .line(line("P", 1).price(10))
        .add();
    // The line of 3 is let through and the line of 1 aborts, so a profit already stored for the
    // first line has to be taken back as well.
    Db::exec(MainConnStr, "CREATE TRIGGER inject BEFORE UPDATE ON zt_TradeGoods "
                          "WHEN OLD.\"Count\" = 1 BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const std::string before = shiptest::snapshot();

    EXPECT_THROW(CalcActualProfit("T1"), Db::SqlError);
    EXPECT_EQ(shiptest::snapshot(), before);
}
