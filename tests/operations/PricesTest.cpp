/*
 * Checks prices, goods descriptions, package costs, waybill layouts and finding goods by an order
 * title, by writing rows to the database and comparing what the functions return. SetUp empties
 * the caption and template tables and seeds plain goods A and bundle K; a test then adds the rows
 * it needs before its calls. The functions take no connection or settings as arguments, so the
 * rows present at the call decide the result, and a changed seed value changes expectations in
 * several tests.
 */
#include "core/AppGlobals.h"
#include "operations/Prices.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace prices_test {

class PricesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Db::exec(MainConnStr, "DELETE FROM zt_MyField");
        Db::exec(MainConnStr, "DELETE FROM zt_GoodsDesc");
        setMarks(true, "[", "]");
        // The seven prices of A differ from one another, so a lookup that reads the wrong column
        // gives a wrong number instead of passing by chance.
        rows::goods("A")
            .name("T恤")
            .set("Trade_name2", "夏季T恤")
            .retailPrice(10)
            .wholesalePrice(8)
            .memberPrice(9)
            .set("price1", 1.0)
            .set("price2", 2.0)
            .set("price3", 3.0)
            .cost(5)
            .add();
        // K exists only as a bundle and A only as plain goods, which lets a test ask for each in
        // the other's table.
        rows::bundle("K").retailPrice(30).memberPrice(27).add();
    }

    void setMarks(bool search, const QString &head, const QString &tail)
    {
        Db::exec(MainConnStr, "DELETE FROM zt_baseInfo");
        Db::insertRow(MainConnStr, "zt_baseInfo",
                      {{"bSearchGoodsNO", search ? 1 : 0},
                       {"GoodsNOTagHead", head},
                       {"GoodsNOTagTail", tail}});
    }

    TestProgramFolder folder;
};

TEST_F(PricesTest, PriceNamesMapToTheirColumns)
{
    Db::insertRow(MainConnStr, "zt_MyField",
                  {{"Type", "Goods"}, {"DefineField", "自定价2"}, {"DefineFieldName", "代理价"}});
    // Type Trade keeps this caption out of goods pricing: 团购价 must give the retail 10, and a
    // lookup that ignored Type would give 3 from price3.
    Db::insertRow(MainConnStr, "zt_MyField",
                  {{"Type", "Trade"}, {"DefineField", "自定价3"}, {"DefineFieldName", "团购价"}});
    const struct
    {
        const char *name;
        const char *field;
        double price;
    } cases[] = {
        {"批发价", "Price_wholesale", 8},
        {"会员价", "Price_member", 9},
        {"自定价1", "price1", 1},
        {"自定价2", "price2", 2},
        {"自定价3", "price3", 3},
        {"进货价", "Price_cost", 10}, // an order is never priced at the purchase price
        {"零售价", "Price_detail", 10},
        {"", "Price_detail", 10},
        {"代理价", "price2", 2},        // the user's caption of 自定价2
        {"团购价", "Price_detail", 10}, // a caption of another kind of field
        {"Price_cost FROM zt_Goods --", "Price_detail", 10},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GetPriceField(c.name), c.field) << c.name;
        // 进货价 is where the two functions part: its column is Price_cost, which holds 5 for A, yet
        // the price returned is the retail 10.
        EXPECT_DOUBLE_EQ(GetGoodsPrice(false, c.name, "A"), c.price) << c.name;
    }
}

TEST_F(PricesTest, PriceOfUnknownGoodsOrTheWrongTableIsZero)
{
    EXPECT_DOUBLE_EQ(GetGoodsPrice(true, "会员价", "K"), 27);
    // The flag picks one table and there is no second try in the other: K has a member price of 27
    // but gives 0 as plain goods.
    EXPECT_DOUBLE_EQ(GetGoodsPrice(false, "会员价", "K"), 0);
    EXPECT_DOUBLE_EQ(GetGoodsPrice(true, "会员价", "A"), 0);
    EXPECT_DOUBLE_EQ(GetGoodsPrice(false, "会员价", "nothing"), 0);
}

