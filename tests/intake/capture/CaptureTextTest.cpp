/*
 * Runs the helpers that clean captured page text over tables of input and expected output. The
 * helpers turn property texts into values, strip the configured words, cut markup from cells and
 * count pieces of a page. The spec cases depend on the global BaseSettings, so that test sets the
 * words and the flag itself before each call.
 */
#include "core/AppGlobals.h"
#include "intake/capture/CaptureText.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace capturetext_test {

struct TextCase
{
    QString text;
    QString result;
};

TEST(CaptureText, PropertyTextsKeepTheValuesOfTheirFirstTwoPairs)
{
    // A second value runs to the end of the text, so a third pair keeps its name: "颜色:红 尺码:XL
    // 款式:A" gives "红XL款式:A". A result is cut at 50 characters, as the 51 repeated ones show.
    const TextCase cases[] = {
        {"", ""},
        {"  均码 ", "均码"},
        {"尺码:均码", "均码"},
        {" 颜色: 红 ", "红"},
        {"颜色:红 尺码:XL", "红XL"},
        {"颜色:红 尺码:XL 款式:A", "红XL款式:A"},
        {"颜色:红:深 尺码", "红:深 尺码"},
        {"颜色:红 深", "红 深"},
        {"颜色：红;尺码：XL", "红XL"},
        {"颜色：红;尺码：XL;款式：A", "红XL款式：A"},
        {"颜色：红;深", "红;深"},
        // The full-width branch keeps its blanks.
        {"颜色： 红 ;尺码：XL", " 红 XL"},
        // The ASCII colon is looked for first.
        {"颜色：红 尺码:XL", "XL"},
        {"颜色:" + QString(51, u'红'), QString(50, u'红')},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(ExtractPropValues(c.text), c.result) << c.text.toStdString();
}

TEST(CaptureText, SpecTextsLoseTheConfiguredWordsAndBlanks)
{
    TestProgramFolder folder;
    // The words sit at both ends of the array, so a loop that stops early fails. Without auto
    // deletion "颜色分类:红 尺码:XL" loses 颜色, 分类, 码 and the blank, which leaves ":红尺:XL".
    BaseSettings.sSpecDel[0] = QStringLiteral("颜色");
    BaseSettings.sSpecDel[1] = QStringLiteral("分类");
    BaseSettings.sSpecDel[15] = QStringLiteral("码");
    const struct
    {
        bool autoSpecDel;
        QString text;
        QString spec;
    } cases[] = {
        {false, "", ""},
        {false, "颜色红 颜色蓝", "红蓝"},
        {false, "颜色分类:红 尺码:XL", ":红尺:XL"},
        {false, " 均 ", "均"},
        {true, "颜色分类:红 尺码:XL", "红XL"},
        {true, "颜色：红色;尺码：XL", "红色XL"},
        {true, "尺码:均码", "均"},
        {true, "", ""},
    };
    for (const auto &c : cases) {
        BaseSettings.bAutoSpecDel = c.autoSpecDel;
        EXPECT_EQ(CleanSpecText(c.text), c.spec) << c.text.toStdString();
    }

    // An empty word removes nothing.
    BaseSettings.bAutoSpecDel = false;
    for (QString &word : BaseSettings.sSpecDel)
        word.clear();
    EXPECT_EQ(CleanSpecText("红 色:XL;"), "红色:XL;");
}

TEST(CaptureText, PageCellsLoseTheirMarkup)
{
    // Lower-case tags are not taken as markup: "<span" loses just its bracket and the word stays.
    const TextCase cases[] = {
        {"<SPAN class=priceText>128.50</SPAN>", "128.50"},
        {"<TD class=fontSize14> 张三　</TD>", "张三"},
        {"<A href=\"http://trade.taobao.com/detail.htm?id=12\">", "trade.taobao.comdetail.htm?id12"},
        {"O'Brien\\<b>", "OBrienb"},
        {"<span class=priceText>1</span>", "span classpriceText1span"},
        {"", ""},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(CutCellText(c.text), c.result) << c.text.toStdString();
}

TEST(CaptureText, OccurrencesAreCountedWithoutOverlap)
{
    // After a match the search goes on behind it, so "aaa" holds "aa" once. An empty piece counts
    // as 0.
    const struct
    {
        QString text;
        QString piece;
        int count;
    } cases[] = {
        {"<tr>a<tr>b<tr>", "<tr>", 3}, {"aaaa", "aa", 2}, {"aaa", "aa", 1}, {"abc", "", 0},
        {"", "a", 0},                  {"abc", "x", 0},   {"订单订单", "订单", 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CountOccurrences(c.text, c.piece), c.count) << c.text.toStdString();

    // A page of many rows is counted without running out of stack.
    EXPECT_EQ(CountOccurrences(QStringLiteral("<tr>").repeated(200000), "<tr>"), 200000);
}

} // namespace capturetext_test
