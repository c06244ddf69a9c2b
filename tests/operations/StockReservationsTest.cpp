/*
 * Checks the functions that reserve, release and compare stock, each test on the database of its
 * own program folder filled through the row builders. Available stock is the quantity on hand less
 * OrderCount; for a bundle it follows from its components. Reservations change OrderCount on the
 * goods row, and for a bundle on its own row and its components, while the quantity on hand stays.
 * The expected numbers are worked out from the rows added at the start of each test, and the steps
 * inside a test build on each other.
 */
#include "core/AppGlobals.h"
#include "operations/StockReservations.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

using rows::bundleValue;
using rows::goodsValue;

namespace reservetest {

// Goods A: 5 available, B: 7, N: 3 on hand with 5 reserved (−2), and bundles over them.
void addCatalogue()
{
    rows::goods("A").stock(5).add();
    // 8 on hand less 1 reserved leaves 7, so a test can tell the stored stock (8) from the
    // available stock (7).
    rows::goods("B").stock(8).orderCount(1).add();
    rows::goods("N").stock(3).orderCount(5).add();
    // The stored 9 disagrees with the components on purpose: A allows 5 / 2 = 2.5 bundles and B
    // allows 7 / 1 = 7, so the available stock is the smaller, 2.5.
    rows::bundle("K1").stock(9).part("A", 2).part("B", 1).add();
    rows::bundle("K0").add();
    // A component with quantity 0 must not end in a division by zero; the expected available stock
    // is 0, as for K0 without components.
    rows::bundle("KZ").part("A", 0).part("B", 1).add();
    // A negative component carries through: N gives (3 − 5) / 1 = −2, below the 7 of B, and the
    // result is not raised to 0.
    rows::bundle("KN").part("N", 1).part("B", 1).add();
}

} // namespace reservetest

