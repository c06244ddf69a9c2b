/*
 * Checks how a captured line's number, spec and title become the goods number, spec, names and
 * unit to stage, for lines read from a page and from an order report. The fixture fills the
 * matching catalogue before each test, and tables of cases go through expectStaged, which labels a
 * failure with the case's text. The settings are global, so a value set midway holds for the rest
 * of that test and the order of the blocks matters.
 */
#include "core/AppGlobals.h"
#include "intake/MatchingCatalogue.h"
#include "intake/staging/SkuText.h"
#include "intake/staging/CapturedGoodsMatching.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace capturedmatching_test {

class CapturedGoodsMatchingTest : public ::testing::Test
{
protected:
    void SetUp() override { matching_catalogue::add(); }

    TestProgramFolder folder;
};

// The line reads number, spec, title; the result reads goods number, spec, goods name, trade name,
// unit. The trade name is the title without its inner blanks: "连衣裙 XY" becomes "连衣裙XY".
struct CapturedCase
{
    const char *what;
    CapturedLineSource source;
    CapturedGoodsLine line;
    MatchedGoods staged;
};

void expectStaged(const CapturedCase &c)
{
    matching_catalogue::expectMatched(MatchCapturedLine(c.line, c.source), c.staged, c.what);
}

constexpr auto Page = CapturedLineSource::Page;
constexpr auto Report = CapturedLineSource::OrderReport;

TEST_F(CapturedGoodsMatchingTest, LinesTakeTheSourceNumberElseTheTitle)
{
    const CapturedCase cases[] = {
        {"the title names one goods",
         Page,
         {"", "", "连衣裙 XY"},
         {"XY9", "红/M", "连衣裙XY", "连衣裙XY", "件"}},
        {"a spec the line brought is kept",
         Page,
         {"", "蓝/L", "连衣裙XY"},
         {"XY9", "蓝/L", "连衣裙XY", "连衣裙XY", "件"}},
        {"a title of two goods",
         Page,
         {"", "蓝/L", "韩版 连衣裙"},
         {"", "蓝/L", "韩版 连衣裙", "韩版连衣裙", ""}},
        {"the one bundle of that name",
         Page,
         {"未知", "", "情侣套装"},
         {"K1", "", "情侣套装", "情侣套装", ""}},
        {"a number not in the catalogue stays",
         Page,
         {"NOPE-1", "", "外套"},
         {"NOPE-1", "", "外套", "外套", ""}},
        {"a number on two rows",
         Page,
         {"DUP", "", "标题"},
         {"DUP", "", "标题", "标题", ""}},
        {"an unreadable title is not looked up",
         Page,
         {"", "", "未知"},
         {"", "", "未知", "未知", ""}},
        {"a report's seller code",
         Report,
         {"XY9", "", "标题"},
         {"XY9", "红/M", "连衣裙XY", "标题", "件"}},
    };
    for (const CapturedCase &c : cases)
        expectStaged(c);

    // From here the title is also the goods name and keeps its blank there, while the trade name
    // still loses it. Number, spec and unit come from the catalogue as before.
    BaseSettings.bTradeNameAsGoodsName = true;
    expectStaged({"the title as goods name",
                  Page,
                  {"", "", "连衣 裙XY"},
                  {"XY9", "红/M", "连衣 裙XY", "连衣裙XY", "件"}});
    expectStaged({"the title as goods name, a code given",
                  Page,
                  {"XY9", "", "新 裙"},
                  {"XY9", "红/M", "新 裙", "新裙", "件"}});
}

TEST_F(CapturedGoodsMatchingTest, TheReportSellerCodeUnderTheCodeSettings)
{
    // With this on, a report's code is tried as a barcode, and a single hit replaces the spec the
    // line brought: 690001 with 蓝 gives XY9 with 红/M.
    BaseSettings.TaobaoCode2GoodsSpec = true;
    const CapturedCase cases[] = {
        {"a unique barcode",
         Report,
         {"690001", "蓝", "标题"},
         {"XY9", "红/M", "连衣裙XY", "标题", "件"}},
        {"a barcode of two goods leaves number and spec",
         Report,
         {"777", "原规格", "标题"},
         {"777", "原规格", "标题", "标题", ""}},
        {"a quote in the seller code",
         Report,
         {"O'Neil", "", "标题"},
         {"Q1", "Q规格", "Q1名", "标题", "件"}},
        {"page numbers are no barcodes",
         Page,
         {"690001", "", "标题"},
         {"690001", "", "标题", "标题", ""}},
    };
    for (const CapturedCase &c : cases)
        expectStaged(c);

    // The barcode setting is still on, yet the report's 690001 is dropped and the title decides.
    // The page's B1 is still used.
    BaseSettings.bSkipTaobaoCode = true;
    expectStaged({"the report's code ignored",
                  Report,
                  {"690001", "", "连衣裙XY"},
                  {"XY9", "红/M", "连衣裙XY", "连衣裙XY", "件"}});
    expectStaged({"a page keeps its number",
                  Page,
                  {"B1", "", "连衣裙XY"},
                  {"B1", "白", "B1名", "连衣裙XY", "件"}});
}

TEST_F(CapturedGoodsMatchingTest, TheTwoPathsDifferOnlyWhereSeveralRowsAnswer)
{
    BaseSettings.TaobaoCode2GoodsSpec = true;
    // Barcode 777 belongs to two goods. The download path takes the first row, B1 with 白; the
    // captured path takes neither and keeps 777 as the number, with no spec.
    const MatchedGoods downloaded = MatchOrderLine({"777", "", "", "标题"}, SpecFromSkuText);
    EXPECT_EQ(downloaded.GoodsNO, "B1");
    EXPECT_EQ(downloaded.Spec, "白");
    const MatchedGoods captured = MatchCapturedLine({"777", "", "标题"}, Report);
    EXPECT_EQ(captured.GoodsNO, "777");
    EXPECT_EQ(captured.Spec, "");

    EXPECT_EQ(MatchOrderLine({"DUP", "", "", "标题"}, SpecFromSkuText).Spec, "甲");
    EXPECT_EQ(MatchCapturedLine({"DUP", "", "标题"}, Page).Spec, "");
}

} // namespace capturedmatching_test
