#include "core/MoneyText.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "support/ExactDecimals.h"

#include <QRandomGenerator>
#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace moneytexttest {

using Fault = MoneyTextFault;

// The texts a person can paste into a box of money, and what the one rule makes of each: the
// largest amount a currency column holds is taken whole, one cent (or any fraction) beyond it
// is not, although a double cannot tell the two apart.
TEST(MoneyTextTest, AmountsBeyondTheCurrencyRangeOrNotFiniteAreRefused)
{
    const struct
    {
        const char *text;
        Fault fault;
        double value;
    } cases[] = {
        {"12.5", Fault::None, 12.5},
        {" -0.01 ", Fault::None, -0.01},
        {"1e3", Fault::None, 1000},
        {"922337203685477", Fault::None, 922337203685477.0},
        {"-922337203685477", Fault::None, -922337203685477.0},
        {"922337203685477.0000", Fault::None, 922337203685477.0},
        {"9.22337203685477e14", Fault::None, 922337203685477.0},
        {"0.000922337203685477e18", Fault::None, 922337203685477.0},
        {"922337203685476.5", Fault::None, 922337203685476.5},
        {"12345678901234.5", Fault::None, 12345678901234.5},
        {"137438953472.1234", Fault::None, 137438953472.1234},
        {"99999999999999.99", Fault::TooManyDigits, 99999999999999.99},
        {"-922337203685476.99", Fault::TooManyDigits, -922337203685476.99},
        {"123456789012345.6", Fault::TooManyDigits, 123456789012345.6},
        {"12345678901234.56", Fault::TooManyDigits, 12345678901234.56},
        {"922337203685477.01", Fault::BeyondRange, 0},
        {"-922337203685477.01", Fault::BeyondRange, 0},
        {"922337203685477.00001", Fault::BeyondRange, 0},
        {"9.2233720368547701e14", Fault::BeyondRange, 0},
        {"922337203685478", Fault::BeyondRange, 0},
        {"922337203685477.5807", Fault::BeyondRange, 0},
        {"1e20", Fault::BeyondRange, 0},
        {"-1e20", Fault::BeyondRange, 0},
        {"1e300", Fault::BeyondRange, 0},
        {"1e308", Fault::BeyondRange, 0},
        {"-1e308", Fault::BeyondRange, 0},
        {"1.7976931348623157e308", Fault::BeyondRange, 0},
        {"1e309", Fault::BeyondRange, 0},
        {"-1e309", Fault::BeyondRange, 0},
        {"NaN", Fault::NotFinite, 0},
        {"nan", Fault::NotFinite, 0},
        {"inf", Fault::NotFinite, 0},
        {"-inf", Fault::NotFinite, 0},
        {"1e-400", Fault::NotANumber, 0},
        {"Infinity", Fault::NotANumber, 0},
        {"12元", Fault::NotANumber, 0},
        {"-", Fault::NotANumber, 0},
        {"", Fault::Empty, 0},
        {"  ", Fault::Empty, 0},
    };
    for (const auto &c : cases) {
        const TypedMoney typed = ReadTypedMoney(QString::fromUtf8(c.text));
        EXPECT_EQ(typed.fault, c.fault) << c.text;
        EXPECT_EQ(typed.value, c.value) << c.text;
        double parsed = -1;
        EXPECT_EQ(ParseMoneyText(QString::fromUtf8(c.text), &parsed), c.fault == Fault::None)
            << c.text;
        EXPECT_EQ(parsed, c.fault == Fault::None ? c.value : -1) << c.text;
    }
}

// The bound is the one a currency column is written with: the largest amount goes through
// ToCurrency as it stands, so a box that takes it stores exactly what was typed.
TEST(MoneyTextTest, TheLargestAmountIsStoredAsTyped)
{
    for (const char *text : {"922337203685477", "-922337203685477"}) {
        const TypedMoney typed = ReadTypedMoney(QString::fromLatin1(text));
        ASSERT_TRUE(typed.ok()) << text;
        EXPECT_EQ(Db::CheckedCurrency(typed.value), typed.value) << text;
        EXPECT_EQ(QString::number(qint64(Db::ToCurrency(typed.value))), QString::fromLatin1(text));
    }
}

TEST(MoneyTextTest, ARefusalNamesItsBox)
{
    EXPECT_EQ(MoneyBoxRefusal("其它费用"),
              "其它费用超出了可记的范围（-922337203685477到922337203685477）！");
    EXPECT_EQ(MoneyBoxRefusal("其它费用", MoneyTextFault::TooManyDigits),
              "其它费用的位数太多，无法准确记下！");
}