TEST(StockReservations, AvailableAndStoredStock)
{
    TestProgramFolder folder;
    reservetest::addCatalogue();

    struct Case
    {
        bool bundle;
        const char *number;
        double available;
    };
    // The flag picks the table searched, so "A" asked for as a bundle counts as unknown and gives
    // 0.
    const Case cases[] = {
        {false, "A", 5}, {false, "B", 7}, {false, "N", -2}, {false, "nope", 0}, {true, "K1", 2.5},
        {true, "K0", 0}, {true, "KZ", 0}, {true, "KN", -2}, {true, "nope", 0},  {true, "A", 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(GetAvailableStock(c.bundle, c.number, "x"), c.available)
            << c.number << " bundle=" << c.bundle;

    EXPECT_DOUBLE_EQ(GetGoodsStock(false, "B", ""), 8);
    EXPECT_DOUBLE_EQ(GetGoodsStock(true, "K1", ""), 9); // the stored bundle stock
    EXPECT_DOUBLE_EQ(GetGoodsStock(true, "A", ""), 0);
    EXPECT_DOUBLE_EQ(GetGoodsStock(false, "K1", ""), 0);
}

TEST(StockReservations, BundleReservationIsBookedOnBundleAndComponents)
{
    TestProgramFolder folder;
    rows::goods("X").stock(10).add();
    rows::goods("Y").stock(10).orderCount(1).add();
    rows::bundle("K").part("X", 3).part("Y", 0.5).add();

    // Flag 0 adds. Two bundles take 2 × 3 = 6 of X, and 2 × 0.5 = 1 of Y on top of the 1 already
    // reserved.
    EXPECT_DOUBLE_EQ(AdjustKitOrderCount(0, "K", 2), 2);
    EXPECT_DOUBLE_EQ(bundleValue("K", "OrderCount").toDouble(), 2);
    EXPECT_DOUBLE_EQ(goodsValue("X", "OrderCount").toDouble(), 6);
    EXPECT_DOUBLE_EQ(goodsValue("Y", "OrderCount").toDouble(), 2);

    // Flag 1 takes the same amounts off again; Y returns to the 1 that was reserved before the
    // bundle.
    EXPECT_DOUBLE_EQ(AdjustKitOrderCount(1, "K", 2), 0);
    EXPECT_DOUBLE_EQ(goodsValue("X", "OrderCount").toDouble(), 0);
    EXPECT_DOUBLE_EQ(goodsValue("Y", "OrderCount").toDouble(), 1);

    // Releasing more than is reserved stops at nothing, on the bundle and its components.
    EXPECT_DOUBLE_EQ(AdjustKitOrderCount(7, "K", 5), 0);
    EXPECT_DOUBLE_EQ(goodsValue("Y", "OrderCount").toDouble(), 0);

    // An unknown bundle gives 0 and reserves nothing on goods, as the unchanged X below shows.
    EXPECT_DOUBLE_EQ(AdjustKitOrderCount(0, "nope", 2), 0);
    EXPECT_DOUBLE_EQ(AdjustKitOrderCount(0, "X", 2), 0); // a goods number is no bundle
    EXPECT_DOUBLE_EQ(goodsValue("X", "OrderCount").toDouble(), 0);
}

TEST(StockReservations, GoodsReservationSteps)
{
    TestProgramFolder folder;
    rows::goods("A").stock(5).orderCount(1).add();

    struct Step
    {
        int flag;
        const char *number;
        double quantity;
        double result;
        double stored;
    };
    // The steps run on one row, so their order matters: 1 + 2 = 3, then 3 − 10 stops at 0. Flag 2
    // takes off just like flag 1. Adding 0.00004 returns the unrounded 2.00004 while the row holds
    // 2, which is why result and stored are separate columns.
    const Step steps[] = {
        {0, "A", 2, 3, 3},
        {1, "A", 10, 0, 0},
        {0, "A", 3, 3, 3},
        {2, "A", 1, 2, 2},
        {0, "A", 0.00004, 2.00004, 2},
        {0, "", 5, 0, 2},
        {0, "nope", 5, 0, 2},
    };
    for (const Step &s : steps) {
        EXPECT_DOUBLE_EQ(AdjustGoodsOrderCount(s.flag, s.number, "", "", s.quantity), s.result)
            << s.flag << " " << s.number << " " << s.quantity;
        EXPECT_DOUBLE_EQ(goodsValue("A", "OrderCount").toDouble(), s.stored);
    }
    EXPECT_DOUBLE_EQ(goodsValue("A", "Stock").toDouble(), 5);
}

TEST(StockReservations, ReleasingAnOrderReleasesEveryLine)
{
    TestProgramFolder folder;
    rows::goods("P").stock(10).orderCount(5).add();
    // The bundle line of 3 holds 3 × 2 = 6 of X, so 7 falls to 1; the line of P takes 2 off 5.
    rows::goods("X").stock(10).orderCount(7).add();
    rows::bundle("K").orderCount(3).part("X", 2).add();
    rows::line("P", 2).addTo("T1");
    rows::line("K", 3).bundle().addTo("T1");
    // Lines marked as gift and as settled must be released too. The line of T2 is added afterwards
    // and belongs to another order, so P must end at 3, not 2.
    Db::exec(MainConnStr, "UPDATE zt_TradeGoods SET bGift = 1, bOver = 1 WHERE GoodsNO = 'P'");
    rows::line("P", 1).addTo("T2");

    ReleaseTradeReservations("T1");
    EXPECT_DOUBLE_EQ(goodsValue("P", "OrderCount").toDouble(), 3);
    EXPECT_DOUBLE_EQ(bundleValue("K", "OrderCount").toDouble(), 0);
    EXPECT_DOUBLE_EQ(goodsValue("X", "OrderCount").toDouble(), 1);

    ReleaseTradeReservations("no such order");
    EXPECT_DOUBLE_EQ(goodsValue("P", "OrderCount").toDouble(), 3);
}

TEST(StockReservations, ReleaseFailingHalfWayChangesNothing)
{
    TestProgramFolder folder;
    rows::goods("P").stock(10).orderCount(5).add();
    rows::goods("X").stock(10).orderCount(4).add();
    rows::goods("Y").stock(10).orderCount(4).add();
    rows::bundle("K").orderCount(4).part("X", 1).part("Y", 1).add();
    rows::line("P", 2).addTo("T1");
    rows::line("K", 2).bundle().addTo("T1");
    // The trigger refuses each update of Y, a component of the bundle, so the release fails while
    // it is working through the lines of the order.
    Db::exec(MainConnStr, "CREATE TRIGGER fail_y BEFORE UPDATE ON zt_Goods WHEN NEW.GoodsNO = 'Y' "
                          "BEGIN SELECT RAISE(ABORT, 'disk full'); END");

    EXPECT_THROW(ReleaseTradeReservations("T1"), Db::SqlError);
    // Had the earlier steps been kept, P would stand at 3. The old figures on goods and bundle
    // alike show that the whole release is undone.
    EXPECT_DOUBLE_EQ(goodsValue("P", "OrderCount").toDouble(), 5);
    EXPECT_DOUBLE_EQ(bundleValue("K", "OrderCount").toDouble(), 4);
    EXPECT_DOUBLE_EQ(goodsValue("X", "OrderCount").toDouble(), 4);
}

TEST(StockReservations, StockChecks)
{
    TestProgramFolder folder;
    rows::goods("A").stock(5).orderCount(4).add();
    // These three stocks pin down the rounding before the comparison: 2.4 counts as 2, 2.5 also as
    // 2 and 3.5 as 4, halves going to the even number. So 2.1 is too much for K25, yet 4 is
    // allowed for K35.
    rows::bundle("K24").stock(2.4).add();
    rows::bundle("K25").stock(2.5).add();
    rows::bundle("K35").stock(3.5).add();

    struct Case
    {
        bool bundle;
        const char *number;
        double quantity;
        bool negativeStock;
        // 0 means the quantity may go out, 1 that the stock is too small, 2 that the number is
        // unknown. Allowing negative stock turns 1 into 0 but leaves 2 as it is.
        int result;
    };
    const Case cases[] = {
        // Goods compare with the quantity on hand, not with what is left after reservations.
        {false, "A", 5, false, 0},    {false, "A", 5.0001, false, 1}, {false, "A", 99, true, 0},
        {false, "nope", 0, false, 2}, {false, "nope", 0, true, 2},    {false, "A", 0, false, 0},
        {true, "K24", 2.2, false, 1}, {true, "K24", 2.2, true, 0},    {true, "K24", 2, false, 0},
        {true, "K25", 2, false, 0},   {true, "K25", 2.1, false, 1},   {true, "K35", 4, false, 0},
        {true, "nope", 1, true, 2},   {true, "A", 1, false, 2},
    };
    for (const Case &c : cases) {
        // BaseSettings is global, so each case sets the switch before it calls the check.
        BaseSettings.negativeStock = c.negativeStock;
        const int result = c.bundle ? CheckKitStock(c.number, c.quantity)
                                    : CheckGoodsStock(c.number, "", c.quantity);
        EXPECT_EQ(result, c.result) << c.number << " " << c.quantity << " " << c.negativeStock;
    }
}

TEST(StockReservations, KitIdAndNumbersWithQuotes)
{
    TestProgramFolder folder;
    rows::goods("O'Neil").stock(4).orderCount(1).add();
    rows::bundle("K'1").id("id'1").part("O'Neil", 2).add();

    EXPECT_EQ(GetKitId("K'1"), "id'1");
    EXPECT_EQ(GetKitId("k'1"), "id'1"); // numbers compare without regard to case
    EXPECT_EQ(GetKitId("O'Neil"), "");
    // (4 − 1) / 2 = 1.5; the quote in the component's number must not break the lookup.
    EXPECT_DOUBLE_EQ(GetAvailableStock(true, "K'1", ""), 1.5);
    EXPECT_DOUBLE_EQ(AdjustKitOrderCount(0, "K'1", 1), 1);
    EXPECT_DOUBLE_EQ(goodsValue("O'Neil", "OrderCount").toDouble(), 3);
}
