/*
 * Checks the stock postings on a real database: receipts and issues that move stock and average
 * cost, new goods records, bills with their lines, and the change log. Every test creates its own
 * TestProgramFolder before touching the database, then calls an operation and reads the stored
 * columns back. Many inputs carry more decimals than are kept, so the expected values also fix the
 * rounding. A bill must come before its lines, because the key it returns is what the lines are
 * stored under.
 */
#include "core/AppGlobals.h"
#include "operations/StockPostings.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSet>

#include <gtest/gtest.h>

using rows::goodsValue;

TEST(StockPostings, StockInMovingAverage)
{
    struct Case
    {
        // A starting average of zero or below is not averaged in; the new price replaces it. With
        // 0 and 7 in stock, 3 more at 12 give 12, and not a mix.
        double aver;
        double stock;
        double quantity;
        double price;
        // Decides only what a price of exactly 0 does; a negative price leaves the average alone
        // even when this is false.
        bool skipZeroPrice;
        // Old value plus new value, divided by the new stock and rounded to two decimals: (10 × 5
        // + 20 × 5) ÷ 10 = 15. When the new stock is not above zero, the price itself is taken if
        // the case has a cost to apply.
        double newAver;
        // Stock is kept to four decimals, so adding 0.00004 to 5 leaves 5.
        double newStock;
    };
    const Case cases[] = {
        {10, 5, 5, 20, false, 15, 10},
        {0, 7, 3, 12, false, 12, 10},
        {0, -4, 3, 12, true, 12, -1},
        {10, 5, 5, 0, true, 10, 10},        // a free stock-in keeps the cost
        {10, 5, 5, 0, false, 5, 10},        // ... or dilutes it
        {10, 5, 5, -3, false, 10, 10},      // a negative price never touches the cost
        {10, -5, 5, 20, false, 20, 0},      // nothing left on hand: the new price
        {10, -5, 10, 20, false, 30, 5},     // (−50 + 200) ÷ 5
        {10, 1, 1, 10.25, false, 10.13, 2}, // 10.125: the half rounds up
        {3, 2, 1, 4, false, 3.33, 3},
        {12345.67, 1, 1, 12345.68, false, 12345.68, 2}, // 12345.675 from a division is a half
        {-2, 5, 5, 3, false, 3, 10},
        {10, 5, 0.00004, 20, false, 10, 5},
    };
    for (const Case &c : cases) {
        // Declared inside the loop so that each case starts with a new folder and its own "G".
        TestProgramFolder folder;
        // OrderCount 2 and cost 7 are set to values other than zero so that the last two checks
        // would notice a posting that changed them.
        rows::goods("G").stock(c.stock).orderCount(2).averageCost(c.aver).cost(7).add();
        PostStockIn("G", "ignored", "ignored", c.quantity, c.price, c.skipZeroPrice);

        // Fifteen digits keep the message exact; the default of six would print 12345.67 as
        // 12345.7.
        const QString label = QStringLiteral("aver %1 stock %2 in %3 at %4 skip %5")
                                  .arg(c.aver, 0, 'g', 15)
                                  .arg(c.stock, 0, 'g', 15)
                                  .arg(c.quantity, 0, 'g', 15)
                                  .arg(c.price, 0, 'g', 15)
                                  .arg(c.skipZeroPrice);
        EXPECT_DOUBLE_EQ(goodsValue("G", "Price_aver").toDouble(), c.newAver) << qPrintable(label);
        EXPECT_DOUBLE_EQ(goodsValue("G", "Stock").toDouble(), c.newStock) << qPrintable(label);
        EXPECT_DOUBLE_EQ(goodsValue("G", "Price_cost").toDouble(), 7);
        EXPECT_DOUBLE_EQ(goodsValue("G", "OrderCount").toDouble(), 2);
    }
}

TEST(StockPostings, StockOutAndUnknownGoods)
{
    TestProgramFolder folder;
    rows::goods("G").stock(3).orderCount(1).averageCost(10).add();

    // More goes out than is on hand, and stock is allowed to fall below zero: 3 − 4 = −1.
    PostStockOut("G", "", 4);
    EXPECT_DOUBLE_EQ(goodsValue("G", "Stock").toDouble(), -1);
    EXPECT_EQ(goodsValue("G", "Chg").toString(), "2012-03-19");
    EXPECT_EQ(goodsValue("G", "Chg0").toString(), "2012-03-19");

    // −1 − 0.33333 is −1.33333, which is stored as −1.3333.
    PostStockOut("G", "", 0.33333);
    EXPECT_DOUBLE_EQ(goodsValue("G", "Stock").toDouble(), -1.3333);

    // Posting to an unknown number must neither fail nor create a goods record, so the count stays
    // at one.
    PostStockOut("nope", "", 4);
    PostStockIn("nope", "", "", 4, 5, false);
    EXPECT_EQ(rows::countRows("zt_Goods"), 1);
}

