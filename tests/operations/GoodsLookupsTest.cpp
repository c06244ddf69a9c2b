/*
 * Checks the cost, weight and text lookups for goods and bundles against rows that each test
 * writes into its own program folder. The rows go in through the builders, then the lookups are
 * asked by goods number, bundle number, order key or package name. An unknown key is expected to
 * answer 0 or an empty text instead of failing.
 */
#include "core/AppGlobals.h"
#include "operations/GoodsLookups.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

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
    // The average cost wins whenever it is not 0, even at -2. The plain cost steps in only at an
    // average of 0 and counts only when positive, so -3 gives 0.
    const Case cases[] = {
        {"A", 0, 8, 8}, {"B", 0, 0, 0}, {"C", 6, 8, 6}, {"D", -2, 8, -2}, {"E", 0, -3, 0},
    };
    for (const Case &c : cases)
        rows::goods(c.number).stock(1).averageCost(c.aver).cost(c.cost).add();
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(GetUnitCost(c.number), c.unitCost) << c.number;
    EXPECT_DOUBLE_EQ(GetUnitCost("nope"), 0);
}

TEST(GoodsLookups, BundleCostSkipsComponentsWithoutGoods)
{
    TestProgramFolder folder;
    rows::goods("X").averageCost(3).cost(9).add();
    rows::goods("Y").averageCost(4).add();
    rows::bundle("K").part("X", 2).part("Y", 1).add();
    rows::bundle("K2").part("X", 2).part("gone", 1).add();
    rows::bundle("K0").add();

    // 2 * 3 + 1 * 4 = 10. In K2 the part without a goods row adds nothing, which leaves 2 * 3 = 6.
    EXPECT_EQ(GetKitCost("K"), MoneyFigure::ofWhole(10));
    EXPECT_EQ(GetKitCost("K2"), MoneyFigure::ofWhole(6));
    EXPECT_EQ(GetKitCost("K0"), MoneyFigure::ofWhole(0));
    EXPECT_EQ(GetKitCost("nope"), MoneyFigure::ofWhole(0));
}

TEST(GoodsLookups, Weights)
{
    TestProgramFolder folder;
    rows::goods("P").weight(150).add();
    rows::goods("C").weight(100).add();
    rows::bundle("K").part("C", 3).add();
    Db::insertRow(MainConnStr, "zt_packageList", {{"package", "纸箱"}, {"weight", 80}});

    EXPECT_DOUBLE_EQ(GetGoodsOrKitWeight("P", false), 150);
    EXPECT_DOUBLE_EQ(GetGoodsOrKitWeight("K", true), 300);
    EXPECT_DOUBLE_EQ(GetGoodsOrKitWeight("K", false), 0);
    EXPECT_DOUBLE_EQ(GetGoodsOrKitWeight("nope", true), 0);

    rows::line("P", 2).addTo("T1");
    rows::line("K", 1).bundle().addTo("T1");
    // 2 * 150 for the goods line plus 1 * 300 for the bundle line, whose weight comes from its
    // parts.
    EXPECT_DOUBLE_EQ(GetTradeWeight("T1"), 600);
    EXPECT_DOUBLE_EQ(GetTradeWeight("no lines"), 0);

    EXPECT_DOUBLE_EQ(GetPackageWeight("纸箱"), 80);
    EXPECT_DOUBLE_EQ(GetPackageWeight(""), 0);
    EXPECT_DOUBLE_EQ(GetPackageWeight("袋'子"), 0);
}

TEST(GoodsLookups, NameSpecUnit)
{
    TestProgramFolder folder;
    rows::goods("G'1").spec("G'1规格").add();
    EXPECT_EQ(GetGoodsName("G'1"), "G'1名");
    EXPECT_EQ(GetGoodsSpec("G'1"), "G'1规格");
    EXPECT_EQ(GetGoodsUnit("G'1"), "件");
    EXPECT_EQ(GetGoodsName("nope"), "");
    EXPECT_EQ(GetGoodsSpec("nope"), "");
    EXPECT_EQ(GetGoodsUnit("nope"), "");
}
