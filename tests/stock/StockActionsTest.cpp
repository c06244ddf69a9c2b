/*
 * Checks the stock actions at the level of functions and tables, with no window open: counting one
 * goods, looking up a goods number, summing open orders, listing goods run out on a day, and going
 * from a stock-out row to its order. The tests first make a TestProgramFolder, then add rows, call
 * the function and read the tables back through MainConnStr. The expected numbers and dates rest
 * on the program's day being 2012-03-19 there. Two tests plant a trigger that refuses an update,
 * to show that a failed action leaves the tables as they were.
 */
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "stock/StockActions.h"
#include "stock/StockRecords.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// Counts the rows of zt_NO, which stay at 0 until a bill number is drawn.
int issuedNumbers()
{
    return rows::countRows("zt_NO");
}

// The table name is joined into the statement, so pass a fixed name. A wrong row count is reported
// with EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value; the
// caller therefore runs on.
QSqlRecord only(const QString &table)
{
    const Db::Rows found = Db::select(MainConnStr, "SELECT * FROM " + table);
    EXPECT_EQ(found.size(), 1) << table.toStdString();
    return found.value(0);
}

// Keeps the order in which the query returns the goods, so a comparison with a list of several
// numbers would depend on it.
QStringList outOfStock(const QDate &day)
{
    const BoundSql query = OutOfStockOnDay(day);
    QStringList numbers;
    for (const QSqlRecord &row : Db::select(MainConnStr, query.sql, query.values))
        numbers << row.value("GoodsNO").toString();
    return numbers;
}

} // namespace

// The stock becomes the entered quantity itself, and the bill records the way there: with 8 in
// stock at cost 2.5, an entry of 6 gives 6 - 8 = -2 and -2 × 2.5 = -5.
TEST(GoodsCountTest, CountWritesStockLineAndBillWithTheDifferences)
{
    struct Case
    {
        double stock;
        double cost;
        QString entered;
        // Entered quantity less the stock before: 12.5 - 10 = 2.5.
        double quantity;
        // The difference at average cost: 2.5 × 3 = 7.5.
        double money;
        QString message;
    };
    const Case cases[] = {
        {8, 2.5, "6", -2, -5,
         "库存盘点完毕！\n----------------------\n盈亏数量:-2\n盈亏金额:-5\n----------------------"},
        {10, 3, "12.5", 2.5, 7.5,
         "库存盘点完毕！\n----------------------\n盈亏数量:2.5\n盈亏金额:7.5\n----------------------"},
        // A different text of the same quantity is still a count, of no difference.
        {5, 4, "5.0", 0, 0,
         "库存盘点完毕！\n----------------------\n盈亏数量:0\n盈亏金额:0\n----------------------"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entered.toStdString());
        // A new folder per case empties the tables, so the bill number starts at 001 again and
        // only() finds a single row.
        TestProgramFolder folder;
        rows::goods("G1").name("围巾").spec("红").stock(c.stock).averageCost(c.cost).orderCount(1).add();
        // The stock is compared as text: 5 reads "5", so the entry "5.0" differs from it and is
        // counted, with a difference of 0.
        ASSERT_EQ(GoodsStockText("G1").value_or("?"), QString::number(c.stock));

        const GoodsCountOutcome outcome = CountGoodsStock("G1", c.entered);
        ASSERT_EQ(outcome.outcome, GoodsCountOutcome::Outcome::Counted);
        EXPECT_EQ(outcome.billNo, "PD-120319-001");
        EXPECT_EQ(GoodsCountMessage(outcome), c.message);
        EXPECT_DOUBLE_EQ(rows::goodsValue("G1", "Stock").toDouble(), c.entered.toDouble());
        // A count must leave the reserved quantity and the average cost alone.
        EXPECT_DOUBLE_EQ(rows::goodsValue("G1", "OrderCount").toDouble(), 1);
        EXPECT_DOUBLE_EQ(rows::goodsValue("G1", "Price_aver").toDouble(), c.cost);

        // The line keeps both sides of the count: Stock is the quantity before, StockCheck the
        // quantity entered.
        const QSqlRecord line = only("zt_StockCheck_Detail");
        EXPECT_EQ(line.value("BillID").toString(), "PD-120319-001");
        EXPECT_EQ(line.value("Name").toString(), "围巾");
        EXPECT_EQ(line.value("Spec").toString(), "红");
        EXPECT_DOUBLE_EQ(line.value("Stock").toDouble(), c.stock);
        EXPECT_DOUBLE_EQ(line.value("Price").toDouble(), c.cost);
        EXPECT_DOUBLE_EQ(line.value("StockCheck").toDouble(), c.entered.toDouble());
        EXPECT_DOUBLE_EQ(line.value("Count").toDouble(), c.quantity);
        EXPECT_DOUBLE_EQ(line.value("Money").toDouble(), c.money);

        // The bill's ID equals the line's BillID, and with one line the bill's totals are that
        // line's figures.
        const QSqlRecord bill = only("zt_StockCheck");
        EXPECT_EQ(bill.value("ID").toString(), "PD-120319-001");
        EXPECT_EQ(bill.value("Date").toString(), "2012-03-19");
        EXPECT_EQ(bill.value("Remark").toString(), "");
        EXPECT_DOUBLE_EQ(bill.value("Count").toDouble(), c.quantity);
        EXPECT_DOUBLE_EQ(bill.value("Money").toDouble(), c.money);
        // A count writes no stock change log.
        EXPECT_EQ(rows::countRows("zt_StockChgLog"), 0);
    }
}