// The check every posting makes at its write, whoever called it.
TEST(MoneyTextTest, AWriteRefusesWhatNoCurrencyColumnHolds)
{
    EXPECT_EQ(Db::CheckedCurrency(12.34567), 12.3457);
    EXPECT_EQ(Db::CheckedCurrency(-Db::LargestCurrencyAmount), -Db::LargestCurrencyAmount);
    for (double value :
         {1e308, -1e308, 1e20, 922337203685478.0, std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(Db::CheckedCurrency(value), std::domain_error) << value;
    }
    try {
        Db::CheckedCurrency(1e308);
    } catch (const std::domain_error &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  "金额1e+308超出了可记的范围（-922337203685477到922337203685477）！");
    }
}

// Figures worked out from amounts are exact, and say whether a currency column keeps them: a
// difference of two kept amounts may have cents no stored double holds.
TEST(MoneyTextTest, FiguresAreWorkedOutExactlyAndKnowWhetherAColumnKeepsThem)
{
    const auto of = MoneyFigure::of;
    const struct
    {
        const char *name;
        MoneyFigure figure;
        const char *text;
        Fault fault;
    } cases[] = {
        {"sum", of(100) + of(5.5), "105.5", Fault::None},
        {"cents", of(0.1) + of(0.2), "0.3", Fault::None},
        {"difference", of(-0.01) - of(0.02), "-0.03", Fault::None},
        {"product", of(3).times(of(19.9)), "59.7", Fault::None},
        {"half to even up", of(1.2345).times(of(1.5)), "1.8518", Fault::None},
        {"half to even down", of(0.0001).times(of(0.5)), "0", Fault::None},
        {"largest", of(922337203685477) - of(0), "922337203685477", Fault::None},
        {"lost cents", of(922337203685477) - of(218.92), "922337203685258.08",
         Fault::TooManyDigits},
        {"lost cents below", of(-922337203685477) + of(0.01), "-922337203685476.99",
         Fault::TooManyDigits},
        {"one beyond", of(922337203685477) + of(1), "922337203685478", Fault::BeyondRange},
        {"twice the largest", of(922337203685477) + of(922337203685477), "1844674407370954",
         Fault::BeyondRange},
        {"large product", of(999999999).times(of(999999999)), "999999998000000001",
         Fault::BeyondRange},
        {"out of reach", of(1e308) + of(1), "", Fault::BeyondRange},
        {"product out of reach", of(1e19).times(of(1e19)), "", Fault::BeyondRange},
        // A product of three is rounded once: 2 × 0.3 × 249822260190.8145 rounded at each step
        // would be 149893356114.4888.
        {"product of three", of(2).times(of(0.3), of(249822260190.8145)), "149893356114.4887",
         Fault::None},
        {"three, half to even", of(0.0001).times(of(0.5), of(1)), "0", Fault::None},
        {"three, a half up to even", of(0.0003).times(of(0.5), of(1)), "0.0002", Fault::None},
        {"three, signs", of(-2).times(of(-0.3), of(-1.5)), "-0.9", Fault::None},
        {"three, a nought", of(0).times(of(1e19), of(1e19)), "0", Fault::None},
        {"three out of reach", of(1e10).times(of(1e10), of(1e10)), "", Fault::BeyondRange},
        // A share worked out at once: 30 × 80 / 100, a third of 100, and a large amount's
        // share, which a ratio rounded first would miss (…032.9464).
        {"share", of(30).timesRatio(of(80), of(100)), "24", Fault::None},
        {"third", of(100).timesRatio(of(1), of(3)), "33.3333", Fault::None},
        {"half of a ten-thousandth to even", of(0.0001).timesRatio(of(1), of(2)), "0", Fault::None},
        {"negative share", of(-30).timesRatio(of(80), of(-100)), "24", Fault::None},
        {"large share",
         of(471461026911.9546).timesRatio(of(249822260190.8144), of(4077592924750.2295)),
         "28885046032.9464", Fault::None},
        {"share of nothing", of(5).timesRatio(of(1), of(0)), "", Fault::BeyondRange},
        {"not a number", of(std::numeric_limits<double>::quiet_NaN()), "", Fault::BeyondRange},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.figure.text(), c.text) << c.name;
        EXPECT_EQ(c.figure.fault(), c.fault) << c.name;
        if (c.fault == Fault::None) {
            EXPECT_EQ(c.figure.checkedValue(), QString::fromLatin1(c.text).toDouble()) << c.name;
            EXPECT_EQ(MoneyFigure::of(c.figure.value()), c.figure) << c.name;
        } else {
            EXPECT_THROW(c.figure.checkedValue(), std::domain_error) << c.name;
        }
    }
}

