/*
 * Checks the confirmation of a stock count: for listed goods with a count, the difference from the
 * booked stock becomes a bill line, the stock takes the count, and the count is cleared. The order
 * of steps matters: the goods get their StockCheck text, ReadCountSheet reads the listing, and
 * ConfirmStockCount receives that sheet with the same condition, a date and a remark. Later tests
 * enter counts that cannot be booked or make the writing fail, and then stock, lines and issued
 * numbers must be as before. Most results are read back from the database, not just taken from the
 * outcome.
 */
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "stock/CountConfirmation.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace {

// The sheet of the goods `sql` lists, as it was read.
QList<CountSheetRow> sheetOf(const CountSheetSql &sql = {})
{
    return ReadCountSheet(sql);
}

// EXPECT is used because ASSERT cannot stand in a function that returns a value. A wrong number of
// bills is therefore reported while the test goes on.
QSqlRecord onlyBill()
{
    const Db::Rows bills = Db::select(MainConnStr, "SELECT * FROM zt_StockCheck");
    EXPECT_EQ(bills.size(), 1);
    return bills.value(0);
}

// Sorted by RecID, since SQL promises no order without it and the tests address lines by index.
Db::Rows linesOf(const QString &billId)
{
    return Db::select(MainConnStr,
                      "SELECT * FROM zt_StockCheck_Detail WHERE BillID = ? ORDER BY RecID",
                      {billId});
}

// Counts the rows of zt_NO. Tests of a refused or failed confirmation take this before and after
// it, and an equal count shows that no number was drawn.
int issuedNumbers()
{
    return int(rows::countRows("zt_NO"));
}

} // namespace

