/*
 * Covers the steps that turn a downloaded line into staged goods: cutting a tagged number out of a
 * title, finding goods or bundles by name, barcode or number, and taking the spec from the SKU
 * text. MatchOrderLine joins these, and its tests show which source wins under which setting. The
 * fixture adds the catalogue before each test. The global settings steer nearly every step, so the
 * order in which a test changes them is part of what it checks.
 */
#include "core/AppGlobals.h"
#include "intake/MatchingCatalogue.h"
#include "intake/staging/GoodsMatching.h"
#include "intake/staging/SkuText.h"
#include "operations/GoodsTitleCut.h"
#include "platform/db/Database.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace goodsmatching_test {

using matching_catalogue::setTitleTags;

class GoodsMatchingTest : public ::testing::Test
{
protected:
    void SetUp() override { matching_catalogue::add(); }

    TestProgramFolder folder;
};

TEST_F(GoodsMatchingTest, TitleCutReadsTheTagsAndLeavesThemAsTheyAre)
{
    // The number lies between head and tail, and blanks around it are trimmed, full-width ones
    // too. 首 and 尾 stand for the start and the end of the title, so 首 with "/" cuts XY9 from
    // "XY9/裙子". With 尾 the cut still stops before a "]", which turns "A-7]包邮" into A-7. A missing
    // mark, an empty tag, an unreadable number or a search that is off gives an empty result.
    const struct
    {
        bool search;
        const char *head;
        const char *tail;
        const char *title;
        const char *goodsNo;
    } cases[] = {
        {true, "首", "/", "XY9/裙子", "XY9"},
        {true, "首", "/", "ABC123/连衣裙", "ABC123"},
        {true, "首", "/", " XY9 　/裙子", "XY9"},
        {true, "首", "/", "XY9裙子", ""},
        {true, "首", "尾", " 　XY9 新款　 ", "XY9 新款"},
        {true, "【", "】", "新款【X100】包邮", "X100"},
        {true, "【", "】", "新款X100】包邮", ""},
        {true, "【", "】", "新款【X100包邮", ""},
        {true, "【", "】", "新款【未知】包邮", ""},
        {true, "货号", "尾", "新款货号 A-7 ", "A-7"},
        {true, "货号", "尾", "新款货号 A-7]包邮", "A-7"},
        {true, "[", "", "[A1]", ""},
        {true, "", "]", "[A1]", ""},
        {false, "首", "/", "XY9/裙子", ""},
    };
    for (const auto &c : cases) {
        setTitleTags(c.search, c.head, c.tail);
        const QString title = QString::fromUtf8(c.title);
        EXPECT_EQ(CutGoodsNoFromTitle(title, TitleCutPolicy::PlatformTitles),
                  QString::fromUtf8(c.goodsNo))
            << c.title;
        // The cut works on copies: a second call finds the same and the tags are untouched.
        EXPECT_EQ(CutGoodsNoFromTitle(title, TitleCutPolicy::PlatformTitles),
                  QString::fromUtf8(c.goodsNo))
            << c.title;
        EXPECT_EQ(BaseSettings.GoodsNOTagHead, QString::fromUtf8(c.head));
        EXPECT_EQ(BaseSettings.GoodsNOTagTail, QString::fromUtf8(c.tail));
    }
}

