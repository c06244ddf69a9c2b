#include "core/MoneyText.h"
#include "platform/db/Database.h"

#include <gtest/gtest.h>

#include <limits>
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
              "其它费用必须是-922337203685477到922337203685477之间的数字！");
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

} // namespace moneytexttest