TEST(StockPostings, NewGoodsRecord)
{
    TestProgramFolder folder;
    // The one price given fills both the cost and the average, each rounded from 8.56789 to
    // 8.5679.
    CreateGoodsRecord("N1", "淘宝网", "红色", "件", "供货商", "服装>>上衣", 12, 8.56789);

    const Db::Rows rows = Db::select(MainConnStr, "SELECT * FROM zt_Goods WHERE GoodsNO = 'N1'");
    ASSERT_EQ(rows.size(), 1);
    const QSqlRecord &r = rows.first();
    EXPECT_EQ(r.value("Name").toString(), "淘宝网");
    // The code is built from the pinyin initials of the name: Tao, Bao, Wang.
    EXPECT_EQ(r.value("pyCode").toString(), "TBW");
    EXPECT_EQ(r.value("Class").toString(), "服装>>上衣");
    EXPECT_EQ(r.value("Spec").toString(), "红色");
    EXPECT_EQ(r.value("Unit").toString(), "件");
    EXPECT_EQ(r.value("Provider").toString(), "供货商");
    EXPECT_DOUBLE_EQ(r.value("Stock").toDouble(), 12);
    EXPECT_DOUBLE_EQ(r.value("Price_cost").toDouble(), 8.5679);
    EXPECT_DOUBLE_EQ(r.value("Price_aver").toDouble(), 8.5679);
    EXPECT_DOUBLE_EQ(r.value("OrderCount").toDouble(), 0);

    EXPECT_TRUE(GoodsExists("N1"));
    // Goods numbers match without regard to letter case.
    EXPECT_TRUE(GoodsExists("n1"));
    EXPECT_FALSE(GoodsExists("N'1"));
}

TEST(StockPostings, ShelfPlaceLookup)
{
    TestProgramFolder folder;
    rows::goods("A").place("B-03").add();
    rows::goods("Q'1").place("C'9").add();
    EXPECT_EQ(LookupStockPlace("A"), "B-03");
    EXPECT_EQ(LookupStockPlace("Q'1"), "C'9");
    // An unknown number gives empty text, the same as a goods record without a place would read.
    EXPECT_EQ(LookupStockPlace("nope"), "");
}

TEST(StockPostings, StockOutBillAndLines)
{
    TestProgramFolder folder;
    const QString key = AddStockOutBill("CKD120319001", "T-9", "出售", "张三(zs)", "spare");
    // The same bill number is used twice on purpose: the keys must still differ, each being longer
    // than the number and ending in it.
    const QString key2 = AddStockOutBill("CKD120319001", "", "报损", "");
    EXPECT_TRUE(key.endsWith("CKD120319001"));
    EXPECT_GT(key.size(), QString("CKD120319001").size());
    EXPECT_NE(key, key2);

    // Selects by key, since BillID now fits two bills.
    const Db::Rows bills = Db::select(MainConnStr, "SELECT * FROM zt_StockOut WHERE ID = ?", {key});
    ASSERT_EQ(bills.size(), 1);
    EXPECT_EQ(bills[0].value("BillID").toString(), "CKD120319001");
    EXPECT_EQ(bills[0].value("TradeID").toString(), "T-9");
    // The call takes no date, so the bill is dated by the test clock.
    EXPECT_EQ(bills[0].value("Date").toString(), "2012-03-19");
    EXPECT_EQ(bills[0].value("Reason").toString(), "出售");
    EXPECT_EQ(bills[0].value("Remark").toString(), "张三(zs)");
    EXPECT_EQ(bills[0].value("Status").toString(), "已审核");

    // Here the place comes before the remark; AddStockInLine takes these two in the opposite
    // order.
    AddStockOutLine(key, "G1", "名", "规", "件", 3, 1.23456, "A-1", "备");
    const Db::Rows lines =
        Db::select(MainConnStr, "SELECT * FROM zt_StockOut_Detail WHERE ID = ?", {key});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].value("GoodsNO").toString(), "G1");
    EXPECT_EQ(lines[0].value("Name").toString(), "名");
    EXPECT_EQ(lines[0].value("Spec").toString(), "规");
    EXPECT_EQ(lines[0].value("Unit").toString(), "件");
    EXPECT_DOUBLE_EQ(lines[0].value("Count").toDouble(), 3);
    EXPECT_DOUBLE_EQ(lines[0].value("Price").toDouble(), 1.2346);
    // The total uses the price before rounding: 3 × 1.23456 gives 3.7037, whereas 3 × 1.2346 would
    // give 3.7038.
    EXPECT_DOUBLE_EQ(lines[0].value("Total").toDouble(), 3.7037); // from 3.70368
    EXPECT_EQ(lines[0].value("Place").toString(), "A-1");
    EXPECT_EQ(lines[0].value("Remark").toString(), "备");
}

