#include "platform/text/TextUtil.h"
#include "support/HostileAmounts.h"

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
    for (const char *amount : {"123456789012.3456", "98765432109.8765"})
        EXPECT_EQ(Text::generalNumber(QString::fromLatin1(amount).toDouble()), amount);
    // A double no typed amount is stored as (the money rule refuses these cents) shows the
    // ten-thousandths it holds, as a figure read from it does.
    const struct
    {
        const char *nearest;
        const char *held;
    } unkept[] = {{"12345678901234.56", "12345678901234.5605"},
                  {"-99999999999999.98", "-99999999999999.9844"},
                  {"92233720368547.58", "92233720368547.5781"}};
    for (const auto &c : unkept)
        EXPECT_EQ(Text::generalNumber(QString::fromLatin1(c.nearest).toDouble()), c.held);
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

// A stored amount shows the ten-thousandths the money rule reads back from it, whatever other
// decimals share its double; a figure worked out beyond them keeps its fifteen digits.
TEST(GeneralNumberTest, StoredAmountsShowTheTenThousandthsTheyHold)
{
    for (const hostile::ShownAmount &amount : hostile::shownAmounts()) {
        const QString text = QString::fromLatin1(amount.text);
        EXPECT_EQ(Text::generalNumber(amount.value), text);
        const QString negated = text.startsWith(u'-') ? text.mid(1) : u'-' + text;
        EXPECT_EQ(Text::generalNumber(-amount.value), negated);
    }
}

TEST(GeneralNumberTest, AmountTextIsTheFourPlacesWithoutTrailingZeros)
{
    const struct
    {
        double in;
        const char *out;
    } cases[] = {{12.5, "12.5"},
                 {-3, "-3"},
                 {0, "0"},
                 {-0.00001, "0"},
                 {100, "100"},
                 {0.0001, "0.0001"},
                 {1038311268169.9301, "1038311268169.9301"},
                 {-563218430956.6563, "-563218430956.6563"},
                 {1e20, "100000000000000000000"}};
    for (const auto &c : cases)
        EXPECT_EQ(Text::amountText(c.in), c.out) << c.out;
}

// Sums and roundings worked out on the digits are exact at every size.
TEST(DecimalTextTest, SumsAndRoundsOnTheDigits)
{
    const struct
    {
        QStringList numbers;
        const char *sum;
    } sums[] = {
        {{}, "0"},
        {{"0.1", "0.2"}, "0.3"},
        {{"26101477941195.9336", "16294078359552.5078"}, "42395556300748.4414"},
        {{"922337203685477", "922337203685477", "0.0001"}, "1844674407370954.0001"},
        {{"-563218430956.6563", "563218430956.6563"}, "0"},
        {{"1038311268169.9301", "-2000000000000"}, "-961688731830.0699"},
        {{"-0.5", "0.25"}, "-0.25"},
        {{"0.333333333333333", "0.333333333333333", "0.333333333333333"}, "0.999999999999999"},
        {{"12", "no number", "", "-"}, "12"},
        {{"99.99", "0.01", "9900"}, "10000"},
    };
    for (const auto &c : sums)
        EXPECT_EQ(Text::decimalSum(c.numbers), c.sum) << c.numbers.join(u' ').toStdString();
    QStringList many(1001, QStringLiteral("99999999999.99"));
    EXPECT_EQ(Text::decimalSum(many), "100099999999989.99");

    const struct
    {
        const char *number;
        int places;
        const char *fixed;
    } rounded[] = {
        {"2.675", 2, "2.68"},
        {"-2.675", 2, "-2.68"},
        {"2.674999", 2, "2.67"},
        {"-0.004", 2, "0.00"},
        {"7", 2, "7.00"},
        {"9.995", 2, "10.00"},
        {"1038311268169.9301", 2, "1038311268169.93"},
        {"922337203685476.75", 1, "922337203685476.8"},
        {"42395556300748.4414", 0, "42395556300748"},
        {"0.5", 0, "1"},
        {"超出范围", 2, "超出范围"},
    };
    for (const auto &c : rounded)
        EXPECT_EQ(Text::fixedDecimals(QString::fromUtf8(c.number), c.places), c.fixed) << c.number;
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