// A grade price never set (Null, or an empty text as an import may leave it) prices the line
// at the retail price; a price set to 0 is a price, and so is any other set value.
TEST_F(PricesTest, UnsetGradePriceFallsBackToTheRetailPrice)
{
    const struct
    {
        const char *name;
        bool bundle;
        const char *priceName;
        QVariant stored;
        double price;
    } cases[] = {
        {"member price Null", false, "会员价", QVariant(), 10},
        {"member price empty", false, "会员价", QString(""), 10},
        {"member price blank", false, "会员价", QString("  "), 10},
        {"member price 0", false, "会员价", 0.0, 0},
        {"member price set", false, "会员价", 7.5, 7.5},
        {"wholesale Null", false, "批发价", QVariant(), 10},
        {"wholesale 0", false, "批发价", 0.0, 0},
        {"custom price Null", false, "自定价1", QVariant(), 10},
        {"custom price empty", false, "自定价3", QString(""), 10},
        {"bundle member price Null", true, "会员价", QVariant(), 30},
        {"bundle member price 0", true, "会员价", 0.0, 0},
    };
    const char *columns[] = {"Price_member", "Price_wholesale", "price1", "price3"};
    for (const auto &c : cases) {
        const char *table = c.bundle ? "zt_GoodsFit" : "zt_Goods";
        const QString column = GetPriceField(c.priceName);
        // The listed columns all get 4 first, which wipes the last case's value and makes a read
        // of the wrong one visible, as no case expects 4. Price_detail is not in the list because
        // it must keep the 10 or 30 that the fallback returns.
        for (const char *other : columns)
            Db::exec(MainConnStr,
                     QString("UPDATE %1 SET %2 = 4").arg(QString(table), QString(other)));
        Db::exec(MainConnStr, QString("UPDATE %1 SET %2 = ?").arg(QString(table), column),
                 QVariantList{c.stored});
        EXPECT_DOUBLE_EQ(GetGoodsPrice(c.bundle, c.priceName, c.bundle ? "K" : "A"), c.price)
            << c.name;
    }
    // The retail price itself unset stays 0, as for goods that are not there.
    Db::exec(MainConnStr, "UPDATE zt_Goods SET Price_detail = NULL, Price_member = NULL");
    // The member price falls back to the retail price, which is Null too, and the chain ends there
    // at 0.
    EXPECT_DOUBLE_EQ(GetGoodsPrice(false, "会员价", "A"), 0);
    EXPECT_DOUBLE_EQ(GetGoodsPrice(false, "零售价", "A"), 0);
}

TEST_F(PricesTest, GoodsDescriptionFollowsTheTemplateLineByLine)
{
    EXPECT_EQ(FillGoodsDescLine("", "A", "T恤", "2", "XL", "r", "A-1"), "");
    EXPECT_EQ(FillGoodsDescLine("{.货品编号.}/{.货品名称.}/{.货品数量.}/{.货品规格.}/{.备注.}/"
                                "{.所在货位.}/{.货品名称.}",
                                "A", "T恤", "2", "XL", "r", "A-1"),
              "A/T恤/2/XL/r/A-1/T恤");

    rows::line("A", 2).name("T恤").addTo("T1");
    rows::line("B", 1.5).name("帽子").addTo("T1");
    EXPECT_EQ(BuildGoodsDescText("T1"), ""); // no template row

    Db::insertRow(MainConnStr, "zt_GoodsDesc",
                  {{"DefineModal", "{.货品名称.}×{.货品数量.}；"}, {"bOK", 1}});
    // The lines join with nothing between them; the ； belongs to the template. Whole counts print
    // as 2, not 2.0, and 1.5 keeps its fraction.
    EXPECT_EQ(BuildGoodsDescText("T1"), "T恤×2；帽子×1.5；");
    EXPECT_EQ(BuildGoodsDescText("T2"), "");
    Db::exec(MainConnStr, "UPDATE zt_GoodsDesc SET bOK = 0");
    EXPECT_EQ(BuildGoodsDescText("T1"), "");
}

