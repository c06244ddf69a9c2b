/*
 * Pins down the text helpers that turn an order page into values: rewriting a page into the older
 * markup, cleaning a cell, cutting text between markers, reading numbers, splitting addresses and
 * decoding references. Several tests are tables that pair an input with the exact text expected
 * and print the input when a row fails. The helpers are called directly, with no window or
 * database, so the tests share no state and can run in any order. The text 未知 is what several
 * helpers return for a piece that was not found.
 */
#include "companion/ParsedPage.h"
#include "core/TextHelpers.h"

#include <gtest/gtest.h>

namespace parsedpagetest {

// A line break before a tag loses its indent and becomes one "\r\n", and an existing "\r\n" is not
// doubled; between the script tags the "\n" stays. Tag names go to capitals, colspan becomes
// colSpan without its quotes, and references such as &nbsp; pass through undecoded.
TEST(OldFormPageTest, WritesTheOldBrowsersFormWithTheCompanionsSpellings)
{
    struct Case
    {
        QString page;
        QString oldForm;
    };
    const Case cases[] = {
        {"<table>\n  <tr><td colspan=\"3\">a&nbsp;b&amp;c</td></tr>\r\n</table>",
         "<TABLE>\r\n<TR><TD colSpan=3>a&nbsp;b&amp;c</TD></TR>\r\n</TABLE>"},
        {"<th>买家留言：</th>\r\n<td>快</td>", "<TH>买家留言：</TH>\r\n<TD>快</TD>"},
        // Blanks without a line break, and text, stay as they are.
        {"<b> </b>\n x <i>", "<B> </B>\n x <I>"},
        {"<script>\n</script>", "<SCRIPT>\n</SCRIPT>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OldFormPage(c.page), c.oldForm) << c.page.toStdString();
}

TEST(CleanCellTextTest, RemovesTheMarkupOfBothGenerationsInOrder)
{
    struct Case
    {
        QString cell;
        QString clean;
    };
    const Case cases[] = {
        {"<SPAN class=priceText>12.50</SPAN>", "12.50"},
        {"未知", "未知"},
        {"　 甲乙 　", "甲乙"},
        {"<td class=\"fontSize14\">a=b</td>", "ab"},
        {"<TD class=fontSize14>a=b</TD>", "ab"},
        {"td classfontSize14 7", "7"},
        // Tags go whole: a reader sees 5, not b5b.
        {"<b>5</b>", "5"},
        {"<A href=\"http://shop/x\">店</A>", "店"},
        {"快递</LI>", "快递"},
        {"100020</LI></UL>", "100020"},
        {"It's \"so\" \\ fine/", "Its so  fine"},
        // References stay for the reader's pass; a "<" that opens no tag is removed.
        {"a &amp; b &lt;c&gt;", "a &amp; b &lt;c&gt;"},
        {"尺码<S<M", "尺码SM"},
        // A character outside GBK stays.
        {"<SPAN>好😀</SPAN>", "好😀"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CleanCellText(c.cell), c.clean) << c.cell.toStdString();
}

// The first argument counts start markers from zero and the last is the end marker. If either
// marker is missing the answer is 未知, while a piece holding just the unit is empty. In "x>12 件<y"
// the cut gives "12 件"; the last character goes, then the blank before it, leaving "12".
TEST(ExtractBetweenMarkersDropTailTest, DropsTheUnitCharacter)
{
    struct Case
    {
        QString text;
        QString result;
    };
    const Case cases[] = {
        {"x>3件<y", "3"},
        {"x>12 件<y", "12"},
        {"x>件<y", ""},
        {"x>ab<y", ""},
        {"x>3件", "未知"},
        {"3件<", "未知"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ExtractBetweenMarkersDropTail(0, c.text, ">", 0, "<"), c.result)
            << c.text.toStdString();
    }
    // The second start marker, and a piece over the limit.
    EXPECT_EQ(ExtractBetweenMarkersDropTail(1, ">1个<>2个<", ">", 0, "<"), "2");
    EXPECT_EQ(ExtractBetweenMarkersDropTail(0, ">" + QString(100003, u'9') + "<", ">", 0, "<"),
              "未知");
    // An empty piece makes the quantity 1.
    EXPECT_EQ(PageQuantity(ExtractBetweenMarkersDropTail(0, ">件<", ">", 0, "<")), 1);
}

// An unreadable amount falls back to 0 but an unreadable quantity to 1. A number with a unit
// behind it is unreadable as a whole, so "3件" gives 1, not 3.
TEST(PageNumbersTest, ConvertOrFallBack)
{
    EXPECT_EQ(PageAmount("12.50"), 12.5);
    EXPECT_EQ(PageAmount(" -3.5 "), -3.5);
    EXPECT_EQ(PageAmount("未知"), 0);
    EXPECT_EQ(PageQuantity("3"), 3);
    EXPECT_EQ(PageQuantity("3件"), 1);
    EXPECT_EQ(PageQuantity("2.5"), 1);
    // The text form drops trailing zeros and rounds at four decimals, so 12.50 reads 12.5 and
    // 12.345678 reads 12.3457. Text that is no number becomes "0".
    const std::pair<const char *, const char *> amounts[] = {
        {"10", "10"},
        {"12.50", "12.5"},
        {" 10.00 ", "10"},
        {"未知", "0"},
        {"-3.5", "-3.5"},
        {"1e3", "1000"},
        // Every digit the page wrote, where a double keeps fifteen.
        {"249822260190.8144", "249822260190.8144"},
        {"922337203685476.7", "922337203685476.7"},
        {"12.345678", "12.3457"},
    };
    for (const auto &[page, box] : amounts)
        EXPECT_EQ(PageAmountText(QString::fromUtf8(page)), QString::fromUtf8(box)) << page;

    // The factor is 1 minus the discount over the undiscounted amount: 1 - 5 / (2 * 50) = 0.95,
    // and a discount of the full 100 gives 0. With a last argument of 0 there is nothing to divide
    // by, so the factor is 1.
    EXPECT_DOUBLE_EQ(DiscountFactor(5, 2, 50), 0.95);
    EXPECT_DOUBLE_EQ(DiscountFactor(100, 2, 50), 0);
    EXPECT_DOUBLE_EQ(DiscountFactor(5, 2, 0), 1);
}

// A part counts only when a separator follows it: in "浙江省 杭州市" a blank closes the province but the
// city runs to the end, so the city is 未知. A missing province is empty instead of 未知.
TEST(AddressSplitTest, SplitsByBlanks)
{
    struct Case
    {
        QString address;
        QString province, city, area;
    };
    const Case cases[] = {
        {"浙江省 杭州市 西湖区 文三路1号", "浙江省", "杭州市", "西湖区"},
        {"文三路1号", "", "未知", "未知"},
        {"浙江省 杭州市", "浙江省", "未知", "未知"},
        {"未知", "", "未知", "未知"},
        // Municipalities: the area is what follows the city, not the province.
        {"上海市 上海市 浦东新区 世纪大道1号", "上海市", "上海市", "浦东新区"},
        {"北京市 北京市 朝阳区 建国路1号", "北京市", "北京市", "朝阳区"},
        {"吉林省 吉林市 船营区 路1号", "吉林省", "吉林市", "船营区"},
    };
    for (const Case &c : cases) {
        const AddressParts parts = SplitAddressByBlanks(c.address);
        EXPECT_EQ(parts.province, c.province) << c.address.toStdString();
        EXPECT_EQ(parts.city, c.city) << c.address.toStdString();
        EXPECT_EQ(parts.area, c.area) << c.address.toStdString();
    }
    // The same split with the separator passed in, here the full-width comma. What comes after the
    // area, the street and the postcode, goes into none of the three parts.
    const AddressParts commas = SplitAddressAt("北京市，北京市，朝阳区，建国路1号，100020", "，");
    EXPECT_EQ(commas.province, "北京市");
    EXPECT_EQ(commas.city, "北京市");
    EXPECT_EQ(commas.area, "朝阳区");
}

// Tags are removed before references are decoded. Decoding first would turn &lt;i&gt; into a tag
// and strip it from the name, which must keep <i> as text. Unlike CleanCellText, this pass keeps
// quotes and apostrophes.
TEST(ReaderValuesTest, EveryTextAsTheReaderSeesIt)
{
    ParsedPage page;
    page.orderNo = "PP001</LI>";
    page.name = "O'Brien\"&lt;i&gt;";
    page.message = " 周末送货</LI>\r\n";
    page.memo = "&amp;lt;";
    page.address = "a&nbsp;b";
    // The spec mixes a hexadecimal and a decimal reference: x4E00 is 一 and 20108 is 二.
    page.lines = {{"G1<BR>", "连衣裙 &amp; 腰带", "红&#x4E00;&#20108;", "1", 1, 1}};
    page.notices = {"注意套餐信息：甲&amp;乙"};
    const ParsedPage read = ValuesAsTheReaderSees(page);
    EXPECT_EQ(read.orderNo, "PP001");
    EXPECT_EQ(read.name, "O'Brien\"<i>");
    EXPECT_EQ(read.message, "周末送货");
    // Decoded once: the page wrote the text "&lt;".
    EXPECT_EQ(read.memo, "&lt;");
    EXPECT_EQ(read.address, "a b");
    // payNo was not set above and must stay unset rather than turn into an empty text.
    EXPECT_FALSE(read.payNo);
    EXPECT_EQ(read.lines.first().goodsNO, "G1");
    EXPECT_EQ(read.lines.first().tradeName, "连衣裙 & 腰带");
    EXPECT_EQ(read.lines.first().spec, "红一二");
    EXPECT_EQ(read.notices, QStringList{"注意套餐信息：甲&乙"});
}

// A notice needs text after the colon, so an empty package name gives none. PiecesAfterEach gives
// one entry per start marker: "a3" at the end, with no "<" behind it, still yields 未知, and the
// list keeps its length. Without a start marker the list is empty.
TEST(PageLinesTest, PhonesNoticesAndPieces)
{
    EXPECT_EQ(JoinPhones("138", "0571"), "138 0571");
    EXPECT_EQ(JoinPhones("138", ""), "138");
    EXPECT_EQ(JoinPhones("", "0571"), "0571");

    EXPECT_EQ(PackageNoticeOf("<TD>套餐：情侣装</TD>"), "注意套餐信息：情侣装");
    EXPECT_EQ(PackageNoticeOf("<TD>套餐：</TD>"), "");
    EXPECT_EQ(PackageNoticeOf("<TD>无</TD>"), "");

    EXPECT_EQ(PiecesAfterEach("a1<a2<a3", "a", "<"), (QStringList{"1", "2", "未知"}));
    EXPECT_EQ(PiecesAfterEach("xyz", "a", "<"), QStringList());
    // Many starts and no end: one answer each, read in one pass.
    const QString page = QString("class=order-item ").repeated(200000);
    const QStringList pieces = PiecesAfterEach(page, "class=order-item", "<TR");
    // Stops the test on a wrong size, because first() may not be called on an empty list.
    ASSERT_EQ(pieces.size(), 200000);
    EXPECT_EQ(pieces.first(), "未知");
}

} // namespace parsedpagetest
