/*
 * Stores goods through row builders, then checks what the goods list's data functions make of
 * them: search and class conditions, suggestions, row colours, details, memos, marks and the
 * remembered tab. Conditions are judged by the goods they find in zt_Goods, not by their SQL
 * wording. Each test adds its rows first, because the expected lists and counts depend on exactly
 * those rows and their order.
 */
#include "core/AppGlobals.h"
#include "goods/GoodsListData.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

class GoodsListDataTest : public ::testing::Test
{
protected:
    // Runs the condition against zt_Goods and gives the numbers of the goods found. Callers
    // compare the result with ordered lists, so a change of order fails a test just as a missing
    // goods does.
    static QStringList found(const BoundSql &condition)
    {
        return rows::keysFound("zt_Goods", "GoodsNO", condition);
    }

    // GoogleTest builds a new fixture for every test, so the folder stands before a test body adds
    // its first row.
    TestProgramFolder folder;
};

TEST_F(GoodsListDataTest, SearchModesFindTheirColumnsWithBoundText)
{
    // The values carry characters that mean something in SQL: an apostrophe in G2's name, a
    // percent sign in G3's and an underscore in G_4's number. Each stands in one goods only, so a
    // search for it must find exactly that one.
    rows::goods("G1").name("Tee恤").spec("XL").place("A-01").status("缺货").add();
    rows::goods("G2").name("a'b 帽").set("Provider", "甲厂").add();
    rows::goods("G3").name("100%棉").set("pyCode", "MZ").set("ProviderGoodsNO", "P-9").add();
    rows::goods("G_4").name("abc").barcode("6901").description("纯棉 ABC").add();
    struct Case
    {
        int mode;
        QString text;
        QStringList numbers;
    };
    // As a LIKE wildcard "%" would find all four goods and "_" likewise, so the single hits show
    // that both are matched literally. "tee" and "ABC" show that case is ignored. The last case
    // gives a mode outside the known ones and still expects a search that finds G2.
    const Case cases[] = {
        {GoodsShowAll, "whatever", {"G1", "G2", "G3", "G_4"}},
        {GoodsByName, "tee", {"G1"}},
        {GoodsByName, "ABC", {"G_4"}},
        {GoodsByName, "a'b", {"G2"}},
        {GoodsByName, "%", {"G3"}},
        {GoodsByNumber, "_", {"G_4"}},
        {GoodsBySpec, "xl", {"G1"}},
        {GoodsByPlace, "A-0", {"G1"}},
        {GoodsByStatus, "缺货", {"G1"}},
        {GoodsByProvider, "甲", {"G2"}},
        {GoodsFuzzy, "mz", {"G3"}},
        {GoodsFuzzy, "P-9", {"G3"}},
        {GoodsFuzzy, "6901", {"G_4"}},
        {GoodsFuzzy, "abc", {"G_4"}},
        {GoodsFuzzy, "G", {"G1", "G2", "G3", "G_4"}},
        {-1, "a'b", {"G2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.mode).arg(c.text).toStdString());
        const BoundSql condition = GoodsSearchCondition(c.mode, c.text);
        // "G" is exempt because the SQL itself contains that letter in the column name GoodsNO.
        EXPECT_FALSE(condition.sql.contains(c.text) && c.text != "G") << "text is bound";
        EXPECT_EQ(found(condition), c.numbers);
    }
}

TEST_F(GoodsListDataTest, SuggestionsOfEachMode)
{
    rows::goods("G1").name("上衣").spec("XL").add();
    rows::goods("G2").name("").spec("XL").add();
    rows::goods("G3").name("裤子").spec("L").add();
    // With G1 to G3 this makes 58 goods, more than the 50 that a suggestion list reads.
    for (int i = 0; i < 55; ++i)
        rows::goods(QString("N%1").arg(i)).add();
    Db::insertRow(MainConnStr, "zt_place", {{"Place", "A-01"}});
    Db::insertRow(MainConnStr, "zt_Provider", {{"Name", "甲厂"}});
    Db::insertRow(MainConnStr, "zt_Provider", {{"Name", "乙厂"}});

    EXPECT_EQ(GoodsSearchSuggestions(GoodsShowAll), QStringList{});
    EXPECT_EQ(GoodsSearchSuggestions(GoodsFuzzy), QStringList{});
    const QStringList names = GoodsSearchSuggestions(GoodsByName);
    // The limit counts goods read, not suggestions given: 50 are read, G2's empty name is dropped
    // and 49 remain. Dropping empty names before the limit would give 50.
    EXPECT_EQ(names.size(), 49) << "50 read, the empty name left out";
    EXPECT_EQ(names.first(), "上衣");
    EXPECT_EQ(GoodsSearchSuggestions(GoodsByNumber).size(), 50);
    // XL is stored twice but suggested once, and it stays ahead of L because it was stored first;
    // sorted text would put L first.
    EXPECT_EQ(GoodsSearchSuggestions(GoodsBySpec), (QStringList{"XL", "L"}));
    EXPECT_EQ(GoodsSearchSuggestions(GoodsByPlace), QStringList{"A-01"});
    EXPECT_EQ(GoodsSearchSuggestions(GoodsByStatus),
              (QStringList{"正常", "缺货", "停产", "特价", "新品", "促销", "赠品"}));
    EXPECT_EQ(GoodsSearchSuggestions(GoodsByProvider), (QStringList{"甲厂", "乙厂"}));
}

// The class filter takes the class and its subclasses, not a sibling whose name merely begins
// the same way; unclassified goods have an empty class or none.
TEST_F(GoodsListDataTest, ClassFiltersTakeTheClassAndItsSubclassesOnly)
{
    // S3 shares the beginning of S1's class without the ">>" after it, so a plain prefix match
    // would wrongly take it in.
    rows::goods("S1").className("鞋>>运动").add();
    rows::goods("S2").className("鞋>>运动>>跑鞋").add();
    rows::goods("S3").className("鞋>>运动袜").add();
    rows::goods("S4").className("鞋").add();
    rows::goods("S5").className("100%>>a_b").add();
    rows::goods("S6").className("100x>>aXb").add();
    rows::goods("U1").className("").add();
    rows::goods("U2").without("Class").add();
    EXPECT_EQ(found(GoodsClassFilter("鞋>>运动")), (QStringList{"S1", "S2"}));
    EXPECT_EQ(found(GoodsClassFilter("鞋")), (QStringList{"S1", "S2", "S3", "S4"}));
    // With the percent sign as a wildcard, "100%" would also take S6's "100x>>aXb"; only a literal
    // match leaves S5 alone.
    EXPECT_EQ(found(GoodsClassFilter("100%")), QStringList{"S5"});
    EXPECT_EQ(found(UnclassifiedGoodsFilter()), (QStringList{"U1", "U2"}));
}

TEST_F(GoodsListDataTest, RowColoursByRuleOrder)
{
    const QColor teal(0, 128, 128), green(0, 128, 0), red(255, 0, 0), blue(0, 0, 255),
        maroon(128, 0, 0);
    struct Case
    {
        GoodsRowFlags flags;
        QColor text;
    };
    // Read as a ladder: a first value of "1" gives teal, the second turns it green and the third
    // red. A status of 缺货 beats the mark (blue, not teal) and 停产 beats even the third value
    // (maroon, not red). An invalid QColor means that no rule applies.
    const Case cases[] = {
        {{"0", "0", "0", "正常"}, QColor()}, {{"1", "0", "0", ""}, teal},
        {{"1", "0", "0", "缺货"}, blue},     {{"1", "1", "0", ""}, green},
        {{"1", "1", "1", ""}, red},          {{"1", "0", "0", "停产"}, maroon},
        {{"0", "0", "1", "停产"}, maroon},
    };
    for (const Case &c : cases) {
        const LayoutRowColours colours = GoodsRowColours(c.flags);
        EXPECT_EQ(colours.text, c.text)
            << c.flags.flag.toStdString() << c.flags.Status.toStdString();
        // The rules colour the text only, which leaves the background free for other uses such as
        // ticked rows.
        EXPECT_FALSE(colours.background.isValid());
    }
}

TEST_F(GoodsListDataTest, DetailMemosAndMarks)
{
    // Captions of the custom fields come from zt_MyField. Renaming 自定价1 must change caption 9, and
    // without its row 自定价3 keeps only the leading space at caption 11.
    Db::exec(MainConnStr, "UPDATE zt_MyField SET DefineFieldName = '代理价' "
                          "WHERE DefineField = '自定价1'");
    Db::exec(MainConnStr, "DELETE FROM zt_MyField WHERE DefineField = '自定价3'");
    const qint64 recId = rows::goods("G1")
                             .className("服装")
                             .name("上衣")
                             .retailPrice(12.5)
                             .set("price1", 9)
                             .remark("备")
                             .description("述")
                             .set("Trade_name3", "交三")
                             .add();
    const QStringList captions = GoodsDetailCaptions();
    // An assertion that stops the test, since at() with an index past the end would abort the
    // whole run.
    ASSERT_EQ(captions.size(), GoodsDetailRows);
    EXPECT_EQ(captions.at(0), " 类别");
    EXPECT_EQ(captions.at(9), " 代理价");
    EXPECT_EQ(captions.at(11), " ");
    EXPECT_EQ(captions.at(27), " 交易名3");

    const auto detail = ReadGoodsDetail("G1");
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->size(), GoodsDetailRows);
    // Values share their index with the captions: row 9 is captioned " 代理价" and holds price1, so
    // both lists must change together when a row is added or moved.
    EXPECT_EQ(detail->at(0), "服装");
    EXPECT_EQ(detail->at(2), "上衣");
    EXPECT_EQ(detail->at(5), "12.5");
    EXPECT_EQ(detail->at(9), "9");
    EXPECT_EQ(detail->at(24), "备");
    EXPECT_EQ(detail->at(27), "交三");
    EXPECT_FALSE(ReadGoodsDetail("none"));

    const auto memos = ReadGoodsMemos(recId);
    ASSERT_TRUE(memos);
    EXPECT_EQ(memos->Remark, "备");
    EXPECT_EQ(memos->Description, "述");
    // Only one goods was added here, so the next RecID belongs to none.
    EXPECT_FALSE(ReadGoodsMemos(recId + 1));

    // The mark is optional. An empty one does not equal false, so this line also proves that the
    // goods was found, unlike the lookup of an unknown RecID below.
    EXPECT_EQ(ReadGoodsMark(recId), false);
    SetGoodsMark(recId, true);
    EXPECT_EQ(ReadGoodsMark(recId), true);
    EXPECT_EQ(rows::goodsValue("G1", "flag").toInt(), 1);
    SetGoodsMark(recId, false);
    EXPECT_EQ(ReadGoodsMark(recId), false);
    EXPECT_FALSE(ReadGoodsMark(recId + 1).has_value());

    EXPECT_TRUE(GoodsTextFields().contains("GoodsNO"));
    EXPECT_FALSE(GoodsTextFields().contains("Stock"));
    // -1 stands for no tab saved yet, which keeps it apart from tab 0.
    EXPECT_EQ(LoadGoodsListTab(), -1);
    SaveGoodsListTab(2);
    EXPECT_EQ(LoadGoodsListTab(), 2);
}

} // namespace