// Products of two and of three figures of every size a sale has, within 64 bits and beyond,
// halves of a ten-thousandth among them, are the exact products rounded once, a half to even.
TEST(MoneyTextTest, ProductsOfEverySizeAreTheExactProductRoundedOnce)
{
    QRandomGenerator random(40961);
    const auto factor = [&random]() {
        // Up to 4 places, from a ten-thousandth to beyond the 3.4 million below which three
        // multiply within 64 bits.
        const qint64 units =
            qint64(random.generateDouble() * std::pow(10.0, 1 + random.bounded(14)));
        const QString text = QStringLiteral("%1%2.%3")
                                 .arg(random.bounded(3) == 0 ? "-" : "")
                                 .arg(units / 10000)
                                 .arg(units % 10000, 4, 10, QLatin1Char('0'));
        return text;
    };
    // A figure shows its digits up to 10^19 (beyond the largest amount, refused where kept).
    const auto shown = [](const QString &number) {
        const QString digits = number.startsWith(u'-') ? number.mid(1) : number;
        return digits.indexOf(u'.') < 0 ? digits.size() <= 19 : digits.indexOf(u'.') <= 19;
    };
    int threeWithin64Bits = 0;
    for (int i = 0; i < 5000; ++i) {
        const QString a = factor(), b = factor(), c = factor();
        SCOPED_TRACE((a + u' ' + b + u' ' + c).toStdString());
        const MoneyFigure fa = *MoneyFigure::fromText(a), fb = *MoneyFigure::fromText(b),
                          fc = *MoneyFigure::fromText(c);
        const QString two = exact::amountProduct(a, b);
        if (shown(two))
            EXPECT_EQ(exact::compare(fa.times(fb).text(), two), 0) << two.toStdString();
        const QString three = exact::product(exact::product(a, b), c);
        if (shown(three))
            EXPECT_EQ(exact::compare(fa.times(fb, fc).text(), exact::rounded(three)), 0)
                << three.toStdString();
        threeWithin64Bits += exact::compare(exact::product(three, "100000000").section(u'-', -1),
                                            "4611686018427387904") < 0;
    }
    EXPECT_GT(threeWithin64Bits, 1000);
}

// A figure of an amount is the ten-thousandths its stored double stands for, whether it is made
// from the double scaled (below 2^37) or from its decimal text: amounts of every size up to
// beyond 2^37, halves of a ten-thousandth and binary fractions among them.
TEST(MoneyTextTest, AFigureOfAnAmountIsWhatItsStoredDoubleStandsFor)
{
    QRandomGenerator random(37);
    const auto digitsOf = [](double amount) {
        QString text = QString::number(Db::ToCurrency(amount), 'f', 4);
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
        return text == QLatin1String("-0") ? QStringLiteral("0") : text;
    };
    for (int i = 0; i < 200000; ++i) {
        const double size = std::ldexp(1.0, random.bounded(-20, 40));
        double amount = random.generateDouble() * size;
        switch (i % 4) {
        case 0:
            amount = std::round(amount * 10000) / 10000;
            break;
        case 1:
            amount = (std::floor(amount * 10000) + 0.5) / 10000;
            break;
        case 2:
            amount = -amount;
            break;
        default:
            break;
        }
        ASSERT_EQ(MoneyFigure::of(amount).text(), digitsOf(amount))
            << QString::number(amount, 'g', 17).toStdString();
    }
}

// The value of a figure is the double its decimal text reads as, rounded as a currency column
// keeps it, whether it is worked out from the ten-thousandths (below 2^53 of them) or read from
// the text: figures of every size up to the edge of 2^53 ten-thousandths and beyond it.
TEST(MoneyTextTest, AFigureIsValuedAsItsDecimalsRead)
{
    QRandomGenerator random(53);
    const auto check = [](__int128 units) {
        const MoneyFigure figure = MoneyFigure::fromTenThousandths(units);
        ASSERT_EQ(figure.value(), Db::ToCurrency(figure.text().toDouble()))
            << figure.text().toStdString();
    };
    const __int128 edge = __int128(1) << 53;
    for (const __int128 units : {__int128(0), __int128(1), __int128(-1), __int128(5), edge - 1,
                                 edge, edge + 1, -(edge - 1), -edge, edge * 1024 + 3})
        check(units);
    for (int i = 0; i < 200000; ++i) {
        const __int128 size = __int128(1) << random.bounded(1, 64);
        const __int128 units = __int128(random.generate64() % quint64(size));
        check(i % 2 ? units : -units);
    }
}

