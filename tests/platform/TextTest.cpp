#include "platform/text/TextUtil.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(GbkTextTest, CountsCutsAndPadsInGbkBytes)
{
    EXPECT_EQ(Text::gbkLength("T恤"), 3);
    EXPECT_EQ(Text::gbkLeft("T恤", 2), "T");
    EXPECT_EQ(Text::gbkLeft("T恤", 3), "T恤");
    EXPECT_EQ(Text::gbkLeft("中文abc", 3), "中");
    EXPECT_EQ(Text::gbkMid("ab中文cd", 2, 4), "中文");
    EXPECT_EQ(Text::gbkMid("ab中文cd", 3, 4), "文c"); // a half character at the start is dropped
    EXPECT_EQ(Text::gbkIndexOf("ab中文cd", "文"), 4);
    EXPECT_EQ(Text::gbkIndexOf("ab中文cd", "x"), -1);
    EXPECT_EQ(Text::gbkPadRight("件", 4), "件  ");
    EXPECT_EQ(Text::gbkPadLeft("12", 4), "  12");
    EXPECT_EQ(Text::gbkPadRight("超长的文字", 4), "超长的文字");
    EXPECT_EQ(Text::fromGbk(Text::toGbk("订单登记")), "订单登记");
    EXPECT_EQ(Text::toGbk("恤").size(), 2);
}

// A character GBK cannot hold (an emoji in a buyer's name) counts one byte, and the characters
// measured after it keep their own widths.
TEST(GbkTextTest, ACharacterOutsideGbkLeavesTheOthersTheirWidths)
{
    const QString parcel = QString::fromUtf8("\xF0\x9F\x93\xA6");
    EXPECT_EQ(Text::gbkCharBytes(parcel.toUcs4().first()), QByteArray());
    EXPECT_EQ(Text::gbkLength(parcel + "鼹鼠"), 5);
    EXPECT_EQ(Text::gbkLength("鼹"), 2);
    EXPECT_EQ(Text::gbkCharBytes(U'鼷').size(), 2);
}

TEST(TrimTest, StripsOnlyUpToTheBlank)
{
    EXPECT_EQ(Text::trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(Text::trim(QString::fromUtf8("\u3000a\u3000")), QString::fromUtf8("\u3000a\u3000"));
    EXPECT_EQ(Text::trimLeft("  x "), "x ");
    EXPECT_EQ(Text::trimRight("  x "), "  x");
}

TEST(GeneralNumberTest, FifteenSignificantDigitsWithoutNoise)
{
    const struct
    {
        double in;
        const char *out;
    } cases[] = {{35.5, "35.5"}, {100, "100"}, {0.0001, "0.0001"}, {-2.5, "-2.5"},
                 {0.1 + 0.2, "0.3"}, {0, "0"}, {123456789.123, "123456789.123"}};
    for (const auto &c : cases)
        EXPECT_EQ(Text::generalNumber(c.in), c.out) << c.in;
    // Amounts in cents are written without the general conversion; they read as it gives them.
    const auto general = [](double value) {
        QString text = QString::number(value, 'g', 15);
        if (text.contains(u'e') && std::fabs(value) >= 1e-5 && std::fabs(value) < 1e15) {
            text = QString::number(value, 'f', 15);
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
        return text;
    };
    const double amounts[] = {0.01,     -0.01,    0.05,      -0.5,          0.1 + 0.2,
                              12.35,    -12.3,    99999.99,  1234567890.12, 999999999999.99,
                              1e11 + 0.07, 0.015, 1.005,     2.675,         -1234.5};
    for (const double amount : amounts)
        EXPECT_EQ(Text::generalNumber(amount), general(amount)) << amount;
    for (qint64 cents = -200000; cents <= 200000; cents += 7) {
        for (const double amount : {double(cents) / 100, double(cents) / 100 * 1000003.0}) {
            if (amount != 0)
                ASSERT_EQ(Text::generalNumber(amount), general(amount)) << amount;
        }
    }
    // From 10^15 on, fifteen digits no longer hold the whole part: the whole number is written
    // in the fewest digits that read back as it, never with an exponent.
    const struct
    {
        double in;
        const char *out;
    } large[] = {{1e15, "1000000000000000"},
                 {1.5e16, "15000000000000000"},
                 {18446744073709540.0, "18446744073709540"},
                 {-1e19, "-10000000000000000000"},
                 {1234567890123456.75, "1234567890123456.8"},
                 {9.2233720368371005e18, "9223372036837101000"},
                 {999999999.0 * 999999999.0, "999999998000000000"},
                 {1.2345678901234567e16, "12345678901234568"},
                 {-1.5e20, "-150000000000000000000"}};
    for (const auto &c : large) {
        EXPECT_EQ(Text::generalNumber(c.in), c.out) << c.in;
        EXPECT_EQ(Text::generalNumber(c.in).toDouble(), c.in) << c.in;
    }
    // An amount to the ten-thousandth with more than fifteen digits is shown whole; the noise of
    // a calculation beyond the ten-thousandth is left out as before.
    for (const char *amount : {"123456789012.3456", "12345678901234.56", "-99999999999999.98",
                               "92233720368547.58", "98765432109.8765"})
        EXPECT_EQ(Text::generalNumber(QString::fromLatin1(amount).toDouble()), amount);
    EXPECT_EQ(Text::generalNumber(1e11 / 3), "33333333333.3333");
    // Below 10^-4 its fifteen significant digits in plain decimals.
    EXPECT_EQ(Text::generalNumber(1e-11), "0.00000000001");
    EXPECT_EQ(Text::generalNumber(-1.25e-7), "-0.000000125");
    EXPECT_EQ(Text::generalNumber(1.0 / 3e6), "0.000000333333333333333");
    double v = 0;
    EXPECT_TRUE(Text::parseNumber(" 12.5 ", &v));
    EXPECT_EQ(v, 12.5);
    EXPECT_FALSE(Text::parseNumber("12a", &v));
}

TEST(GbkCompareTest, LettersFoldToCapitalsEverythingElseByGbkBytes)
{
    const struct
    {
        const char *a;
        const char *b;
        int sign;
    } cases[] = {
        {"abc", "ABC", 0}, {"abc", "abd", -1}, {"ax", "_x", -1}, // "A" before "_"
        {"ab", "abc", -1}, {"", "", 0},        {"啊", "吧", -1}, // GBK: pinyin order
        {"Z", "啊", -1},   {"×", "√", -1},
    };
    for (const auto &c : cases) {
        const int compared =
            Text::gbkCompareUpperFolded(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        EXPECT_EQ(compared > 0 ? 1 : (compared < 0 ? -1 : 0), c.sign) << c.a << " " << c.b;
    }
}

TEST(AsciiDigitsTest, OnlyTheDigitsZeroToNine)
{
    const struct
    {
        QString text;
        bool digits;
    } cases[] = {{"0", true},        {"1001", true},   {"", false},         {"10 01", false},
                 {"-1", false},      {"1.5", false},   {"１００１", false}, {"٣", false},
                 {"../1001", false}, {"1001\n", false}};
    for (const auto &c : cases)
        EXPECT_EQ(Text::isAsciiDigits(c.text), c.digits) << c.text.toStdString();
}
