/*
 * Checks how an order's lines become goods quantities, and how those are compared with the stock
 * before shipping. Bundles are expanded into parts and added to the plain lines of the same goods,
 * so a shortage shows even when no single line exceeds the stock. The second half works on the
 * packing list, a table in the local database that LoadTradePackage fills for one order and that
 * scans and cell edits then change; it must be loaded before either. The last tests cover saving a
 * shipping notice and reading typed numbers.
 */
#include "core/AppGlobals.h"
#include "order/shipping/ShipStock.h"
#include "order/shipping/TradePackage.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

// Holds no rows of its own: each test builds the goods, bundles and orders it needs.
class ShipStockTest : public ::testing::Test
{
protected:
    TestProgramFolder folder;
};

// A is needed 3 plain plus 3×1 from the bundle, 6 in all. The parts "b" give 3×2 = 6 and the plain
// line of "B" adds 0.5, which makes 6.5 under the spelling met first. GONE has no bundle row and
// adds nothing, so two needs remain, in the order they first turn up.
TEST_F(ShipStockTest, NeedsAddUpPlainLinesAndBundlePartsPerGoods)
{
    rows::bundle("K").part("A", 1).part("b", 2).add();
    rows::order("T1")
        .line(rows::line("A", 3).spec("红"))
        .line(rows::line("K", 3).bundle())
        .line(rows::line("B", 0.5))
        .line(rows::line("GONE", 1).bundle())
        .add();
    const QList<GoodsNeed> needs = TradeGoodsNeeds("T1");
    ASSERT_EQ(needs.size(), 2);
    EXPECT_EQ(needs.at(0).goodsNo, "A");
    EXPECT_EQ(needs.at(0).spec, "红");
    EXPECT_DOUBLE_EQ(needs.at(0).count, 6);
    // The catalogue does not tell "b" from "B".
    EXPECT_EQ(needs.at(1).goodsNo, "b");
    EXPECT_DOUBLE_EQ(needs.at(1).count, 6.5);
}

// Two settings loosen the check to different degrees. Allowing negative stock forgives a shortage
// but not goods missing from the catalogue, so UNKNOWN still fails; closing stock keeping lets
// even that order pass. In KIT a need of 6 passes with exactly 6 in stock and fails with 5.
TEST_F(ShipStockTest, OrderStockCheckCountsEveryLineOfAGoods)
{
    rows::goods("A").stock(5).add();
    rows::goods("B").stock(6).add();
    rows::bundle("K").part("A", 1).part("B", 2).add();
    rows::bundle("K2").part("A", 1).add();
    rows::order("SPLIT").line(rows::line("A", 3)).line(rows::line("K2", 3).bundle()).add();
    rows::order("KIT").line(rows::line("K", 3).bundle()).add();
    rows::order("UNKNOWN").line(rows::line("X", 1)).add();
    const struct
    {
        const char *order;
        bool negativeStock;
        bool closeStock;
        double stockB;
        const char *shortGoods; // empty: the order passes
    } cases[] = {
        // A 3 plain plus A 3 in a bundle is more than the 5 in stock.
        {"SPLIT", false, false, 6, "A"},
        {"SPLIT", true, false, 6, ""},
        {"SPLIT", false, true, 6, ""},
        // A bundle of A×1 and B×2 on a line of 3 takes A 3 and B 6.
        {"KIT", false, false, 6, ""},
        {"KIT", false, false, 5, "B"},
        {"UNKNOWN", true, false, 6, "X"},
        {"UNKNOWN", false, true, 6, ""},
    };
    for (const auto &c : cases) {
        // The settings are globals, so every case sets both and nothing carries over from the case
        // before.
        BaseSettings.negativeStock = c.negativeStock;
        BaseSettings.bCloseStock = c.closeStock;
        Db::exec(MainConnStr, "UPDATE zt_Goods SET Stock = ? WHERE GoodsNO = 'B'", {c.stockB});
        const QString shortGoods = c.shortGoods;
        const TradeStockCheck check = CheckTradeStockForShip(c.order);
        EXPECT_EQ(check.passed, shortGoods.isEmpty()) << c.order;
        if (shortGoods.isEmpty()) {
            EXPECT_TRUE(check.message.isEmpty()) << c.order;
            continue;
        }
        EXPECT_EQ(check.message, shortGoods +
                                     ":该商品库存不足或者不存在，出库失败，操作被取消。\r"
                                     "您如果不需要库存限制，可以在系统设置中设置“允许负库存。”")
            << c.order;
    }
}