TEST(StockPostings, StockInBillAndLines)
{
    TestProgramFolder folder;
    // Unlike a stock-out bill, this one is given its date, and 2012-03-05 is stored in place of
    // the current day.
    const QString key = AddStockInBill("RKD120319001", "供货商", "operator", "采购入库", "备注",
                                       1234.56789, "2012-03-05", "T-7", "TN-7");
    EXPECT_TRUE(key.endsWith("RKD120319001"));

    const Db::Rows bills = Db::select(MainConnStr, "SELECT * FROM zt_StockIN WHERE ID = ?", {key});
    ASSERT_EQ(bills.size(), 1);
    EXPECT_EQ(bills[0].value("BillID").toString(), "RKD120319001");
    EXPECT_EQ(bills[0].value("Date").toString(), "2012-03-05");
    EXPECT_EQ(bills[0].value("Reason").toString(), "采购入库");
    EXPECT_EQ(bills[0].value("Provider").toString(), "供货商");
    EXPECT_DOUBLE_EQ(bills[0].value("Value").toDouble(), 1234.5679);
    EXPECT_EQ(bills[0].value("Remark").toString(), "备注");
    EXPECT_EQ(bills[0].value("OperationID").toString(), "T-7");
    EXPECT_EQ(bills[0].value("curStatus").toString(), "已审核");
    EXPECT_TRUE(bills[0].value("OperationNO").isNull());

    // The remark comes before the place here, and the place is stored in Reserved2.
    AddStockInLine(key, "G1", "名", "规", "件", 2.5, 0.1, "备", "B-2");
    const Db::Rows lines =
        Db::select(MainConnStr, "SELECT * FROM zt_StockIN_Detail WHERE ID = ?", {key});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].value("GoodsNO").toString(), "G1");
    EXPECT_DOUBLE_EQ(lines[0].value("Count").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(lines[0].value("Price").toDouble(), 0.1);
    EXPECT_DOUBLE_EQ(lines[0].value("money").toDouble(), 0.25);
    EXPECT_EQ(lines[0].value("Remark").toString(), "备");
    EXPECT_EQ(lines[0].value("Reserved2").toString(), "B-2");
}

TEST(StockPostings, BillKeysStayUnique)
{
    TestProgramFolder folder;
    QSet<QString> keys;
    // The set drops duplicates, so 50 entries at the end mean that 50 bills with one shared number
    // all got different keys.
    for (int i = 0; i < 50; ++i)
        keys.insert(AddStockOutBill("CKD1", "", "r", ""));
    EXPECT_EQ(keys.size(), 50);
}

TEST(StockPostings, ChangeLog)
{
    TestProgramFolder folder;
    struct Case
    {
        int flag;
        const char *type;
    };
    // Only flag 0 counts as an increase; other values, −1 included, are logged as a decrease.
    const Case cases[] = {{0, "增加"}, {1, "减少"}, {2, "减少"}, {-1, "减少"}};
    for (const Case &c : cases)
        LogStockChange("G1", "红", 1.23456, "删除出库单：CKD1", c.flag);

    // Sorting by RecID brings the rows back in the order they were logged, so row i belongs to
    // case i.
    const Db::Rows rows = Db::select(MainConnStr, "SELECT * FROM zt_StockChgLog ORDER BY RecID");
    ASSERT_EQ(rows.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].value("ChgType").toString(), cases[i].type) << cases[i].flag;
        EXPECT_EQ(rows[i].value("_Date").toString(), "2012-03-19");
        EXPECT_EQ(rows[i].value("GoodsNO").toString(), "G1");
        EXPECT_EQ(rows[i].value("Spec").toString(), "红");
        // The amount stays positive for decreases too; only ChgType tells the direction.
        EXPECT_DOUBLE_EQ(rows[i].value("ChgCount").toDouble(), 1.2346);
        EXPECT_EQ(rows[i].value("Summary").toString(), "删除出库单：CKD1");
    }
}