TEST(GoodsCountTest, EntriesThatCountNothingWriteNothingAndDrawNoNumber)
{
    using Outcome = GoodsCountOutcome::Outcome;
    struct Case
    {
        QString goodsNo;
        QString entered;
        Outcome outcome;
        QString message;
    };
    // Text equal to the stock, or blank, means no change and gives no message. A comma is not
    // taken as a decimal point, so "1,5" is no number.
    const Case cases[] = {
        {"G1", "8", Outcome::Unchanged, ""},
        {"G1", "", Outcome::Unchanged, ""},
        {"G1", "   ", Outcome::Unchanged, ""},
        {"G1", "abc", Outcome::NotNumber, "请输入数字！"},
        {"G1", "1,5", Outcome::NotNumber, "请输入数字！"},
        {"GONE", "3", Outcome::GoodsMissing, "无效的记录，当前货品可能被删除"},
    };
    // All cases share this folder, so anything written by one case would also fail the checks of
    // those after it.
    TestProgramFolder folder;
    rows::goods("G1").stock(8).averageCost(2.5).add();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entered.toStdString());
        const GoodsCountOutcome outcome = CountGoodsStock(c.goodsNo, c.entered);
        EXPECT_EQ(outcome.outcome, c.outcome);
        EXPECT_EQ(GoodsCountMessage(outcome), c.message);
        EXPECT_EQ(issuedNumbers(), 0);
        EXPECT_EQ(rows::countRows("zt_StockCheck"), 0);
        EXPECT_EQ(rows::countRows("zt_StockCheck_Detail"), 0);
        EXPECT_DOUBLE_EQ(rows::goodsValue("G1", "Stock").toDouble(), 8);
    }
    // The next count still takes the day's first number.
    EXPECT_EQ(CountGoodsStock("G1", "7").billNo, "PD-120319-001");
    // A deleted goods gives no value at all, which callers can tell apart from an empty text.
    EXPECT_FALSE(GoodsStockText("GONE").has_value());
}

