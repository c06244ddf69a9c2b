#include "platform/text/TextUtil.h"

#include <gtest/gtest.h>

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