TEST(MoneyTextTest, AFigureRefusalNamesTheBoxAndTheFigure)
{
    const MoneyFigure profit = MoneyFigure::of(922337203685477) - MoneyFigure::of(218.92);
    EXPECT_EQ(FigureRefusal("实际结算", "利润", profit),
              "由实际结算算出的利润（922337203685258.08）位数太多，无法准确记下！");
    EXPECT_EQ(FigureRefusal("实际结算", "利润", profit + MoneyFigure::of(1000)),
              "由实际结算算出的利润（922337203686258.08）超出了可记的范围"
              "（-922337203685477到922337203685477）！");
    EXPECT_EQ(FigureRefusal("数量", "金额", MoneyFigure::of(1e300)),
              "由数量算出的金额超出了可记的范围（-922337203685477到922337203685477）！");
    try {
        profit.checkedValue();
    } catch (const std::domain_error &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  "金额922337203685258.08的位数太多，无法准确记下！");
    }
}

// Every amount the money rule accepts is shown as it was typed, by the program's general form
// and as a figure alike: from 2^39 on two ten-thousandths share a double, and the shortest text
// that reads back as it showed some thousand of these as another amount.
TEST(MoneyTextTest, EveryAcceptedAmountShowsAsTyped)
{
    QRandomGenerator random(20261217);
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        // Sizes spread over every power of two from 2^37 to the largest amount.
        const int bits = 37 + int(random.bounded(13));
        const qint64 whole =
            qMin<qint64>((qint64(1) << bits) + qint64(random.bounded(quint64(1) << bits)),
                         qint64(Db::LargestCurrencyAmount) - 1);
        QString typed =
            QStringLiteral("%1.%2").arg(whole).arg(random.bounded(10000), 4, 10, QLatin1Char('0'));
        if (random.bounded(2) == 0)
            typed.prepend(u'-');
        const TypedMoney read = ReadTypedMoney(typed);
        if (!read.ok())
            continue;
        ++accepted;
        while (typed.endsWith(u'0'))
            typed.chop(1);
        if (typed.endsWith(u'.'))
            typed.chop(1);
        const double stored = Db::CheckedCurrency(read.value);
        ASSERT_EQ(Text::generalNumber(stored), typed);
        ASSERT_EQ(MoneyFigure::of(stored).text(), typed);
    }
    EXPECT_GT(accepted, 3000);
}

// A figure travels in a cell as itself: its text and value come out of the variant, and cells
// of figures compare by value, also where their doubles are one (42395556300748.4414 and
// .4413 share a double, as does every ten-thousandth from 2^39 on with a neighbour).
TEST(MoneyTextTest, AFigureInACellShowsItsTextAndComparesByValue)
{
    const MoneyFigure below = MoneyFigure::fromTenThousandths(423955563007484413);
    const MoneyFigure sum = MoneyFigure::fromTenThousandths(423955563007484414);
    const MoneyFigure beyondAbove = MoneyFigure::of(1e300);
    const MoneyFigure beyondBelow = MoneyFigure::of(-1e300);
    ASSERT_EQ(sum.value(), below.value());

    const QVariant cell = QVariant::fromValue(sum);
    EXPECT_TRUE(HoldsMoneyFigure(cell));
    EXPECT_FALSE(HoldsMoneyFigure(QVariant(sum.value())));
    EXPECT_EQ(cell.toString(), "42395556300748.4414");
    EXPECT_EQ(cell.toDouble(), sum.value());
    EXPECT_EQ(QVariant::fromValue(beyondAbove).toString(), "超出范围");

    EXPECT_EQ(QVariant::compare(QVariant::fromValue(below), cell), QPartialOrdering::Less);
    EXPECT_EQ(QVariant::compare(cell, QVariant::fromValue(below)), QPartialOrdering::Greater);
    EXPECT_EQ(QVariant::compare(cell, QVariant::fromValue(sum)), QPartialOrdering::Equivalent);

    QList<MoneyFigure> figures{beyondAbove, sum,         MoneyFigure::of(-0.0001),
                               below,       beyondBelow, MoneyFigure()};
    std::sort(figures.begin(), figures.end());
    EXPECT_EQ(figures, (QList<MoneyFigure>{beyondBelow, MoneyFigure::of(-0.0001), MoneyFigure(),
                                           below, sum, beyondAbove}));
}