TEST_F(GoodsMatchingTest, TitlesFindTheOneGoodsElseTheOneBundle)
{
    // Names are compared without blanks, so "情侣 套装" finds K1. Bundles are tried only if no goods
    // answer: two goods named 韩版连衣裙 end the search with nothing. The quote in O'Neil must reach
    // the query as plain text.
    const struct
    {
        const char *title;
        const char *goodsNo;
    } cases[] = {
        {"连衣裙XY", "XY9"},
        {"连衣 裙 XY", "XY9"},
        // Two goods answer: no number, even though one bundle has that name.
        {"韩版 连衣裙", ""},
        {"情侣套装", "K1"},
        {"情侣 套装", "K1"},
        {"O'Neil 外套", ""},
        {"没有这件", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindGoodsNoByTradeName(c.title), QString::fromUtf8(c.goodsNo)) << c.title;

    // A second bundle with the same name makes K1 ambiguous, and an ambiguous name gives no
    // number.
    rows::bundle("K2").set("Trade_name3", "情侣套装").add();
    EXPECT_EQ(FindGoodsNoByTradeName("情侣套装"), "");

    // A number tagged in the title is taken before any name.
    setTitleTags(true, "【", "】");
    EXPECT_EQ(FindGoodsNoByTradeName("【XY9】情侣套装"), "XY9");
    EXPECT_EQ(FindGoodsNoByTradeName("情侣套装"), "");
}

TEST_F(GoodsMatchingTest, NameSpecAndUnitOfANumber)
{
    // A bundle such as K1 has a name but no unit. DUP stands on two rows and is treated like an
    // unknown number: the name falls back to the given title and the unit is empty.
    const struct
    {
        const char *goodsNo;
        const char *name;
        const char *unit;
    } cases[] = {
        {"XY9", "连衣裙XY", "件"}, {"K1", "情侣套装", ""},   {"DUP", "标题", ""},
        {"NOPE", "标题", ""},      {"", "标题", ""},         {"未知", "标题", ""},
        {"O'Neil", "标题", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GoodsOrKitName(c.goodsNo, "标题"), QString::fromUtf8(c.name)) << c.goodsNo;
        EXPECT_EQ(LookupGoodsUnit(c.goodsNo), QString::fromUtf8(c.unit)) << c.goodsNo;
    }
    BaseSettings.bTradeNameAsGoodsName = true;
    EXPECT_EQ(GoodsOrKitName("XY9", "标题"), "标题");
    EXPECT_EQ(GoodsOrKitName("K1", "标题"), "标题");
}

TEST_F(GoodsMatchingTest, PoliciesDecideBetweenRowsOfABarcodeOrNumber)
{
    // 777 belongs to two goods: FirstRow answers B1 with 白, OnlyRow answers nothing. With a single
    // row, as for 690001, both policies agree.
    const struct
    {
        CatalogueHit hit;
        const char *barcode;
        const char *goodsNo;
        const char *spec;
    } barcodes[] = {
        {CatalogueHit::FirstRow, "777", "B1", "白"},   {CatalogueHit::OnlyRow, "777", "", ""},
        {CatalogueHit::FirstRow, "690001", "XY9", "红/M"},
        {CatalogueHit::OnlyRow, "690001", "XY9", "红/M"},
        {CatalogueHit::OnlyRow, "O'Neil", "Q1", "Q规格"}, {CatalogueHit::FirstRow, "000", "", ""},
    };
    for (const auto &c : barcodes) {
        const BarcodeGoods found = FindGoodsByBarcode(c.barcode, c.hit);
        EXPECT_EQ(found.goodsNO, QString::fromUtf8(c.goodsNo)) << c.barcode;
        EXPECT_EQ(found.spec, QString::fromUtf8(c.spec)) << c.barcode;
    }

    EXPECT_EQ(LookupGoodsSpec("DUP", "", CatalogueHit::FirstRow), "甲");
    EXPECT_EQ(LookupGoodsSpec("DUP", "", CatalogueHit::OnlyRow), "");
    EXPECT_EQ(LookupGoodsSpec("XY9", "", CatalogueHit::OnlyRow), "红/M");
    EXPECT_EQ(LookupGoodsSpec("", "", CatalogueHit::FirstRow), "");
    EXPECT_EQ(LookupGoodsSpec("NOPE", "", CatalogueHit::FirstRow), "");
}

TEST_F(GoodsMatchingTest, AGivenSpecIsReturnedWithoutAQuery)
{
    // Without the goods table any query would fail.
    Db::exec(MainConnStr, "DROP TABLE zt_Goods");
    for (CatalogueHit hit : {CatalogueHit::FirstRow, CatalogueHit::OnlyRow}) {
        EXPECT_EQ(LookupGoodsSpec("XY9", "蓝/L", hit), "蓝/L");
        EXPECT_EQ(LookupGoodsSpec("", "蓝/L", hit), "蓝/L");
    }
    // With an empty spec the look-up has to query and fails on the dropped table, which proves
    // that the calls above did not touch it.
    EXPECT_THROW(LookupGoodsSpec("XY9", "", CatalogueHit::FirstRow), Db::SqlError);
}

// The line reads variant code, item code, SKU text, title; the result has goods number, spec,
// goods name, trade name, unit.
struct LineCase
{
    const char *what;
    DownloadedGoodsLine line;
    MatchedGoods staged;
};

void expectStaged(const LineCase &c)
{
    // The spec reader is passed in as a function, so the SKU text goes through SpecFromSkuText and
    // its result depends on bAutoSpecDel.
    matching_catalogue::expectMatched(MatchOrderLine(c.line, SpecFromSkuText), c.staged, c.what);
}

TEST_F(GoodsMatchingTest, DownloadedLinesTakeTheCodeThenTheBarcodeThenTheTitle)
{
    // Without this setting the whole property text would be the spec: "颜色:蓝" instead of 蓝.
    BaseSettings.bAutoSpecDel = true;
    const LineCase cases[] = {
        {"variant code first",
         {"XY9", "B1", "颜色:蓝", "韩版 连衣裙"},
         {"XY9", "蓝", "连衣裙XY", "韩版连衣裙", "件"}},
        {"item code without a variant code",
         {"", "XY9", "", "新款 裙"},
         {"XY9", "红/M", "连衣裙XY", "新款裙", "件"}},
        {"a code not in the catalogue is staged unchanged",
         {"NOPE-1", "", "尺码:均码", "外套 新款"},
         {"NOPE-1", "均码", "外套 新款", "外套新款", ""}},
        {"no code: the title decides",
         {"", "", "", "情侣 套装"},
         {"K1", "", "情侣套装", "情侣套装", ""}},
        {"an unreadable code: the title decides",
         {"未知", "", "", "连衣裙XY"},
         {"XY9", "红/M", "连衣裙XY", "连衣裙XY", "件"}},
        {"a title of two goods gives nothing",
         {"", "", "颜色:红", "韩版连衣裙"},
         {"", "红", "韩版连衣裙", "韩版连衣裙", ""}},
        {"without code or title",
         {"", "", "", ""},
         {"", "", "", "", ""}},
        {"a code is not a barcode unless the settings say so",
         {"690001", "", "", "标题"},
         {"690001", "", "标题", "标题", ""}},
    };
    for (const LineCase &c : cases)
        expectStaged(c);
}

TEST_F(GoodsMatchingTest, DownloadedLinesUnderTheCodeSettings)
{
    // A barcode hit now overrides the SKU text: 690001 with "颜色:蓝" gives 红/M. XY9 is no barcode,
    // so it is kept and used as a goods number, and its spec comes from the catalogue.
    BaseSettings.TaobaoCode2GoodsSpec = true;
    const LineCase barcodes[] = {
        {"a barcode gives number and spec",
         {"690001", "", "颜色:蓝", "标题"},
         {"XY9", "红/M", "连衣裙XY", "标题", "件"}},
        {"a shared barcode gives the first row",
         {"777", "", "", "标题"},
         {"B1", "白", "B1名", "标题", "件"}},
        {"a quote in the seller code",
         {"O'Neil", "", "", "标题"},
         {"Q1", "Q规格", "Q1名", "标题", "件"}},
        {"a code that is no barcode stays",
         {"XY9", "", "", "标题"},
         {"XY9", "红/M", "连衣裙XY", "标题", "件"}},
    };
    for (const LineCase &c : barcodes)
        expectStaged(c);

    // Codes ignored: only the title can give a number, first by its tag...
    BaseSettings.bSkipTaobaoCode = true;
    setTitleTags(true, "首", "/");
    expectStaged({"codes ignored, tag in the title",
                  {"690001", "B1", "", "XY9/裙子"},
                  {"XY9", "红/M", "连衣裙XY", "XY9/裙子", "件"}});
    expectStaged({"codes ignored, no tag",
                  {"690001", "B1", "", "裙子"},
                  {"", "", "裙子", "裙子", ""}});
    // ...and without the tag search by the catalogue names.
    setTitleTags(false, "首", "/");
    expectStaged({"codes ignored, names decide",
                  {"690001", "B1", "", "连衣裙 XY"},
                  {"XY9", "红/M", "连衣裙XY", "连衣裙XY", "件"}});
}

TEST_F(GoodsMatchingTest, DownloadedLineGoodsNameUnderTheTitleSetting)
{
    // The number still comes from the code. Only the goods name changes to the title, with its
    // blank, while the trade name is written without it.
    BaseSettings.bTradeNameAsGoodsName = true;
    expectStaged({"title as goods name",
                  {"XY9", "", "", "韩版 裙"},
                  {"XY9", "红/M", "韩版 裙", "韩版裙", "件"}});
}

TEST(SkuText, PropertyTextsGiveTheirValues)
{
    // The first name goes with its colon, then the second with its semicolon and colon:
    // "a:1;b:2;c:3" gives "12;c:3", with the third name left in. A repeat of the second name goes
    // too, so "a:1;b:2;b:3" gives "123". A part without a colon stays as it is.
    const struct
    {
        QString text;
        QString values;
    } cases[] = {
        {"", ""},
        {"尺码:均码", "均码"},
        {" 尺码: 均码 ", "均码"},
        {"颜色:红", "红"},
        {"  均码 ", "均码"},
        {"颜色分类:红色;尺码:XL", "红色XL"},
        {"a:1;b:2;c:3", "12;c:3"},
        {"a:1;b:2;b:3", "123"},
        {"a:1:2;b", "1:2;b"},
        {"a:1;2", "1;2"},
        // 100 bytes after the colon are kept, never half a character.
        {"颜色:" + QString(51, u'红'), QString(50, u'红')},
        {"k:a" + QString(50, u'红'), "a" + QString(49, u'红')},
    };
    // In the long cases 红 counts as two bytes: 51 of them are cut to 50, which is 100 bytes. An
    // "a" in front leaves room for 49, at 99 bytes, since one more would make 101.
    for (const auto &c : cases)
        EXPECT_EQ(ExtractSkuValues(c.text), c.values) << c.text.toStdString();
}

TEST(SkuText, ValuesOnlyWhenTheSettingAsks)
{
    TestProgramFolder folder;
    // With the setting off the text comes back untouched, outer blanks included. These two calls
    // must stay ahead of the line that turns it on.
    EXPECT_EQ(SpecFromSkuText(" 颜色:红;尺码:XL "), " 颜色:红;尺码:XL ");
    EXPECT_EQ(SpecFromSkuText(""), "");
    BaseSettings.bAutoSpecDel = true;
    EXPECT_EQ(SpecFromSkuText(" 颜色:红;尺码:XL "), "红XL");
    EXPECT_EQ(SpecFromSkuText("均码"), "均码");
    EXPECT_EQ(SpecFromSkuText(""), "");
}

} // namespace goodsmatching_test
