/*
 * Puts parsed page lines into the companion's goods grid through AddParsedGoodsLine, and checks
 * the resulting rows, the sums the host receives and the dialogs shown. The fixture first stores a
 * few goods and a bundle, chosen for the different ways a look-up can end. The tests then prepare
 * cells and tags by hand, add lines and read the grid back. The last one calls CutGoodsNoFromTitle
 * directly and leaves the grid out.
 */
#include "companion/ParsedGoodsLines.h"
#include "order/registration/OrderGoodsGridFixtures.h"
#include "order/registration/OrderGoodsGridModel.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace parsedgoodslinestest {

using goodsgridtest::FakeHost;
using goodsgridtest::rowText;
using Grid = OrderGoodsGridModel;

class ParsedGoodsLinesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stock 6 less 1 on order is the 5 at the end of this item's rows.
        rows::goods("A123").name("夏装T恤").spec("白").set("Unit", "件").weight(200).stock(6)
            .orderCount(1).add();
        // Two goods share D1, so the number alone settles nothing: the line keeps the page's name,
        // gets no spec or unit, and leaves the earlier 组合装 mark as it was.
        rows::goods("D1").name("双").spec("一").set("Unit", "个").stock(3).add();
        rows::goods("D1").name("双").spec("二").set("Unit", "个").stock(3).add();
        // The second trade name lets the title 沙滩 短裤 find T9 once its blank is dropped; the row
        // then shows the name 短裤.
        rows::goods("T9").name("短裤").set("Trade_name2", "沙滩短裤").set("Unit", "条").add();
        rows::goods("未知").name("怪").spec("无").add();
        rows::bundle("K1").name("套装").part("A123", 1).add();
        tags.GoodsNOTagHead = "[";
        tags.GoodsNOTagTail = "]";
        tags.bSearchGoodsNO = true;
    }

    bool add(const ParsedGoodsLine &line) { return AddParsedGoodsLine(lines, line, tags); }

    TestProgramFolder folder;
    // The host is declared before the grid that takes its address, so it is built first and
    // destroyed last.
    FakeHost host;
    Grid lines{OrderGridVariant::Companion, &host};
    GoodsNoTags tags;
};

