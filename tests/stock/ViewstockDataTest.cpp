/*
 * Checks the stock query functions without a window. A test fills the goods table through the row
 * builders, calls the functions and compares what comes back: conditions, refusals, suggestions,
 * row colours and totals. Conditions are run against zt_Goods and judged by the goods numbers they
 * find, so the SQL may be worded differently as long as it selects the same rows.
 */
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "stock/ViewstockData.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace {

class ViewstockDataTest : public ::testing::Test
{
protected:
    // The goods a query lists, by goods number; the message of a refused one; "-" when the
    // query does nothing.
    static QString outcomeOf(int mode, const QString &text)
    {
        const StockQuery query = BuildStockQuery(mode, text);
        if (query.outcome == StockQuery::Outcome::Nothing)
            return QStringLiteral("-");
        if (query.outcome != StockQuery::Outcome::List)
            return StockQueryMessage(query.outcome);
        return rows::keysFound("zt_Goods", "GoodsNO", query.condition, "GoodsNO").join(u' ');
    }

    // GoogleTest builds a new fixture for each test, so this is set up before the test body runs.
    // The unfiltered count of 3 in the last test holds only if no goods are left from another
    // test.
    TestProgramFolder folder;
};

TEST_F(ViewstockDataTest, QueryModesFindTheirGoodsOrRefuse)
{
    // Near misses stand side by side: "50%" must find A1 and not "50 wool", and "a_b" must find A5
    // and not "axb", so % and _ in the search text count as plain characters.
    rows::goods("A1").name("50% wool").orderCount(2).stock(3).add();
    rows::goods("A2").name("50 wool").orderCount(12).add();
    rows::goods("A3").name("wool red scarf").stock(3.5).add();
    rows::goods("A4").name("scarf of wool").add();
    rows::goods("A5").name("O'Neil cap").spec("a_b").set("Stocks_warning", 7).add();
    rows::goods("A6").name("cap").spec("axb").place("货架-01").set("Provider", "义乌").add();
    rows::goods("A7").name("其它").remark("红色 加厚").set("Description", "纯棉").add();
    rows::goods("A8").name("其它").status("缺货").add();

    // Numbers match whole values: "2" finds the order count 2 but not 12, and "3.5" is refused
    // although A3 has that stock. Words must appear in the order typed: "wool scarf" finds "wool
    // red scarf" but not "scarf of wool".
    const struct
    {
        int mode;
        QString text;
        QString outcome;
    } cases[] = {
        {StockByWarning, "abc", "请输入数字！"},
        {StockByWarning, "7", "A5"},
        {StockByOrderCount, "2", "A1"},
        {StockByOrderCount, " 12 ", "A2"},
        {StockByStock, "3.5", "请输入数字！"},
        {StockByStock, "3", "A1"},
        {StockByName, "50%", "A1"},
        {StockByName, "wool scarf", "A3"},
        {StockByName, "O'Neil", "A5"},
        {StockBySpec, "a_b", "A5"},
        {StockByNumber, "a", "A1 A2 A3 A4 A5 A6 A7 A8"},
        {StockByProvider, "义乌", "A6"},
        {StockByDescription, "棉", "A7"},
        {StockByPlace, "架-0", "A6"},
        {StockByStatus, "缺", "A8"},
        {StockByRemark, "红色 加厚", "A7"},
        {StockFuzzy, "wool scarf", "A3"},
        {StockFuzzy, "货架", "A6"},
        {StockFuzzy, "加厚", "A7"},
        {StockFuzzy, "A8", "A8"},
        {StockFuzzy, "  ", "请输入查询内容后再查询！"},
        {StockShowAll, "wool", "-"},
        {StockBelowWarning, "wool", "-"},
        {StockShowAll, "", "请输入查询内容后再查询！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((StockQueryModes().at(c.mode) + " " + c.text).toStdString());
        EXPECT_EQ(outcomeOf(c.mode, c.text), c.outcome);
    }
}

TEST_F(ViewstockDataTest, ModesListOrOfferSuggestions)
{
    // Only stock strictly below the warning level counts: B1 has 1 < 5, while B2 with 5 = 5 stays
    // out. B3 has no stock value, which counts as 0 < 1.
    rows::goods("B1").stock(1).set("Stocks_warning", 5).add();
    rows::goods("B2").stock(5).set("Stocks_warning", 5).add();
    rows::goods("B3").set("Stock", QVariant()).set("Stocks_warning", 1).add();
    // The blank supplier name must not turn up among the suggestions.
    Db::exec(MainConnStr, "insert into zt_Provider (Name) values ('甲'), (''), ('乙')");
    Db::exec(MainConnStr, "insert into zt_place (Place) values ('A-1'), ('B-2')");

    // An empty condition means every goods; no listing at all, as in the loop further down, means
    // the mode waits for a search text.
    for (const int mode : {StockShowAll, StockByRemark, StockFuzzy}) {
        const auto listing = StockModeListing(mode);
        ASSERT_TRUE(listing);
        EXPECT_TRUE(listing->isEmpty());
    }
    const auto below = StockModeListing(StockBelowWarning);
    ASSERT_TRUE(below);
    EXPECT_EQ(rows::keysFound("zt_Goods", "GoodsNO", *below, "GoodsNO"),
              (QStringList{"B1", "B3"}));
    for (const int mode : {StockByName, StockByStock, StockByProvider, StockByStatus})
        EXPECT_FALSE(StockModeListing(mode));

    EXPECT_EQ(StockModeSuggestions(StockByProvider), (QStringList{"甲", "乙"}));
    EXPECT_EQ(StockModeSuggestions(StockByPlace), (QStringList{"B-2", "A-1"}));
    EXPECT_EQ(StockModeSuggestions(StockByStatus).size(), 9);
    EXPECT_EQ(StockModeSuggestions(StockByStatus).last(), "已下架");
    EXPECT_TRUE(StockModeSuggestions(StockByName).isEmpty());
}

// A flag of "1" wins over the rest, a shortage comes next, and the state 缺货 colours a row only
// when neither applies. Below the order count alone gives blue, below the warning level too gives
// yellow. With stock "-1" and the rest empty, -1 < 0 holds for both, hence yellow.
TEST_F(ViewstockDataTest, RowColoursInTheirOrder)
{
    const QColor silver(192, 192, 192), blue(213, 237, 251), yellow(253, 253, 219),
        teal(0, 128, 128), white(Qt::white);
    const struct
    {
        StockRowValues values; // Stock, OrderCount, Stocks_warning, Status, flag
        LayoutRowColours colours;
    } cases[] = {
        {{"5", "1", "2", "正常", "0"}, {}},
        {{"5", "1", "2", "缺货", "0"}, {QColor(), silver}},
        {{"1", "2", "0", "缺货", "0"}, {QColor(), blue}},
        {{"1", "2", "3", "正常", "0"}, {QColor(), yellow}},
        {{"1.2", "1.8", "0", "", "0"}, {QColor(), blue}},
        {{"", "1", "", "", "0"}, {QColor(), blue}},
        {{"", "", "", "", "0"}, {}},
        {{"-1", "", "", "", "0"}, {QColor(), yellow}},
        {{"1", "2", "3", "缺货", "1"}, {white, teal}},
        {{"9", "0", "0", "正常", "1"}, {white, teal}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.values.Stock + "/" + c.values.OrderCount + "/" + c.values.Stocks_warning +
                      "/" + c.values.Status + "/" + c.values.flag)
                         .toStdString());
        EXPECT_EQ(StockRowColours(c.values), c.colours);
    }
}