// A bundle line becomes one row per part, with the part's count multiplied by the line's: 2×3 = 6
// of A and 1×3 = 3 of B. Name, spec and unit come from the part, the remark from the bundle line.
TEST_F(ShipStockTest, PackingListExpandsBundlesAndStartsEmpty)
{
    rows::bundle("K")
        .part(rows::part("A", 2).name("A件").spec("红").unit("个"))
        .part(rows::part("B", 1).name("B件").unit("双"))
        .add();
    rows::order("T1")
        .line(rows::line("P", 1).name("纸巾").spec("大").unit("包").remark("先装"))
        .line(rows::line("K", 3).bundle().remark("套装备注"))
        .add();
    // Stands for a list left by an earlier order. Loading must remove it, or the size would be 4
    // and its goods would be packed with T1.
    Db::insertRow(LocalConnStr, "TradePackage", {{"NO", "OLD"}, {"Count", 1}});

    LoadTradePackage("T1");
    const QList<PackingRow> rows = ReadTradePackage();
    ASSERT_EQ(rows.size(), 3);
    const struct
    {
        const char *no, *name, *spec, *unit;
        double count;
        const char *remark;
    } expected[] = {
        {"P", "纸巾", "大", "包", 1, "先装"},
        {"A", "A件", "红", "个", 6, "套装备注"},
        {"B", "B件", "", "双", 3, "套装备注"},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows.at(i).goodsNo, expected[i].no) << i;
        EXPECT_EQ(rows.at(i).name, expected[i].name) << i;
        EXPECT_EQ(rows.at(i).spec, expected[i].spec) << i;
        EXPECT_EQ(rows.at(i).unit, expected[i].unit) << i;
        EXPECT_DOUBLE_EQ(rows.at(i).count, expected[i].count) << i;
        EXPECT_DOUBLE_EQ(rows.at(i).checkedCount, 0) << i;
        EXPECT_EQ(rows.at(i).remark, expected[i].remark) << i;
    }
}

// A barcode must lead to exactly one goods: SHARED belongs to two and is treated like an unknown
// one. A known barcode whose goods are not on the list gives NotInOrder. Blanks around the text
// are ignored, and blanks alone count as an empty scan.
TEST_F(ShipStockTest, ScansCountTheFirstPackingRowOfTheGoods)
{
    rows::goods("A").barcode("690001").add();
    rows::goods("B").barcode("690002").add();
    rows::goods("C1").barcode("SHARED").add();
    rows::goods("C2").barcode("SHARED").add();
    rows::goods("OTHER").barcode("690009").add();
    rows::order("T1")
        .line(rows::line("A", 2))
        .line(rows::line("B", 1))
        .line(rows::line("A", 1))
        .add();
    LoadTradePackage("T1");
    // The row's id is noted before scanning, because a counted scan reports which row it raised.
    const qint64 firstA = ReadTradePackage().at(0).recId;

    const struct
    {
        const char *scanned;
        ScanResult result;
    } cases[] = {
        {"  ", ScanResult::Empty},
        {"NOSUCH", ScanResult::UnknownBarcode},
        {"SHARED", ScanResult::UnknownBarcode},
        {"690009", ScanResult::NotInOrder},
        {" 690001 ", ScanResult::Counted},
        {"690001", ScanResult::Counted},
        {"690001", ScanResult::Counted},
    };
    // The scans build on each other: the four refused ones add nothing and the three of A bring
    // its first row to 3, past its quantity of 2.
    for (const auto &c : cases) {
        const ScanOutcome outcome = ScanPackingBarcode(c.scanned);
        EXPECT_EQ(outcome.result, c.result) << c.scanned;
        if (c.result == ScanResult::Counted)
            EXPECT_EQ(outcome.recId, firstA);
    }
    const QList<PackingRow> rows = ReadTradePackage();
    // Counts may pass the quantity; the second row of A is never counted.
    EXPECT_DOUBLE_EQ(rows.at(0).checkedCount, 3);
    EXPECT_DOUBLE_EQ(rows.at(1).checkedCount, 0);
    EXPECT_DOUBLE_EQ(rows.at(2).checkedCount, 0);
}

