#include "core/AppGlobals.h"
#include "operations/GoodsLookups.h"
#include "operations/StockFixtures.h"
#include "platform/db/Database.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

using stocktest::addGoods;
using stocktest::addKit;

TEST(GoodsLookups, UnitCost)
{
    TestProgramFolder folder;
    struct Case
    {
        const char *number;
        double aver;
        double cost;
        double unitCost;
    };
    const Case cases[] = {
        {"A", 0, 8, 8}, {"B", 0, 0, 0}, {"C", 6, 8, 6}, {"D", -2, 8, -2}, {"E", 0, -3, 0},
    };
    for (const Case &c : cases)
        addGoods({c.number, 1, 0, c.aver, c.cost});
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(GetUnitCost(c.number), c.unitCost) << c.number;
    EXPECT_DOUBLE_EQ(GetUnitCost("nope"), 0);
}

TEST(GoodsLookups, BundleCostSkipsComponentsWithoutGoods)
{
    TestProgramFolder folder;
    addGoods({"X", 0, 0, 3, 9});
    addGoods({"Y", 0, 0, 4});
    addKit("K", "id-k", {{"X", 2}, {"Y", 1}});
    addKit("K2", "id-k2", {{"X", 2}, {"gone", 1}});
    addKit("K0", "id-k0", {});

    EXPECT_DOUBLE_EQ(GetKitCost("K"), 10);
    EXPECT_DOUBLE_EQ(GetKitCost("K2"), 6);
    EXPECT_DOUBLE_EQ(GetKitCost("K0"), 0);
    EXPECT_DOUBLE_EQ(GetKitCost("nope"), 0);
}

TEST(GoodsLookups, Weights)
{
    TestProgramFolder folder;
    addGoods({"P", 0, 0, 0, 0, 150});
    addGoods({"C", 0, 0, 0, 0, 100});
    addKit("K", "id-k", {{"C", 3}});
    Db::insertRow(MainConnStr, "zt_packageList", {{"package", "纸箱"}, {"weight", 80}});

    EXPECT_DOUBLE_EQ(GetGoodsOrKitWeight("P", false), 150);
    EXPECT_DOUBLE_EQ(GetGoodsOrKitWeight("K", true), 300);
    EXPECT_DOUBLE_EQ(GetGoodsOrKitWeight("K", false), 0);
    EXPECT_DOUBLE_EQ(GetGoodsOrKitWeight("nope", true), 0);

    stocktest::addLine("T1", {"P", 2});
    stocktest::addLine("T1", {"K", 1, true});
    EXPECT_DOUBLE_EQ(GetTradeWeight("T1"), 600);
    EXPECT_DOUBLE_EQ(GetTradeWeight("no lines"), 0);

    EXPECT_DOUBLE_EQ(GetPackageWeight("纸箱"), 80);
    EXPECT_DOUBLE_EQ(GetPackageWeight(""), 0);
    EXPECT_DOUBLE_EQ(GetPackageWeight("袋'子"), 0);
}

TEST(GoodsLookups, NameSpecUnit)
{
    TestProgramFolder folder;
    addGoods({"G'1"});
    EXPECT_EQ(GetGoodsName("G'1"), "G'1名");
    EXPECT_EQ(GetGoodsSpec("G'1"), "G'1规格");
    EXPECT_EQ(GetGoodsUnit("G'1"), "件");
    EXPECT_EQ(GetGoodsName("nope"), "");
    EXPECT_EQ(GetGoodsSpec("nope"), "");
    EXPECT_EQ(GetGoodsUnit("nope"), "");
}