TEST(MoneyTextTest, AFigureReadFromItsTextIsTakenToTheTenThousandth)
{
    const struct
    {
        const char *text;
        std::optional<const char *> figure;
    } cases[] = {
        {"42395556300748.4414", "42395556300748.4414"},
        {" -0.0001 ", "-0.0001"},
        {"+12.5", "12.5"},
        {"0.00005", "0"}, // a half to the even neighbour
        {"0.00015", "0.0002"},
        {"-2.34565", "-2.3456"},
        {"9223372036854770000.0001", "9223372036854770000.0001"},
        {".5", "0.5"},
        {"7.", "7"},
        {"1e3", std::nullopt},
        {"12元", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"--5", std::nullopt},
        {"超出范围", std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<MoneyFigure> read = MoneyFigure::fromText(QString::fromUtf8(c.text));
        ASSERT_EQ(read.has_value(), c.figure.has_value()) << c.text;
        if (read)
            EXPECT_EQ(read->text(), *c.figure) << c.text;
    }
    EXPECT_TRUE(MoneyFigure::fromText(QString(25, u'9'))->beyondReach());
}

TEST(MoneyTextTest, CurrencyArithmeticWorksOnTenThousandths)
{
    const struct
    {
        double left;
        char operation;
        double right;
        double result;
    } cases[] = {
        // Sums and differences are exact; the operands first go to the ten-thousandth.
        {0.1, '+', 0.2, 0.3},
        {10, '-', 0.0001, 9.9999},
        {1, '+', 1.23456, 2.2346},
        {1, '+', 1.23455, 2.2346},
        // Products to the nearest, an exact half to the even digit.
        {19.99, '*', 0.85, 16.9915},
        {12.34, '*', 1.3, 16.042},
        {0.0001, '*', 0.5, 0.0},
        {0.0003, '*', 0.5, 0.0002},
        {0.0005, '*', 0.5, 0.0002},
        {0.0007, '*', 0.5, 0.0004},
        {-0.0003, '*', 0.5, -0.0002},
        {0.0001, '*', 0.6, 0.0001},
        // Quotients cut toward zero.
        {7, '/', 6, 1.1666},
        {2, '/', 3, 0.6666},
        {-7, '/', 6, -1.1666},
        {1, '/', 0.0003, 3333.3333},
        // Amounts whose ten-thousandths share their double with a neighbour's stay themselves.
        {1038311268169.9301, '*', 1, 1038311268169.9301},
        {-563218430956.6563, '+', 0, -563218430956.6563},
        {922337203685476.75, '-', 0.25, 922337203685476.5},
        {123456789012.3456, '/', 1, 123456789012.3456},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CurrencyArithmetic(c.left, QChar(c.operation), c.right), c.result)
            << c.left << ' ' << c.operation << ' ' << c.right;
    EXPECT_THROW(CurrencyArithmetic(1, u'/', 0.00004), std::domain_error);
    EXPECT_THROW(CurrencyArithmetic(1, u'%', 2), std::domain_error);
    EXPECT_THROW(CurrencyArithmetic(900000000000000.0, u'*', 100), std::domain_error);
    // A result beyond the range is told to the user as it is told at a write.
    try {
        CurrencyArithmetic(900000000000000.0, u'+', 900000000000000.0);
        ADD_FAILURE() << "no refusal";
    } catch (const std::domain_error &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  "金额1800000000000000超出了可记的范围（-922337203685477到922337203685477）！");
    }
}

} // namespace moneytexttest

TEST(MoneyTextTest, AFigureInACellReadsAsItsNumberAndItsExactText)
{
    const MoneyFigure figure = MoneyFigure::fromTenThousandths(__int128(423955563007484414LL));
    const QVariant cell = QVariant::fromValue(figure);
    EXPECT_EQ(cell.toString(), QStringLiteral("42395556300748.4414"));
    EXPECT_EQ(cell.toDouble(), 42395556300748.4414);
    EXPECT_EQ(cell.value<MoneyFigure>(), figure);
    EXPECT_TRUE(MoneyFigure::of(-1) < figure);
    EXPECT_TRUE(figure < MoneyFigure::of(std::numeric_limits<double>::infinity()));
}