// The needs come from the packing list, not from the order's lines. At first 2 + 2 = 4 fits the
// stock of 5; after the edit 2 + 3.5 = 5.5 does not, though the order itself still says 2 and 2.
TEST_F(ShipStockTest, PackingNeedsReadTheListAsEdited)
{
    rows::goods("A").stock(5).add();
    rows::order("T1").line(rows::line("A", 2)).line(rows::line("A", 2)).add();
    LoadTradePackage("T1");
    EXPECT_TRUE(FirstShortGoods(PackingNeeds()).isEmpty());
    const qint64 second = ReadTradePackage().at(1).recId;
    EXPECT_TRUE(UpdatePackingCell(second, PackingColumn::Count, "3.5"));
    // Text that is no number is refused and the cell keeps 3.5. Had it become 0, A would no longer
    // be short at the end.
    EXPECT_FALSE(UpdatePackingCell(second, PackingColumn::Count, "abc"));
    EXPECT_TRUE(UpdatePackingCell(second, PackingColumn::Remark, "it's ok"));
    EXPECT_EQ(ReadTradePackage().at(1).remark, "it's ok");
    EXPECT_EQ(FirstShortGoods(PackingNeeds()), "A");
}

// Saving a notice fills the shipping columns but does not ship: bSnd stays 0. The apostrophes in
// remark and waybill must arrive unchanged, and the shipped order keeps its old waybill.
TEST_F(ShipStockTest, NoticeStoresTypedValuesOnlyIntoAnUnshippedOrder)
{
    rows::order("OPEN").remark("旧").add();
    rows::order("SHIPPED").shipped().waybill("OLD").add();
    rows::customer("buyer").email("buyer@x.cn").add();
    for (const char *id : {"OPEN", "SHIPPED"})
        SaveShippingNotice(id, 7.5, "2012-03-19", "O'Neil's", "顺丰", "SF'1");
    const QSqlRecord open = rows::record("zt_Trade", "ID", "OPEN");
    EXPECT_DOUBLE_EQ(open.value("PostFee2").toDouble(), 7.5);
    EXPECT_EQ(open.value("sndTime").toString(), "2012-03-19");
    EXPECT_EQ(open.value("Remark").toString(), "O'Neil's");
    EXPECT_EQ(open.value("sndStyle").toString(), "顺丰");
    EXPECT_EQ(open.value("PostID").toString(), "SF'1");
    EXPECT_EQ(open.value("bSnd").toInt(), 0);
    EXPECT_EQ(rows::orderValue("SHIPPED", "PostID").toString(), "OLD");
    EXPECT_EQ(CustomerMailAddress("buyer"), "buyer@x.cn");
    // An unknown customer gives an empty address and no error.
    EXPECT_EQ(CustomerMailAddress("nobody"), "");
}

// Blank input means 0, while text that is no number gives nullopt, so a caller can tell an empty
// field from a mistyped one. Surrounding blanks are dropped, negative numbers are accepted, and a
// comma is not taken as a decimal sign.
TEST_F(ShipStockTest, TypedNumbers)
{
    const struct
    {
        const char *text;
        std::optional<double> value;
    } cases[] = {{"", 0.0},
                 {" ", 0.0},
                 {"12.5", 12.5},
                 {" 3 ", 3.0},
                 {"-1", -1.0},
                 {"abc", std::nullopt},
                 {"1,5", std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(ParseTypedNumber(c.text), c.value) << c.text;
}

} // namespace
