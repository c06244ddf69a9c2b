/*
 * Holds three text helpers to tables of input and expected result: pinyin initials, the plain
 * unsigned number rule and mobile number extraction. Each row is independent, and a failure prints
 * the row's text or reason. Most inputs are written as characters, and gbk() builds those that
 * depend on exact bytes.
 */
#include "core/CompanionText.h"
#include "core/DataHelpers.h"
#include "core/TextHelpers.h"
#include "platform/text/TextUtil.h"

#include <gtest/gtest.h>

namespace companiontexttest {

// The text whose GBK bytes are `bytes`.
QString gbk(const char *bytes)
{
    return Text::fromGbk(QByteArray(bytes));
}

TEST(CompanionTextTest, PinyinInitialsWalkTheGbkBytes)
{
    const struct
    {
        // Expected values follow the byte walk. B0C4 is the last code that gives A and B0C5 the
        // first that gives B, hence "AAB". Ｄ is A3 C4, so the walk ends on C4, which opens a
        // character but has no partner.
        QString text;
        QString expected;
        const char *why;
    } cases[] = {
        {"", "", "empty"},
        {"张三", "ZS", "level-1 characters"},
        {"Nike运动鞋abc123", "NikeYDXabc123", "Latin letters and digits stay in place and case"},
        {"亍", "", "a level-2 character adds nothing"},
        {"王亍五", "WW", "between level-1 characters too"},
        {gbk("\xB0\xA1\xB0\xC4\xB0\xC5"), "AAB", "both bounds of a run belong to it"},
        {gbk("\xD7\xF9"), "Z", "the last level-1 code"},
        {"１2", "１", "a full-width digit takes the next byte as its partner"},
        {"张三Ｄ", "", "a last byte that opens a character empties the code"},
        {"x" + gbk("\xB0\x41"), "x?", "a partner outside the range is dropped, its lone byte shown"},
        {"（注）", "（Z）", "full-width brackets are copied"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(companion::GetPinyinInitials(c.text), c.expected) << c.why;
    // Kelvo's own code for the same text differs: a level-2 character gives its letter.
    EXPECT_EQ(GetPinyinInitials("亍"), "C");
}

// Unlike the default rule tested in DataHelpersTest, this one accepts empty text and long numbers
// but no minus sign.
TEST(CompanionTextTest, NumericTextIsAPlainUnsignedDecimal)
{
    const struct
    {
        const char *text;
        bool numeric;
    } cases[] = {
        {"12.50", true}, {"0", true},     {"", true},      {"007", true},
        {"12345678901234.5", true},        {".5", false},   {"1.2.3", false},
        {"-3", false},   {"1 2", false},  {"12元", false}, {"+1", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsNumericText(QString::fromUtf8(c.text), NumericTextRule::PlainUnsigned),
                  c.numeric)
            << c.text;
}

TEST(CompanionTextTest, TheCompanionsMobileNumbersFollowTheMainRule)
{
    // Its own rule took 11 bytes from the first "13", the year's included.
    const struct
    {
        const char *text;
        // An empty string means no number was found, as for the ten digits of the last row.
        const char *number;
    } cases[] = {
        {"2013年3月 13912345678", "13912345678"},
        {"电话18612345678", "18612345678"},
        {"15912345678 13", "15912345678"},
        {"1391234567", ""},
    };
    for (const auto &c : cases) {
        QString rest;
        EXPECT_EQ(ExtractMobileNumber(QString::fromUtf8(c.text), rest), c.number) << c.text;
    }
}

} // namespace companiontexttest