TEST(CountConfirmationTest, ShortageBecomesALineAndTheStockTakesTheCount)
{
    TestProgramFolder folder;
    // Seven counted against ten booked gives -3, and at an average cost of 2.5 a value of -7.5.
    rows::goods("G1").name("衬衫").spec("L").unit("件").stock(10).averageCost(2.5)
        .set("StockCheck", "7").add();

    // The remark has a blank at each end and is stored without them.
    const CountConfirmOutcome outcome =
        ConfirmStockCount(sheetOf(), {}, "2012-03-19", " 月底 ");
    ASSERT_TRUE(outcome.posted);
    // The number is made of PD, the date as two-digit year, month and day, and a counter of three
    // digits that starts at 001.
    EXPECT_EQ(outcome.billNo, "PD-120319-001");
    const QSqlRecord bill = onlyBill();
    EXPECT_EQ(bill.value("BillID").toString(), "PD-120319-001");
    EXPECT_EQ(bill.value("ID").toString(), "PD-120319-001");
    EXPECT_EQ(bill.value("Date").toString(), "2012-03-19");
    EXPECT_EQ(bill.value("Remark").toString(), "月底");
    // The bill carries the sums over its lines, here those of the single line.
    EXPECT_DOUBLE_EQ(bill.value("Count").toDouble(), -3);
    EXPECT_DOUBLE_EQ(bill.value("Money").toDouble(), -7.5);

    const Db::Rows lines = linesOf("PD-120319-001");
    ASSERT_EQ(lines.size(), 1);
    const QSqlRecord &line = lines[0];
    EXPECT_EQ(line.value("GoodsNO").toString(), "G1");
    EXPECT_EQ(line.value("Name").toString(), "衬衫");
    EXPECT_EQ(line.value("Spec").toString(), "L");
    // The line holds an empty text for the unit, not NULL, although the goods have 件.
    EXPECT_FALSE(line.value("Unit").isNull());
    EXPECT_EQ(line.value("Unit").toString(), "");
    // The line keeps the booked quantity from before the confirmation, while the goods themselves
    // already stand at 7.
    EXPECT_DOUBLE_EQ(line.value("Stock").toDouble(), 10);
    EXPECT_DOUBLE_EQ(line.value("StockCheck").toDouble(), 7);
    EXPECT_DOUBLE_EQ(line.value("Price").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(line.value("Count").toDouble(), -3);
    EXPECT_DOUBLE_EQ(line.value("Money").toDouble(), -7.5);

    EXPECT_DOUBLE_EQ(rows::goodsValue("G1", "Stock").toDouble(), 7);
    // The count is used up. Left in place, it would be taken again by the next confirmation.
    EXPECT_EQ(rows::goodsValue("G1", "StockCheck").toString(), "");
    // Confirming changes the quantity and leaves the average cost alone.
    EXPECT_DOUBLE_EQ(rows::goodsValue("G1", "Price_aver").toDouble(), 2.5);
    EXPECT_EQ(rows::countRows("zt_StockChgLog"), 0);
    EXPECT_EQ(CountConfirmMessage(outcome), "库存盘点完毕！\n----------------------\n盈亏数量:-3\n"
                                            "盈亏金额:-7.5\n----------------------");
}

// Differences and values by case: a surplus, an equal count (a line all the same), the cost
// at confirmation rather than as listed, an empty book quantity.
TEST(CountConfirmationTest, LinesHoldTheDifferencesAndTheirValues)
{
    // `count` and `money` are the expected difference and its value, `stock` what the goods hold
    // afterwards. `counted` is text, because that is how a count is entered.
    struct Case
    {
        const char *name;
        double book;
        QString counted;
        double cost;
        double costLater; // Price_aver when confirming
        double count;
        double money;
        double stock;
    };
    // Half a piece more is 12.5 - 12 = 0.5, worth 2 at a cost of 4. In the third case 4 - 2 = 2 is
    // valued at the later cost of 1.75, giving 3.5; the listed cost of 1 would give 2. A counted
    // zero is a real count: 0 - 3 = -3, worth -6.
    const QList<Case> cases = {
        {"half a piece more", 12, "12.5", 4, 4, 0.5, 2, 12.5},
        {"as many as booked", 5, "5", 3, 3, 0, 0, 5},
        {"cost of the confirmation", 2, "4", 1, 1.75, 2, 3.5, 4},
        {"counted zero", 3, "0", 2, 2, -3, -6, 0},
        {"count with blanks", 1, " 2 ", 10, 10, 1, 10, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so each case starts without the goods and the bill of the one
        // before.
        TestProgramFolder folder;
        rows::goods("G1").stock(c.book).averageCost(c.cost).set("StockCheck", c.counted).add();
        const QList<CountSheetRow> sheet = sheetOf();
        // Changed after the sheet was read, so the sheet still has the old cost and the result
        // shows which of the two was used.
        Db::exec(MainConnStr, "UPDATE zt_Goods SET Price_aver = ?", {c.costLater});
        const CountConfirmOutcome outcome = ConfirmStockCount(sheet, {}, "2012-03-19", "");
        ASSERT_TRUE(outcome.posted);
        const Db::Rows lines = linesOf(outcome.billNo);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_DOUBLE_EQ(lines[0].value("Count").toDouble(), c.count);
        EXPECT_DOUBLE_EQ(lines[0].value("Money").toDouble(), c.money);
        EXPECT_DOUBLE_EQ(lines[0].value("Price").toDouble(), c.costLater);
        EXPECT_DOUBLE_EQ(rows::goodsValue("G1", "Stock").toDouble(), c.stock);
        // With a single line the net totals equal that line's figures.
        EXPECT_DOUBLE_EQ(outcome.netCount.value(), c.count);
        EXPECT_DOUBLE_EQ(outcome.netMoney.value(), c.money);
    }
}

// Only the listed goods with a count take part, and only the listed goods lose their counts;
// the book quantity is the stock at the confirmation, so a move since the listing shows in the
// difference.
TEST(CountConfirmationTest, TakesTheCountedGoodsOfTheListing)
{
    TestProgramFolder folder;
    // A1 is listed and counted, A2 is listed without a count, and B1 has a count but is outside
    // the search by name.
    rows::goods("A1").name("衬衫甲").stock(4).averageCost(1).set("StockCheck", "6").add();
    rows::goods("A2").name("衬衫乙").stock(4).averageCost(1).add();
    rows::goods("B1").name("帽子").stock(4).averageCost(1).set("StockCheck", "9").add();
    const CountSheetSql shirts{CountSearchCondition(CountByName, "衬衫")};
    const QList<CountSheetRow> sheet = sheetOf(shirts);
    // The stock moves between listing and confirmation. The line must show 6 - 100 = -94, where
    // the listed stock of 4 would give 2.
    Db::exec(MainConnStr, "UPDATE zt_Goods SET Stock = 100 WHERE GoodsNO = 'A1'");

    const CountConfirmOutcome outcome = ConfirmStockCount(sheet, shirts, "2012-03-19", "");
    ASSERT_TRUE(outcome.posted);
    EXPECT_EQ(outcome.lines, 1);
    const Db::Rows lines = linesOf(outcome.billNo);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].value("GoodsNO").toString(), "A1");
    EXPECT_DOUBLE_EQ(lines[0].value("Stock").toDouble(), 100);
    EXPECT_DOUBLE_EQ(lines[0].value("Count").toDouble(), -94);
    // A1 ends at its count of 6 whatever the stock was before. B1 keeps both its stock and its
    // count of 9, which can still be confirmed with another listing.
    EXPECT_EQ(rows::goodsColumn("Stock"), QStringList({"A1=6", "A2=4", "B1=4"}));
    EXPECT_EQ(rows::goodsColumn("StockCheck"), QStringList({"A1=", "A2=", "B1=9"}));
}