TEST(GoodsCountTest, FailureAfterTheLineLeavesStockBillsAndNumberingAsBefore)
{
    TestProgramFolder folder;
    rows::goods("G1").stock(8).averageCost(2.5).add();
    // In SQLite, RAISE(ABORT) undoes the refused statement alone and leaves earlier writes of the
    // transaction in place. The zero counts below therefore show that CountGoodsStock takes back
    // its own bill, line and number.
    Db::exec(MainConnStr, "CREATE TRIGGER refuse BEFORE UPDATE OF Stock ON zt_Goods "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(CountGoodsStock("G1", "6"), Db::SqlError);
    EXPECT_EQ(issuedNumbers(), 0);
    EXPECT_EQ(rows::countRows("zt_StockCheck"), 0);
    EXPECT_EQ(rows::countRows("zt_StockCheck_Detail"), 0);
    EXPECT_DOUBLE_EQ(rows::goodsValue("G1", "Stock").toDouble(), 8);
    Db::exec(MainConnStr, "DROP TRIGGER refuse");
    // The failed try used up no number: the same count, repeated, gets 001.
    EXPECT_EQ(CountGoodsStock("G1", "6").billNo, "PD-120319-001");
}

// zt_Goods accepts the same number twice, so the detail action has to tell none, one and several
// apart; one gives an empty message.
TEST(GoodsNumberTest, CountsAndMessagesOfTheDetailAction)
{
    TestProgramFolder folder;
    rows::goods("G1").add();
    rows::goods("D1").add();
    rows::goods("D1").add();
    const std::tuple<QString, int, QString> cases[] = {
        {"G1", 1, ""},
        {"GONE", 0, "无效的记录，当前货品可能被删除"},
        {"D1", 2, "编号为：D1货品 存在编号相同的货品，重复了！"},
        // The number is bound, never part of the statement.
        {"x' OR '1'='1", 0, "无效的记录，当前货品可能被删除"},
    };
    for (const auto &[goodsNo, count, message] : cases) {
        EXPECT_EQ(CountGoodsWithNumber(goodsNo), count) << goodsNo.toStdString();
        EXPECT_EQ(GoodsNumberCountMessage(goodsNo, count), message);
    }
}

// G1 gets 2 + 1 = 3 from orders A and B, while D is left out as shipped. E is at a stage that does
// not count, so G2 gets 0.
TEST(OpenOrderCountTest, SumsTheLinesOfOrdersNotYetShippedAtTheOpenStages)
{
    TestProgramFolder folder;
    rows::goods("G1").orderCount(9).add();
    rows::goods("G2").orderCount(4).add();
    rows::goods("G3").orderCount(0).add();
    rows::order("A").stage("确认订单").line(rows::line("G1", 2)).add();
    rows::order("B").stage("收款发货").line(rows::line("G1", 1)).add();
    rows::order("C").stage("收款结算").line(rows::line("G3", 4)).add();
    rows::order("D").stage("收款发货").shipped().line(rows::line("G1", 5)).add();
    rows::order("E").stage("交易完成").line(rows::line("G2", 7)).add();

    EXPECT_DOUBLE_EQ(SumOpenOrderCount("G1"), 3);
    EXPECT_DOUBLE_EQ(SumOpenOrderCount("G2"), 0);
    EXPECT_DOUBLE_EQ(SumOpenOrderCount("G3"), 4);

    int steps = 0;
    // The query chooses the goods to refresh, and the callback runs once per row. G1 goes from 9
    // to 3 and G2 from 4 to 0; G3 keeps its 0 although its open orders sum to 4.
    const int changed = RefreshOpenOrderCounts(
        {"SELECT GoodsNO, OrderCount FROM zt_Goods WHERE GoodsNO <> ?", {"G3"}}, [&] { ++steps; });
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(rows::goodsColumn("OrderCount"), QStringList({"G1=3", "G2=0", "G3=0"}))
        << "only the goods of the rows given";
}

// The rows are taken by RecID, so G1 is updated before the trigger refuses G2. That G1 still reads
// 9 shows the refresh is undone as a whole.
TEST(OpenOrderCountTest, AFailureLeavesEveryReservedQuantityAsItWas)
{
    TestProgramFolder folder;
    rows::goods("G1").orderCount(9).add();
    rows::goods("G2").orderCount(4).add();
    rows::order("A").stage("确认订单").line(rows::line("G1", 2)).line(rows::line("G2", 1)).add();
    Db::exec(MainConnStr, "CREATE TRIGGER refuse BEFORE UPDATE OF OrderCount ON zt_Goods "
                          "WHEN old.GoodsNO = 'G2' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(RefreshOpenOrderCounts({"SELECT GoodsNO, OrderCount FROM zt_Goods ORDER BY RecID", {}}),
                 Db::SqlError);
    EXPECT_EQ(rows::goodsColumn("OrderCount"), QStringList({"G1=9", "G2=4"}));
}

// A goods is listed when Chg0 falls on the day, with or without a time of day, and its stock is
// exactly 0. A stock of 3 or -1, or no Chg0, keeps it out.
TEST(OutOfStockTest, ListsGoodsRunOutOnTheDayAndStillAtZero)
{
    TestProgramFolder folder;
    rows::goods("YESTERDAY").stock(0).set("Chg0", "2012-03-18").add();
    rows::goods("TODAY").stock(0).set("Chg0", "2012-03-19 09:30:00").add();
    rows::goods("RAISED").stock(3).set("Chg0", "2012-03-19").add();
    rows::goods("BELOW").stock(-1).set("Chg0", "2012-03-19").add();
    rows::goods("NEVER").stock(0).add();
    EXPECT_EQ(outOfStock(QDate(2012, 3, 18)), QStringList{"YESTERDAY"});
    EXPECT_EQ(outOfStock(QDate(2012, 3, 19)), QStringList{"TODAY"});
    EXPECT_TRUE(outOfStock(QDate(2012, 3, 17)).isEmpty());
}

TEST(StockRecordsTest, AStockOutRowLeadsToTheOrderItsBillCarries)
{
    TestProgramFolder folder;
    rows::order("T1-KEY").number("T1").add();
    rows::order("T2-KEY").number("T2").add();
    // The number points to one order and the carried key to another, so the result shows which of
    // the two wins.
    rows::stockBill("OUT1", rows::StockBill::Out).number("T1").tradeId("T2-KEY").line("G1", 1).add();
    rows::stockBill("OUT2", rows::StockBill::Out).number("T1").line("G1", 1).add();
    rows::stockBill("OUT3", rows::StockBill::Out).number("CKD-1").line("G1", 1).add();
    rows::stockBill("OUT4", rows::StockBill::Out).number("T9").tradeId("GONE").line("G1", 1).add();
    const std::tuple<QString, QString, QString> cases[] = {
        {"OUT1", "T1", "T2-KEY"}, // the order the bill carries, not the number's
        {"OUT2", "T1", "T1-KEY"}, // no order carried: the order of that number
        {"OUT3", "CKD-1", ""},    // a manual bill
        {"OUT4", "T9", ""},       // its order deleted, and no order of that number
    };
    for (const auto &[billKey, billNo, tradeId] : cases)
        EXPECT_EQ(StockOutOrderKey(billKey, billNo), tradeId) << billKey.toStdString();
}