TEST_F(ParsedGoodsLinesTest, ALineTakesItsNumberNameSpecUnitMarkAndStock)
{
    const struct
    {
        ParsedGoodsLine line;
        bool search;
        bool tradeNames;
        const char *fitBefore; // what 组合装 held before
        // Cells joined by bars: number, name, spec, unit, quantity, price, discount and total come
        // first, the stock last. For the bundle, 1 at 50 with discount 0.5 totals 25.
        const char *row;
        const char *why;
    } cases[] = {
        {{"", "夏装T恤[A123]包邮", "", "10", 2, 1}, true, false, "",
         "A123|夏装T恤|白|件|2|10|1|20|×|×||5", "the number tagged in the title"},
        {{"", "夏装 T恤 [A 123] 包邮", "", "10", 1, 1}, true, false, "",
         "A123|夏装T恤|白|件|1|10|1|10|×|×||5", "blanks go before the cut"},
        {{"", "夏装T恤[A123]包邮", "", "10", 1, 1}, false, false, "",
         "|夏装T恤[A123]包邮|||1|10|1|10|×|||0", "no cut, no trade name matched"},
        {{"", "沙滩 短裤", "", "5", 1, 1}, false, false, "",
         "T9|短裤||条|1|5|1|5|×|×||0", "a trade name matched without blanks"},
        {{"未知", "未知", "", "1", 1, 1}, true, false, "",
         "未知|未知|无||1|1|1|1|×|×||0", "\"未知\" is no number, but its spec is looked up"},
        {{"", "", "", "1", 1, 1}, true, false, "", "||||1|1|1|1|×|||0", "nothing read"},
        {{"D1", "双色杯", "", "3", 1, 1}, true, false, "√",
         "D1|双色杯|||1|3|1|3|×|√||3", "two goods of one number"},
        {{"K1", "套装包邮", "", "50", 1, 0.5}, true, false, "",
         "K1|套装||" "|1|50|0.5|25|×|√||0", "a bundle"},
        {{"A123", "夏装T恤包邮", "", "10", 1, 1}, true, true, "",
         "A123|夏装T恤包邮|白|件|1|10|1|10|×|×||5", "trade names asked for"},
        {{"A123", "t", "黑", "10", 1, 1}, true, false, "",
         "A123|夏装T恤|黑|件|1|10|1|10|×|×||5", "the page's spec wins"},
    };
    for (const auto &c : cases) {
        // Clearing frees row 1 for each case. The mark set below does not occupy it, because a row
        // without a name counts as free.
        lines.clearLines();
        tags.bSearchGoodsNO = c.search;
        tags.bTradeNameAsGoodsName = c.tradeNames;
        lines.setCell(1, 10, QString::fromUtf8(c.fitBefore));
        EXPECT_TRUE(add(c.line)) << c.why;
        EXPECT_EQ(rowText(lines, 1), QString::fromUtf8(c.row)) << c.why;
    }
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST_F(ParsedGoodsLinesTest, LinesGoIntoRowsWithoutANameAndTotal)
{
    // A number typed by hand that matched nothing leaves its row free.
    lines.setCell(1, Grid::GoodsNOColumn, "ZZ");
    lines.setCell(2, Grid::GoodsNOColumn, "T9");
    lines.setCell(2, Grid::NameColumn, "短裤");
    lines.setCell(2, Grid::TotalColumn, "7");
    host.postage = "8";
    EXPECT_TRUE(add({"A123", "", "", "10", 3, 0.9}));
    EXPECT_TRUE(add({"K1", "", "", "50", 1, 1}));
    EXPECT_EQ(lines.cell(1, Grid::GoodsNOColumn), "A123");
    EXPECT_EQ(lines.cell(2, Grid::GoodsNOColumn), "T9");
    EXPECT_EQ(lines.cell(3, Grid::GoodsNOColumn), "K1");
    // 3 at 10 with discount 0.9 is 27; with the 7 already in row 2 and the bundle's 50 that makes
    // 84, and the postage of 8 makes 92. The weight is 3 times 200 plus the 200 of the one A123 in
    // the bundle.
    EXPECT_EQ(host.goodsTotal, "84");
    EXPECT_EQ(host.receivable, "92");
    EXPECT_EQ(host.weight, "800");
}

TEST_F(ParsedGoodsLinesTest, TheTwoHundredthLineIsRefused)
{
    // Names in rows 1 to 198 leave row 199 as the last free one.
    for (int row = 1; row <= 198; ++row)
        lines.setCell(row, Grid::NameColumn, QStringLiteral("货%1").arg(row));
    EXPECT_TRUE(add({"P199", "货199", "", "1", 1, 1}));
    EXPECT_EQ(lines.cell(199, Grid::GoodsNOColumn), "P199");
    EXPECT_FALSE(add({"A123", "", "", "10", 1, 1}));
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"货品表格已满（最多199行），不能再添加货品！"});
    // The refused line must not overwrite a filled row, so row 1 keeps its name and its empty
    // number.
    EXPECT_EQ(lines.cell(1, Grid::GoodsNOColumn), "");
    EXPECT_EQ(lines.cell(1, Grid::NameColumn), "货1");
}

TEST_F(ParsedGoodsLinesTest, TheTitleCutTakesTheWindowsTagsAsTheyStand)
{
    // Blanks inside the tags are dropped, the full-width one included. The number is empty when a
    // tag is missing from the title, the head tag itself is empty, the search is off or the text
    // between the tags is 未知.
    const struct
    {
        const char *head;
        const char *tail;
        bool search;
        const char *title;
        const char *number;
    } cases[] = {
        {"[", "]", true, "夏装[ A1 ]", "A1"},
        {"[", "]", true, "夏装[　A1　]", "A1"},
        {"[", "]", true, "夏装[A1", ""},
        {"[", "]", false, "夏装[A1]", ""},
        {"", "]", true, "A1]", ""},
        // No tag stands for an end of the title.
        {"首", "尾", true, "A1", ""},
        {"首", "尾", true, "首A1尾", "A1"},
        {"[", "]", true, "[未知]", ""},
    };
    for (const auto &c : cases) {
        const GoodsNoTags copy{c.head, c.tail, c.search, false};
        EXPECT_EQ(CutGoodsNoFromTitle(QString::fromUtf8(c.title), TitleCutPolicy::WindowCopy, copy),
                  QString::fromUtf8(c.number))
            << c.title;
    }
}

} // namespace parsedgoodslinestest
