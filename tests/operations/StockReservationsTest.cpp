#include "core/AppGlobals.h"
#include "operations/StockFixtures.h"
#include "operations/StockReservations.h"
#include "platform/db/Database.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

using stocktest::addGoods;
using stocktest::addKit;
using stocktest::goodsValue;
using stocktest::kitValue;

namespace reservetest {

// Goods A: 5 available, B: 7, N: 3 on hand with 5 reserved (−2), and bundles over them.
void addCatalogue()
{
    addGoods({"A", 5});
    addGoods({"B", 8, 1});
    addGoods({"N", 3, 5});
    addKit("K1", "id-k1", {{"A", 2}, {"B", 1}}, 9);
    addKit("K0", "id-k0", {});
    addKit("KZ", "id-kz", {{"A", 0}, {"B", 1}});
    addKit("KN", "id-kn", {{"N", 1}, {"B", 1}});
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
    addGoods({"X", 10});
    addGoods({"Y", 10, 1});
    addKit("K", "id-k", {{"X", 3}, {"Y", 0.5}});

    EXPECT_DOUBLE_EQ(AdjustKitOrderCount(0, "K", 2), 2);
    EXPECT_DOUBLE_EQ(kitValue("K", "OrderCount").toDouble(), 2);
    EXPECT_DOUBLE_EQ(goodsValue("X", "OrderCount").toDouble(), 6);
    EXPECT_DOUBLE_EQ(goodsValue("Y", "OrderCount").toDouble(), 2);

    EXPECT_DOUBLE_EQ(AdjustKitOrderCount(1, "K", 2), 0);
    EXPECT_DOUBLE_EQ(goodsValue("X", "OrderCount").toDouble(), 0);
    EXPECT_DOUBLE_EQ(goodsValue("Y", "OrderCount").toDouble(), 1);

    // Releasing more than is reserved stops at nothing, on the bundle and its components.
    EXPECT_DOUBLE_EQ(AdjustKitOrderCount(7, "K", 5), 0);
    EXPECT_DOUBLE_EQ(goodsValue("Y", "OrderCount").toDouble(), 0);

    EXPECT_DOUBLE_EQ(AdjustKitOrderCount(0, "nope", 2), 0);
    EXPECT_DOUBLE_EQ(AdjustKitOrderCount(0, "X", 2), 0); // a goods number is no bundle
    EXPECT_DOUBLE_EQ(goodsValue("X", "OrderCount").toDouble(), 0);
}

TEST(StockReservations, GoodsReservationSteps)
{
    TestProgramFolder folder;
    addGoods({"A", 5, 1});

    struct Step
    {
        int flag;
        const char *number;
        double quantity;
        double result;
        double stored;
    };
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
    addGoods({"P", 10, 5});
    addGoods({"X", 10, 7});
    addKit("K", "id-k", {{"X", 2}}, 0, 3);
    stocktest::addLine("T1", {"P", 2});
    stocktest::addLine("T1", {"K", 3, true});
    Db::exec(MainConnStr, "UPDATE zt_TradeGoods SET bGift = 1, bOver = 1 WHERE GoodsNO = 'P'");
    stocktest::addLine("T2", {"P", 1});

    ReleaseTradeReservations("T1");
    EXPECT_DOUBLE_EQ(goodsValue("P", "OrderCount").toDouble(), 3);
    EXPECT_DOUBLE_EQ(kitValue("K", "OrderCount").toDouble(), 0);
    EXPECT_DOUBLE_EQ(goodsValue("X", "OrderCount").toDouble(), 1);

    ReleaseTradeReservations("no such order");
    EXPECT_DOUBLE_EQ(goodsValue("P", "OrderCount").toDouble(), 3);
}

TEST(StockReservations, ReleaseFailingHalfWayChangesNothing)
{
    TestProgramFolder folder;
    addGoods({"P", 10, 5});
    addGoods({"X", 10, 4});
    addGoods({"Y", 10, 4});
    addKit("K", "id-k", {{"X", 1}, {"Y", 1}}, 0, 4);
    stocktest::addLine("T1", {"P", 2});
    stocktest::addLine("T1", {"K", 2, true});
    Db::exec(MainConnStr, "CREATE TRIGGER fail_y BEFORE UPDATE ON zt_Goods WHEN NEW.GoodsNO = 'Y' "
                          "BEGIN SELECT RAISE(ABORT, 'disk full'); END");

    EXPECT_THROW(ReleaseTradeReservations("T1"), Db::SqlError);
    EXPECT_DOUBLE_EQ(goodsValue("P", "OrderCount").toDouble(), 5);
    EXPECT_DOUBLE_EQ(kitValue("K", "OrderCount").toDouble(), 4);
    EXPECT_DOUBLE_EQ(goodsValue("X", "OrderCount").toDouble(), 4);
}

TEST(StockReservations, StockChecks)
{
    TestProgramFolder folder;
    addGoods({"A", 5, 4});
    addKit("K24", "1", {}, 2.4);
    addKit("K25", "2", {}, 2.5);
    addKit("K35", "3", {}, 3.5);

    struct Case
    {
        bool bundle;
        const char *number;
        double quantity;
        bool negativeStock;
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
        BaseSettings.negativeStock = c.negativeStock;
        const int result = c.bundle ? CheckKitStock(c.number, c.quantity)
                                    : CheckGoodsStock(c.number, "", c.quantity);
        EXPECT_EQ(result, c.result) << c.number << " " << c.quantity << " " << c.negativeStock;
    }
}

TEST(StockReservations, KitIdAndNumbersWithQuotes)
{
    TestProgramFolder folder;
    addGoods({"O'Neil", 4, 1});
    addKit("K'1", "id'1", {{"O'Neil", 2}});

    EXPECT_EQ(GetKitId("K'1"), "id'1");
    EXPECT_EQ(GetKitId("k'1"), "id'1"); // numbers compare without regard to case
    EXPECT_EQ(GetKitId("O'Neil"), "");
    EXPECT_DOUBLE_EQ(GetAvailableStock(true, "K'1", ""), 1.5);
    EXPECT_DOUBLE_EQ(AdjustKitOrderCount(0, "K'1", 1), 1);
    EXPECT_DOUBLE_EQ(goodsValue("O'Neil", "OrderCount").toDouble(), 3);
}
