/*
 * Runs the text helpers over tables of inputs and expected results, without a database or program
 * folder. Chinese literals are decoded from UTF-8 before the call, yet several helpers count in
 * bytes, with two for a Chinese character, so the lengths and limits in those cases are not
 * character counts. Bad input is expected to give a fixed answer, such as an empty text or 未知.
 * Only the id and random number tests depend on state kept between calls.
 */
#include "core/PinyinTable.h"
#include "core/TextHelpers.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <cstring>

TEST(TextHelpersTest, PinyinInitials)
{
    // Letters, digits and signs pass through as they are: "Nike运动鞋" keeps Nike and gets YDX for
    // the rest. A '[' stands where a character has no initial, as for 丨 and 丿 in the level 2 case.
    const struct
    {
        const char *text;
        const char *expected;
    } cases[] = {
        {"淘宝网", "TBW"},
        {"Nike运动鞋", "NikeYDX"},
        {"交易", "JY"},
        {"入库单", "RKD"},
        {"会员编号", "HYBH"},
        {"啊", "A"}, // first level-1 hanzi
        {"座", "Z"}, // last level-1 hanzi
        {"ab12 -_", "ab12 -_"},
        {"Ａ（）", "Ａ（）"},                                     // full-width forms stay
        {"丂€😀", "丂€😀"},                                         // outside GB2312
        {"亍丌兀丐廿卅丕亘丞鬲孬噩丨禺丿匕", "CJWGNSPGCGNE[Y[B"}, // start of level 2
        {"鼽鼾齄", "QHZ"},                                        // end of level 2
        {"丨丿丶匚刂冂亻勹亠冫冖讠卩阝廴凵艹廾扌囗彳彡犭夂饣忄丬氵宀辶彐屮纟攵灬礻肀钅疒衤虍",
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetPinyinInitials(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected))
            << c.text;

    // 600 characters in, 600 initials out: a long name must not be cut.
    const QString longName = QString::fromUtf8("淘宝网").repeated(200);
    EXPECT_EQ(GetPinyinInitials(longName), QString("TBW").repeated(200));
}

TEST(TextHelpersTest, PinyinLevel2TableHoldsOneInitialPerCharacter)
{
    // The array is read up to its terminating zero, so a missing entry or a stray zero byte shows
    // as a wrong size.
    const QByteArray table(PinyinLevel2Initials);
    ASSERT_EQ(table.size(), PinyinLevel2Count);
    // As many as the last case of PinyinInitials lists, all of which give '['.
    EXPECT_EQ(table.count('['), 41);
    // No pinyin syllable begins with I, U or V, so one of these letters would be a slip in the
    // table.
    for (const char c : table)
        EXPECT_TRUE((c >= 'A' && c <= 'Z' && !std::strchr("IUV", c)) || c == '[') << c;
}

TEST(TextHelpersTest, ExtractMobileNumber)
{
    const struct
    {
        const char *text;
        const char *number;
        // What follows the number found, at most 100 bytes of it; empty if there is none. In the
        // third case 13a45678901 is the first stretch of eleven bytes that begins like a number;
        // the letter rules it out, and the search must still reach 15012345678, leaving "x".
        const char *rest;
    } cases[] = {
        {"手机：13812345678 15987654321", "13812345678", " 15987654321"},
        {"010-87654318", "", ""},                        // the hit is too close to the end
        {"13a4567890115012345678x", "15012345678", "x"}, // first hit is no number
        {"电话18600001111，谢谢", "18600001111", "，谢谢"},
        {"1381234567", "", ""}, // 10 bytes
        {"no number in this text", "", ""},
    };
    for (const auto &c : cases) {
        // Starts with a text of its own, so the cases that expect "" show that a failed search
        // clears it.
        QString rest = "old";
        EXPECT_EQ(ExtractMobileNumber(QString::fromUtf8(c.text), rest), c.number) << c.text;
        EXPECT_EQ(rest, QString::fromUtf8(c.rest)) << c.text;
    }

    QString rest;
    const QString tail = QString("x").repeated(150);
    EXPECT_EQ(ExtractMobileNumber("13912345678" + tail, rest), "13912345678");
    EXPECT_EQ(rest, tail.left(100));
    // A failed hit keeps only the 100 bytes behind it, so a number further on is lost.
    EXPECT_EQ(ExtractMobileNumber("13x" + QString("y").repeated(100) + "13912345678", rest), "");
}

TEST(TextHelpersTest, UniqueIdsFromOneRunNeverRepeatTheirRandomPart)
{
    // Thirteen characters without a 0 among them, then a decimal counter. The fixed length is what
    // separates the two, since the first part may end in digits as well.
    const QRegularExpression format("^[1-9a-zA-Z]{13}([0-9]+)$");
    QSet<QString> randomParts;
    quint32 previous = 0;
    for (int i = 0; i < 2000; ++i) {
        const QString id = NewUniqueId();
        const QRegularExpressionMatch match = format.match(id);
        ASSERT_TRUE(match.hasMatch()) << id.toStdString();
        const quint32 counter = match.captured(1).toUInt();
        // The first id of the loop has nothing to compare with: its counter may start anywhere,
        // depending on ids made earlier in the process.
        if (i > 0) {
            EXPECT_EQ(counter, previous + 1);
        }
        previous = counter;
        randomParts.insert(id.left(13));
    }
    // Seeded once, not from the clock's seconds: keys of one second differ in their first 13.
    EXPECT_EQ(randomParts.size(), 2000);
}

TEST(TextHelpersTest, RandomBelowStaysInRange)
{
    // The limit itself is excluded, so 1 leaves only 0. Zero and negative limits give 0 as well,
    // which callers can't tell from a drawn 0.
    EXPECT_EQ(RandomBelow(0), 0);
    EXPECT_EQ(RandomBelow(-5), 0);
    EXPECT_EQ(RandomBelow(1), 0);
    QSet<int> seen;
    for (int i = 0; i < 1000; ++i) {
        const int value = RandomBelow(7);
        ASSERT_TRUE(value >= 0 && value < 7);
        seen.insert(value);
    }
    // All of 0 to 6 must turn up. With even draws, the chance of missing one in 1000 tries is far
    // too small to make the test fail now and then.
    EXPECT_EQ(seen.size(), 7);
}

TEST(TextHelpersTest, TrimSpacesAndFullWidth)
{
    // Plain and full-width spaces go from both ends, in any mixture, while those inside stay. Tabs
    // are kept, and in "abc \t" the tab also protects the space before it.
    const struct
    {
        const char *text;
        const char *expected;
    } cases[] = {
        {"　 淘宝 店 　", "淘宝 店"}, {" 　　  ", ""}, {"abc \t", "abc \t"},
        {"\tabc", "\tabc"},           {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TrimSpacesAndFullWidth(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected))
            << c.text;

    // One pass, however many occurrences: a cut piece of a page may be full of them.
    const QString many = QString("<'=a").repeated(250'000);
    // The text is a million characters long. Moving its tail for each of the 250,000 hits would
    // take time growing with the square of the length.
    EXPECT_EQ(ReplaceAllText(ReplaceAllText(many, "'", ""), "<", ""), QString("=a").repeated(250'000));
    EXPECT_EQ(ReplaceAllText(many, "<'", " "), QString(" =a").repeated(250'000));
}

TEST(TextHelpersTest, ExtractBetweenMarkers)
{
    const struct
    {
        // Counts the marked pieces from 0: with 1 the second pair of brackets gives 34, and with 2
        // there is none left.
        int n;
        const char *text;
        const char *start;
        // Bytes dropped from the front of the piece. 中文abc has 2 + 2 + 3 = 7, so a skip of 7
        // leaves an empty text. 中文 has only 4, so a skip of 5 runs past the end marker and gives
        // 未知.
        int skip;
        const char *end;
        // Without the white space around it. 未知 means that nothing was found, while an empty text
        // means that the markers were found with nothing between them.
        const char *expected;
    } cases[] = {
        {0, "x[ 12 ]y[34]", "[", 0, "]", "12"},
        {1, "x[ 12 ]y[34]", "[", 0, "]", "34"},
        {2, "x[ 12 ]y[34]", "[", 0, "]", "未知"},
        {0, "x[ 12 y", "[", 0, "]", "未知"},
        {0, "x[]y", "[", 0, "]", ""},
        {0, "no marker", "[", 0, "]", "未知"},
        {0, "<b>\r\n 中文abc\t</b>", "<b>", 0, "</b>", "中文abc"},
        // Skip counts bytes: a Chinese character is two.
        {0, "<b>中文abc</b>", "<b>", 2, "</b>", "文abc"},
        {0, "<b>中文abc</b>", "<b>", 7, "</b>", ""},
        {0, "<b>中文</b>", "<b>", 5, "</b>", "未知"},
        // Markers match whole characters only.
        {0, "价格：\"12.5\"", "：\"", 0, "\"", "12.5"},
        {0, "{\"a\":\"1\",\"b\":\"二\"}", "\"b\":\"", 0, "\"", "二"},
        {0, "abc", "", 0, "c", "未知"},
        {0, "abc", "a", 0, "", "未知"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExtractBetweenMarkers(c.n, QString::fromUtf8(c.text), QString::fromUtf8(c.start),
                                        c.skip, QString::fromUtf8(c.end)),
                  QString::fromUtf8(c.expected))
            << c.text << " n=" << c.n << " skip=" << c.skip;

    // A piece of 100,000 characters is the longest accepted; one more gives 未知, not a shortened
    // piece.
    const QString huge = "<v>" + QString("x").repeated(100001) + "</v>";
    EXPECT_EQ(ExtractBetweenMarkers(0, huge, "<v>", 0, "</v>"), QString::fromUtf8("未知"));
    const QString largest = "<v>" + QString("x").repeated(100000) + "</v>";
    EXPECT_EQ(ExtractBetweenMarkers(0, largest, "<v>", 0, "</v>").size(), 100000);
}

TEST(TextHelpersTest, ReplaceAllText)
{
    // In "aaabbb" each removal of ab joins the next pair: aabb, then ab, then nothing. In "xaab"
    // the new b meets the a before it, and that ab is replaced too, giving xb. An occurrence lying
    // wholly inside the replacement stays, or "x" to "xx" would never end. An empty search text
    // changes nothing.
    const struct
    {
        const char *text;
        const char *search;
        const char *replacement;
        const char *expected;
    } cases[] = {
        {"{.客户姓名.}您好，{.客户姓名.}！", "{.客户姓名.}", "张三", "张三您好，张三！"},
        {"axb", "x", "xx", "axxb"},
        {"aabb", "ab", "", ""},
        {"abc", "", "z", "abc"},
        {"备注：{.备注.}", "{.备注.}", "见{.备注.}", "备注：见{.备注.}"},
        {"aaa", "a", "b", "bbb"},
        {"Hello", "h", "j", "Hello"},
        // A removal that brings an occurrence together removes it too; so does a replacement
        // that completes one.
        {"aaabbb", "ab", "", ""},
        {"aab", "ab", "a", "aa"},
        {"xaab", "ab", "b", "xb"},
        {"<SPAN>a</SPAN><SPAN>", "<SPAN>", " ", " a</SPAN> "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReplaceAllText(QString::fromUtf8(c.text), QString::fromUtf8(c.search),
                                 QString::fromUtf8(c.replacement)),
                  QString::fromUtf8(c.expected))
            << c.text;
}

TEST(TextHelpersTest, DayOfWeekOf)
{
    // Sunday is 0 and Saturday 6.
    EXPECT_EQ(DayOfWeekOf(2012, 3, 19), 1);
    EXPECT_EQ(DayOfWeekOf(2000, 1, 1), 6);
    EXPECT_EQ(DayOfWeekOf(2012, 2, 29), 3);
    // 1900 was no leap year, so this day follows 28 February directly.
    EXPECT_EQ(DayOfWeekOf(1900, 3, 1), 4);
    // Covers 1900, 2000 and 2100, of which only 2000 has a 29 February. Qt numbers Monday to
    // Sunday 1 to 7; the remainder by 7 turns its Sunday into 0.
    for (QDate date(1899, 12, 25); date < QDate(2101, 1, 8); date = date.addDays(1)) {
        ASSERT_EQ(DayOfWeekOf(date.year(), date.month(), date.day()), date.dayOfWeek() % 7)
            << date.toString(Qt::ISODate).toStdString();
    }
}

TEST(TextHelpersTest, AmountToChineseCapital)
{
    // Digits are read in groups of four: 100005000 is 1, 0000 and 5000, which gives 壹亿, nothing
    // for the middle group, and 零伍仟. Decimals beyond the second are cut, not rounded, so 1.239
    // ends in 叁分. Whatever is not a plain amount gives an empty text, including leading zeros, a
    // plus sign and thousands separators.
    const struct
    {
        const char *amount;
        const char *expected;
    } cases[] = {
        {"0", "零圆整"},
        {"0.05", "伍分"},
        {"0.5", "伍角"},
        {"12.5", "壹拾贰圆伍角"},
        {"12.05", "壹拾贰圆零伍分"},
        {"101", "壹佰零壹圆整"},
        {"1005.30", "壹仟零伍圆叁角"},
        {"100000", "壹拾万圆整"},
        {"100100", "壹拾万零壹佰圆整"},
        {"-8", "负捌圆整"},
        {"12.00", "壹拾贰圆整"},
        {"-0", "负零圆整"},
        {"1.239", "壹圆贰角叁分"},
        {"10100500", "壹仟零壹拾万零伍佰圆整"},
        // An all-zero group writes no unit.
        {"100000000", "壹亿圆整"},
        {"100005000", "壹亿零伍仟圆整"},
        {"100000005.5", "壹亿零伍圆伍角"},
        {"120000000", "壹亿贰仟万圆整"},
        {"10000000000000000", "壹亿亿圆整"},
        {"12345678901234567890",
         "壹仟贰佰叁拾肆亿亿伍仟陆佰柒拾捌万亿玖仟零壹拾贰亿叁仟肆佰伍拾陆万"
         "柒仟捌佰玖拾圆整"},
        {"", ""},
        {"05", ""},
        {"00", ""},
        {"5.", ""},
        {".5", ""},
        {"+5", ""},
        {"1,000", ""},
        {"1 000", ""},
        {"--1", ""},
        {"1-", ""},
        {"1.2.3", ""},
        {"壹", ""},
        {"123456789012345678901", ""},                      // 21 integer digits
        {"1.23456789012345678901234567890", ""},            // 31 bytes
        {"1.2345678901234567890123456789", "壹圆贰角叁分"}, // 30 bytes
    };
    for (const auto &c : cases)
        EXPECT_EQ(AmountToChineseCapital(QString::fromUtf8(c.amount)),
                  QString::fromUtf8(c.expected))
            << c.amount;
}

TEST(TextHelpersTest, CompareListTexts)
{
    const struct
    {
        const char *a;
        const char *b;
        // The '[' case shows how case is ignored: its code 91 lies between 'A' (65) and 'a' (97),
        // so it comes first only if letters are compared as small ones.
        int sign;
    } cases[] = {
        // A to Z without regard to case, ASCII before Chinese, Chinese by its GBK codes (pinyin
        // order of the common characters), other bytes by their codes.
        {"apple", "APPLE", 0}, {"Apple", "bob", -1}, {"bob's", "Bob", 1},  {"", "a", -1},
        {"Zoo", "中", -1},     {"李四", "张三", -1}, {"无名", "张三", -1}, {"[", "a", -1},
    };
    for (const auto &c : cases) {
        const int compared = CompareListTexts(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // Only the sign is compared, as the size of the result carries no promise.
        EXPECT_EQ((compared > 0) - (compared < 0), c.sign) << c.a << " " << c.b;
        // Swapping the texts must turn the sign around, or a list sorted with this comparison
        // would have no consistent order.
        const int back = CompareListTexts(QString::fromUtf8(c.b), QString::fromUtf8(c.a));
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " " << c.a;
    }
}