TEST(CountConfirmationTest, NoCountedGoodsStillWritesAnEmptyBill)
{
    TestProgramFolder folder;
    rows::goods("G1").stock(3).add();
    // Having nothing counted is no error: the bill is posted and a number is drawn for it.
    const CountConfirmOutcome outcome = ConfirmStockCount(sheetOf(), {}, "2012-03-19", "");
    ASSERT_TRUE(outcome.posted);
    const QSqlRecord bill = onlyBill();
    EXPECT_DOUBLE_EQ(bill.value("Count").toDouble(), 0);
    EXPECT_DOUBLE_EQ(bill.value("Money").toDouble(), 0);
    EXPECT_EQ(bill.value("Remark").toString(), "");
    EXPECT_EQ(rows::countRows("zt_StockCheck_Detail"), 0);
    EXPECT_EQ(CountConfirmMessage(outcome), "库存盘点完毕！\n----------------------\n盈亏数量:0\n"
                                            "盈亏金额:0\n----------------------");
}

TEST(CountConfirmationTest, ConfirmationsOfOneDayTakeConsecutiveNumbers)
{
    TestProgramFolder folder;
    rows::goods("G1").set("StockCheck", "1").add();
    EXPECT_EQ(ConfirmStockCount(sheetOf(), {}, "2012-03-19", "").billNo, "PD-120319-001");
    // The first confirmation cleared the count, so a new one is entered for the second.
    Db::exec(MainConnStr, "UPDATE zt_Goods SET StockCheck = '2'");
    EXPECT_EQ(ConfirmStockCount(sheetOf(), {}, "2012-03-19", "").billNo, "PD-120319-002");
}

// A counted text that is no number (older data, an import, a lone hyphen) stops the
// confirmation before anything is written, and no number is drawn.
TEST(CountConfirmationTest, CountThatIsNoNumberWritesNothing)
{
    // A comma is not taken as a decimal sign, so 1,5 is refused like abc.
    for (const QString &broken : {QStringLiteral("abc"), QStringLiteral("-"),
                                  QStringLiteral("1,5")}) {
        SCOPED_TRACE(broken.toStdString());
        TestProgramFolder folder;
        // G1 has a usable count and must stay untouched all the same: one bad count holds back the
        // whole bill, so the counts have to be checked before the first write.
        rows::goods("G1").stock(1).set("StockCheck", "5").add();
        rows::goods("G2").stock(2).set("StockCheck", broken).add();
        const int numbers = issuedNumbers();

        const CountConfirmOutcome outcome =
            ConfirmStockCount(sheetOf(), {}, "2012-03-19", "");
        EXPECT_FALSE(outcome.posted);
        EXPECT_EQ(CountConfirmMessage(outcome), "G2:库存不为数字！");
        EXPECT_EQ(issuedNumbers(), numbers);
        EXPECT_EQ(rows::countRows("zt_StockCheck"), 0);
        EXPECT_EQ(rows::countRows("zt_StockCheck_Detail"), 0);
        EXPECT_EQ(rows::goodsColumn("Stock"), QStringList({"G1=1", "G2=2"}));
        EXPECT_EQ(rows::goodsValue("G1", "StockCheck").toString(), "5");
    }
}