TEST_F(ViewstockDataTest, CountAndTotalsCountEmptyValuesAsZero)
{
    // Only C1 adds value, 3 × 2.5 = 7.5, since C2 lacks a cost and C3 a stock. The quantity is 3 +
    // 4 + 0 = 7.
    rows::goods("C1").stock(3).averageCost(2.5).add();
    rows::goods("C2").stock(4).set("Price_aver", QVariant()).add();
    rows::goods("C3").set("Stock", QVariant()).averageCost(9).add();
    const struct
    {
        BoundSql condition;
        int count;
        double value;
        double quantity;
    } cases[] = {
        {{}, 3, 7.5, 7},
        {{"GoodsNO = ?", {"X"}}, 0, 0, 0},
        {{"GoodsNO = ? OR GoodsNO = ?", {"C1", "C3"}}, 2, 7.5, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.condition.sql.toStdString());
        const StockFigures figures = ReadStockFigures(c.condition);
        EXPECT_EQ(figures.count, c.count);
        EXPECT_DOUBLE_EQ(figures.totals.value.value(), c.value);
        EXPECT_DOUBLE_EQ(figures.totals.quantity, c.quantity);
    }

    // A missing stock gives the text "0", not an empty one.
    EXPECT_EQ(StockRowValue(3.0, 2.5).text(), "7.5");
    EXPECT_EQ(StockRowValue(QVariant(), 2.5).text(), "0");
}

} // namespace