TEST_F(PricesTest, PackageCostAndWaybillLayout)
{
    Db::insertRow(MainConnStr, "zt_packageList", {{"package", "纸箱"}, {"cost", 1.5}});
    Db::insertRow(MainConnStr, "zt_packageList", {{"package", "袋子"}});
    Db::insertRow(MainConnStr, "zt_SndStyle", {{"Style", "申通"}, {"Reserved", "申通快递单"}});
    EXPECT_DOUBLE_EQ(GetPackageCost("纸箱"), 1.5);
    EXPECT_DOUBLE_EQ(GetPackageCost("袋子"), 0);
    EXPECT_DOUBLE_EQ(GetPackageCost(""), 0);
    EXPECT_DOUBLE_EQ(GetPackageCost("木箱"), 0);
    EXPECT_EQ(GetWaybillTemplate("申通"), "申通快递单");
    // The apostrophe would close a quoted SQL literal; the lookup has to run as usual and find no
    // row.
    EXPECT_EQ(GetWaybillTemplate("O'Brien"), "");
}

TEST_F(PricesTest, GoodsNumberMarkedInsideTheTitle)
{
    const struct
    {
        bool search;
        const char *head;
        const char *tail;
        const char *title;
        const char *goodsNo;
    } cases[] = {
        {true, "[", "]", "Dress [ A-102 ] red", "A-102"},
        {true, "[", "]", "Dress [　A-102 　] red", "A-102"},
        {true, "[", "]", "Dress [ A-102 red", ""},
        {true, "[", "]", "Dress A-102 red", ""},
        {true, "[", "]", "Dress [] red", ""},
        {true, "[", "]", "Dress [未知] red", ""},
        {false, "[", "]", "Dress [A-102] red", ""},
        {true, "", "]", "Dress [A-102] red", ""},
        {true, "货号:", "。", "新款货号: B-7 。包邮", "B-7"},
    };
    for (const auto &c : cases) {
        // Blanks around the number are trimmed, full-width ones included, and marks may be longer
        // than one character: 货号: and 。 cut B-7 out of the last title. An empty head mark, or text
        // such as 未知 between the marks, gives no number.
        setMarks(c.search, c.head, c.tail);
        EXPECT_EQ(CutGoodsNoFromName(c.title), c.goodsNo) << c.title;
    }
    Db::exec(MainConnStr, "DELETE FROM zt_baseInfo");
    EXPECT_EQ(CutGoodsNoFromName("Dress [A-102] red"), "");
}

TEST_F(PricesTest, TitleFindsTheOneGoodsOfThatNameElseTheMarkedNumber)
{
    rows::goods("C").set("Trade_name3", "Kid's [Z-9] cap").add();
    const struct
    {
        const char *title;
        const char *goodsNo;
    } cases[] = {
        {"T恤", "A"},    {"夏季T恤", "A"}, {"Kid's [Z-9] cap", "C"}, {"unknown [Q-1]", "Q-1"},
        {"unknown", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindGoodsNoByName(c.title), c.goodsNo) << c.title;

    // Two goods answer to the same title: the marked number decides.
    rows::goods("D").name("夏季T恤").add();
    // D now shares this title with A's Trade_name2, and the title has no marks to fall back on, so
    // the answer is empty rather than either goods.
    EXPECT_EQ(FindGoodsNoByName("夏季T恤"), "");
    rows::goods("E").name("Kid's [Z-9] cap").add();
    // Z-9 comes straight from the title; no goods of that number were added here.
    EXPECT_EQ(FindGoodsNoByName("Kid's [Z-9] cap"), "Z-9");
}

} // namespace prices_test