// Counts that are numbers but none a stock or a bill can hold (1e308 would make the stock
// infinite, 1e20 a bill amount beyond the currency range), or that are no numbers at all, stop
// the confirmation with the goods named before anything is written; so do a difference or a
// value beyond the range.
TEST(CountConfirmationTest, CountsBeyondTheRangeWriteNothing)
{
    const QString beyond =
        "G2:盘点数量或盈亏金额超出了可记的范围（-922337203685477到922337203685477）！";
    // The range applies to the value as well as to the quantity: 900000000000000 pieces fit, but
    // at a cost of 1000 they are worth about 9e17, which does not. The case of -1e20 tests the
    // lower end. Both inf and nan count as no number and get the other message.
    const struct
    {
        const char *count;
        double cost;
        QString message;
    } cases[] = {
        {"1e308", 1, beyond},
        {"1e305", 1, beyond},
        {"1e20", 1, beyond},
        {"-1e20", 1, beyond},
        {"900000000000000", 1000, beyond}, // the value
        {"inf", 1, "G2:库存不为数字！"},
        {"nan", 1, "G2:库存不为数字！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        TestProgramFolder folder;
        rows::goods("G1").stock(1).set("StockCheck", "5").add();
        rows::goods("G2").stock(2).averageCost(c.cost).set("StockCheck", c.count).add();
        const int numbers = issuedNumbers();
        const CountConfirmOutcome outcome = ConfirmStockCount(sheetOf(), {}, "2012-03-19", "");
        EXPECT_FALSE(outcome.posted);
        EXPECT_EQ(CountConfirmMessage(outcome), c.message);
        EXPECT_EQ(issuedNumbers(), numbers);
        EXPECT_EQ(rows::countRows("zt_StockCheck"), 0);
        EXPECT_EQ(rows::countRows("zt_StockCheck_Detail"), 0);
        EXPECT_EQ(rows::goodsColumn("Stock"), QStringList({"G1=1", "G2=2"}));
        // A refused count stays as it was entered and can be corrected.
        EXPECT_EQ(rows::goodsValue("G2", "StockCheck").toString(), c.count);
    }
    // A count of "-0" is a count of nothing.
    TestProgramFolder folder;
    rows::goods("G1").stock(3).set("StockCheck", "-0").add();
    ASSERT_TRUE(ConfirmStockCount(sheetOf(), {}, "2012-03-19", "").posted);
    // The stock is compared as text, so a minus sign left on the zero would show.
    EXPECT_EQ(rows::goodsColumn("Stock"), QStringList{"G1=0"});
}

// A failure half-way leaves nothing of the count: no lines, no stock, no number.
TEST(CountConfirmationTest, FailureHalfWayLeavesNothing)
{
    TestProgramFolder folder;
    rows::goods("G1").stock(1).set("StockCheck", "5").add();
    rows::goods("G2").stock(2).set("StockCheck", "6").add();
    const int numbers = issuedNumbers();
    // The trigger refuses the stock update of G2 alone, so the failure comes in the middle of the
    // writing and not in the checks before it. G1 can read 1 afterwards only if the confirmation
    // is undone as a whole.
    Db::exec(MainConnStr, "CREATE TRIGGER refuse BEFORE UPDATE OF Stock ON zt_Goods "
                          "WHEN old.GoodsNO = 'G2' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // A database failure reaches the caller as an exception. An outcome that is not posted is the
    // answer to counts that were refused.
    EXPECT_THROW(ConfirmStockCount(sheetOf(), {}, "2012-03-19", ""), Db::SqlError);
    EXPECT_EQ(issuedNumbers(), numbers);
    EXPECT_EQ(rows::countRows("zt_StockCheck_Detail"), 0);
    EXPECT_EQ(rows::goodsColumn("Stock"), QStringList({"G1=1", "G2=2"}));
    EXPECT_EQ(rows::goodsColumn("StockCheck"), QStringList({"G1=5", "G2=6"}));
}
