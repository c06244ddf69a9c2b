#include "core/MoneyText.h"

#include "platform/db/CurrencySum.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>

namespace moneytext_detail {

QString largestText()
{
    return QString::number(qint64(Db::LargestCurrencyAmount));
}

// A decimal number as typed, in digits: the whole part without leading zeros and the fraction
// as typed. None for a form not known here or an exponent far beyond any amount.
struct TypedDigits
{
    QString whole;
    QString fraction;
};

std::optional<TypedDigits> typedDigits(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^[+-]?(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = true;
    const qint64 exponent = match.captured(3).isEmpty() ? 0 : match.captured(3).toLongLong(&ok);
    // Near the bound a longer exponent than this means a mantissa of as many zeros.
    constexpr qint64 FarExponent = 10000;
    if (!ok || std::llabs(exponent) > FarExponent)
        return std::nullopt;
    const QString digits = match.captured(1) + match.captured(2);
    const qint64 point = match.captured(1).size() + exponent;
    TypedDigits typed;
    if (point > 0)
        typed.whole = digits.left(point);
    if (point > digits.size())
        typed.whole += QString(point - digits.size(), u'0');
    typed.fraction = point <= 0 ? QString(-point, u'0') + digits : digits.mid(point);
    while (typed.whole.startsWith(u'0'))
        typed.whole.remove(0, 1);
    return typed;
}

// Whether the typed number lies beyond ±LargestCurrencyAmount, decided on its digits.
bool digitsBeyondLargest(const TypedDigits &typed)
{
    const QString largest = largestText();
    if (typed.whole.size() != largest.size())
        return typed.whole.size() > largest.size();
    if (typed.whole != largest)
        return typed.whole > largest; // digits of one length compare as numbers
    return typed.fraction.contains(QRegularExpression(QStringLiteral("[1-9]")));
}

// The typed number's size at four decimals, as a currency column keeps it: "whole.ffff", a half
// of the last place going to the even neighbour.
QString typedAtFourDecimals(const TypedDigits &typed)
{
    QString kept = (typed.whole.isEmpty() ? QStringLiteral("0") : typed.whole) + u'.' +
                   typed.fraction.left(4).leftJustified(4, u'0');
    const QString rest = typed.fraction.mid(4);
    const bool half = rest.startsWith(u'5') && !rest.mid(1).contains(QRegularExpression("[1-9]"));
    const bool up = !rest.isEmpty() && rest[0] >= u'5' &&
                    !(half && (kept.back().digitValue() % 2) == 0);
    for (qsizetype i = kept.size() - 1; up && i >= 0; --i) {
        if (kept[i] == u'.')
            continue;
        if (kept[i] != u'9') {
            kept[i] = QChar(kept[i].unicode() + 1);
            return kept;
        }
        kept[i] = u'0';
    }
    return up ? QStringLiteral("1") + kept : kept;
}

// Below this size a double holds every amount of four decimals closely enough that the amount
// stored, shown at four decimals, is the amount typed.
constexpr double ExactBelow = 137438953472.0; // 2^37

// Figures stay within 10^20, in ten-thousandths: any product of two fits in 128 bits.
constexpr double FigureReach = 1e20;
constexpr __int128 FigureReachUnits = __int128(10000000000000000LL) * 100000000LL; // 10^24
constexpr __int128 UnitsPerAmount = 10000;
// Every whole number below this is a double.
constexpr __int128 ExactUnits = __int128(1) << 53;

__int128 absolute(__int128 value)
{
    return value < 0 ? -value : value;
}

// `dividend` / `divisor` (above 0) to the nearest whole number, a half to the even one.
template <typename Whole> Whole roundedQuotientOf(Whole dividend, Whole divisor)
{
    // Floor division, then the remainder decides.
    Whole quotient = dividend / divisor;
    Whole remainder = dividend % divisor;
    if (remainder < 0) {
        remainder += divisor;
        quotient -= 1;
    }
    if (remainder * 2 > divisor || (remainder * 2 == divisor && (quotient & 1) != 0))
        quotient += 1;
    return quotient;
}

__int128 roundedQuotient(__int128 dividend, __int128 divisor)
{
    // Most quotients of amounts lie within 64 bits, which the processor divides at once; a
    // division of 128 bits is a call many times as long (a list works out thousands).
    constexpr __int128 Within = __int128(1) << 62;
    if (dividend > -Within && dividend < Within && divisor < Within)
        return roundedQuotientOf<qint64>(qint64(dividend), qint64(divisor));
    return roundedQuotientOf<__int128>(dividend, divisor);
}

// Factors below this in ten-thousandths (about 3.4 million) multiply, three of them, within
// reach: no product of them needs a test before it is worked out.
constexpr __int128 SmallUnits = __int128(1) << 35;

bool small(__int128 units)
{
    return units > -SmallUnits && units < SmallUnits;
}

// The ten-thousandths of the largest amount a currency column holds.
constexpr __int128 LargestUnits = __int128(qint64(Db::LargestCurrencyAmount)) * UnitsPerAmount;

QString digitsOf(unsigned __int128 value)
{
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(value % 10)));
        value /= 10;
    } while (value != 0);
    return digits;
}

// The ten-thousandths of a number written in plain decimals with at most four places
// ("-12.5", "922337203685476.75"); the caller has checked that it is one and within reach.
__int128 unitsOf(const QString &plain)
{
    __int128 units = 0;
    int places = -1;
    for (const QChar c : plain) {
        if (c == u'.')
            places = 0;
        else if (c.isDigit()) {
            units = units * 10 + c.digitValue();
            if (places >= 0)
                ++places;
        }
    }
    for (int i = qMax(places, 0); i < 4; ++i)
        units *= 10;
    return plain.startsWith(u'-') ? -units : units;
}

// A figure in a QVariant converts as every cell of a list does.
[[maybe_unused]] const bool figureConverts = [] {
    QMetaType::registerConverter<MoneyFigure, double>(&MoneyFigure::value);
    QMetaType::registerConverter<MoneyFigure, QString>([](const MoneyFigure &figure) {
        return figure.beyondReach() ? QStringLiteral("超出范围") : figure.text();
    });
    return true;
}();

// The words of a fault after the name of what is refused, with the "的" a digits fault needs
// after a name of its own ("其它费用的位数太多…", "金额5的位数太多…").
QString afterName(MoneyTextFault fault)
{
    const QString words = MoneyFaultWords(fault);
    return fault == MoneyTextFault::TooManyDigits ? u'的' + words : words;
}

[[noreturn]] void throwUnkept(const MoneyFigure &figure)
{
    throw std::domain_error(
        (QStringLiteral("金额") + figure.text() + afterName(figure.fault()) + u'！').toStdString());
}

} // namespace moneytext_detail

TypedMoney ReadTypedMoney(const QString &text)
{
    using namespace moneytext_detail;
    const QString trimmed = Text::trim(text);
    if (trimmed.isEmpty())
        return {0, MoneyTextFault::Empty};
    double value = 0;
    if (!Text::parseNumber(trimmed, &value)) {
        bool read = false;
        const double number = trimmed.toDouble(&read);
        if (read)
            return {0, MoneyTextFault::NotFinite};
        // A number beyond what a double holds reads as infinity, and not as read.
        return {0, std::isinf(number) ? MoneyTextFault::BeyondRange : MoneyTextFault::NotANumber};
    }
    if (!Db::IsCurrencyAmount(value))
        return {0, MoneyTextFault::BeyondRange};
    if (std::fabs(value) < ExactBelow)
        return {value, MoneyTextFault::None};
    // Near the bound the double may have taken a typed amount beyond it onto it; above a
    // hundred thousand million it may have taken a cent onto its neighbour.
    const std::optional<TypedDigits> digits = typedDigits(trimmed.mid(
        trimmed.startsWith(u'-') || trimmed.startsWith(u'+') ? 1 : 0));
    if (!digits)
        return {value, MoneyTextFault::None};
    if (digitsBeyondLargest(*digits))
        return {0, MoneyTextFault::BeyondRange};
    const MoneyFigure typedFigure =
        MoneyFigure::fromTenThousandths(unitsOf(typedAtFourDecimals(*digits)));
    if (MoneyFigure::of(std::fabs(value)) != typedFigure)
        return {value, MoneyTextFault::TooManyDigits};
    return {value, MoneyTextFault::None};
}

TypedMoney ReadHeldMoney(double value)
{
    if (!std::isfinite(value))
        return {0, MoneyTextFault::NotFinite};
    return ReadTypedMoney(QString::number(value, 'g', QLocale::FloatingPointShortest));
}

bool ParseMoneyText(const QString &text, double *value)
{
    const TypedMoney typed = ReadTypedMoney(text);
    if (value && typed.ok())
        *value = typed.value;
    return typed.ok();
}

QString MoneyFaultWords(MoneyTextFault fault)
{
    if (fault == MoneyTextFault::TooManyDigits)
        return QStringLiteral("位数太多，无法准确记下");
    return QStringLiteral("超出了可记的范围（-%1到%1）").arg(moneytext_detail::largestText());
}

QString MoneyBoxRefusal(const QString &box, MoneyTextFault fault)
{
    return box + moneytext_detail::afterName(fault) + u'！';
}

QString AmountBoxRefusal(const TypedMoney &typed, const QString &box, const QString &notANumber)
{
    if (typed.ok())
        return QString();
    return typed.unheld() ? MoneyBoxRefusal(box, typed.fault) : notANumber;
}

MoneyFigure MoneyFigure::of(double amount)
{
    using namespace moneytext_detail;
    if (!std::isfinite(amount) || std::fabs(amount) > FigureReach)
        return beyond(std::isnan(amount) ? 0 : (amount < 0 ? -1 : 1));
    const double stored = Db::ToCurrency(amount);
    MoneyFigure figure;
    // Below 2^37 the stored double, scaled, rounds to its ten-thousandths: a statistics run makes
    // figures of tens of thousands of amounts, each then without a text.
    if (std::fabs(stored) < ExactBelow) {
        figure.m_units = std::llround(stored * 10000.0);
        return figure;
    }
    // The decimal text of the stored double is exact; its digits are the figure.
    figure.m_units = unitsOf(Text::amountText(stored));
    return figure;
}

MoneyFigure MoneyFigure::fromTenThousandths(__int128 units)
{
    if (moneytext_detail::absolute(units) > moneytext_detail::FigureReachUnits)
        return beyond(units < 0 ? -1 : 1);
    MoneyFigure figure;
    figure.m_units = units;
    return figure;
}

std::optional<MoneyFigure> MoneyFigure::fromText(const QString &text)
{
    using namespace moneytext_detail;
    const QString trimmed = Text::trim(text);
    const bool negative = trimmed.startsWith(u'-');
    const QString number = trimmed.mid(negative || trimmed.startsWith(u'+') ? 1 : 0);
    static const QRegularExpression plain(QStringLiteral(R"(^(\d+\.?\d*|\.\d+)$)"));
    if (!plain.match(number).hasMatch())
        return std::nullopt;
    const std::optional<TypedDigits> digits = typedDigits(number);
    if (!digits)
        return std::nullopt;
    const QString kept = typedAtFourDecimals(*digits);
    // 10^20 has 21 digits before the point.
    if (kept.indexOf(u'.') > 21)
        return beyond(negative ? -1 : 1);
    return fromTenThousandths(negative ? -unitsOf(kept) : unitsOf(kept));
}

MoneyFigure MoneyFigure::ofWhole(qint64 number)
{
    return fromTenThousandths(__int128(number) * moneytext_detail::UnitsPerAmount);
}

MoneyFigure MoneyFigure::fromSums(const QVariant &millions, const QVariant &rest)
{
    return fromTenThousandths(Db::CurrencySumUnits(millions, rest));
}

MoneyFigure MoneyFigure::beyond(int sign)
{
    MoneyFigure figure;
    figure.m_beyondReach = true;
    figure.m_units = sign < 0 ? -1 : 1;
    return figure;
}

MoneyFigure MoneyFigure::operator+(const MoneyFigure &other) const
{
    using namespace moneytext_detail;
    if (m_beyondReach || other.m_beyondReach) {
        // Of two beyond every range on either side the sum's side is not known.
        const __int128 sign =
            (m_beyondReach ? m_units : 0) + (other.m_beyondReach ? other.m_units : 0);
        return beyond(int(sign));
    }
    return fromTenThousandths(m_units + other.m_units);
}

MoneyFigure MoneyFigure::operator-(const MoneyFigure &other) const
{
    MoneyFigure negated = other;
    negated.m_units = -other.m_units;
    return *this + negated;
}

MoneyFigure MoneyFigure::times(const MoneyFigure &other) const
{
    using namespace moneytext_detail;
    const int sign = (m_units < 0) == (other.m_units < 0) ? 1 : -1;
    if (m_beyondReach || other.m_beyondReach)
        return beyond(sign);
    // A product beyond reach is known before it is worked out, which might overflow.
    if (m_units != 0 && !(small(m_units) && small(other.m_units)) &&
        absolute(other.m_units) > FigureReachUnits * UnitsPerAmount / absolute(m_units))
        return beyond(sign);
    return fromTenThousandths(roundedQuotient(m_units * other.m_units, UnitsPerAmount));
}

MoneyFigure MoneyFigure::times(const MoneyFigure &second, const MoneyFigure &third) const
{
    using namespace moneytext_detail;
    const int negatives = int(m_units < 0) + int(second.m_units < 0) + int(third.m_units < 0);
    const int sign = negatives % 2 == 0 ? 1 : -1;
    if (m_beyondReach || second.m_beyondReach || third.m_beyondReach)
        return beyond(sign);
    if (m_units == 0 || second.m_units == 0 || third.m_units == 0)
        return MoneyFigure();
    // Each partial product is known to stay within reach (in units of 10^-12) before it is
    // worked out; beyond it the whole product is beyond reach, every factor being a unit or more.
    constexpr __int128 Reach = FigureReachUnits * UnitsPerAmount * UnitsPerAmount;
    static_assert(SmallUnits * SmallUnits * SmallUnits < Reach);
    const bool allSmall = small(m_units) && small(second.m_units) && small(third.m_units);
    if (!allSmall && absolute(second.m_units) > Reach / absolute(m_units))
        return beyond(sign);
    const __int128 two = m_units * second.m_units;
    if (!allSmall && absolute(third.m_units) > Reach / absolute(two))
        return beyond(sign);
    return fromTenThousandths(
        roundedQuotient(two * third.m_units, UnitsPerAmount * UnitsPerAmount));
}

MoneyFigure MoneyFigure::timesRatio(const MoneyFigure &numerator,
                                    const MoneyFigure &denominator) const
{
    using namespace moneytext_detail;
    const int sign =
        ((m_units < 0) == (numerator.m_units < 0)) == (denominator.m_units < 0) ? -1 : 1;
    if (m_beyondReach || numerator.m_beyondReach || denominator.m_beyondReach ||
        denominator.m_units == 0)
        return beyond(sign);
    // Two figures within reach multiply within 128 bits, whatever the denominator makes of it.
    constexpr __int128 Most = __int128(~static_cast<unsigned __int128>(0) >> 1);
    if (m_units != 0 && absolute(numerator.m_units) > Most / absolute(m_units))
        return beyond(sign);
    const __int128 dividend = m_units * numerator.m_units;
    return fromTenThousandths(denominator.m_units < 0
                                  ? roundedQuotient(-dividend, -denominator.m_units)
                                  : roundedQuotient(dividend, denominator.m_units));
}

MoneyFigure MoneyFigure::dividedBy(const MoneyFigure &divisor) const
{
    using namespace moneytext_detail;
    const int sign = (m_units < 0) == (divisor.m_units < 0) ? 1 : -1;
    if (m_beyondReach || divisor.m_beyondReach || divisor.m_units == 0)
        return beyond(sign);
    return fromTenThousandths(m_units * UnitsPerAmount / divisor.m_units); // cut toward zero
}

bool MoneyFigure::operator<(const MoneyFigure &other) const
{
    // -1 below every range, 0 within reach, 1 above.
    const auto side = [](const MoneyFigure &figure) {
        return figure.m_beyondReach ? int(figure.m_units) : 0;
    };
    if (side(*this) != side(other))
        return side(*this) < side(other);
    return side(*this) == 0 && m_units < other.m_units;
}

MoneyTextFault MoneyFigure::fault() const
{
    using namespace moneytext_detail;
    if (m_beyondReach || absolute(m_units) > LargestUnits)
        return MoneyTextFault::BeyondRange;
    // Above some 5e11 a double no longer holds every ten-thousandth: the figure is kept only when
    // the stored value reads back as it.
    return of(value()) == *this ? MoneyTextFault::None : MoneyTextFault::TooManyDigits;
}

double MoneyFigure::value() const
{
    using namespace moneytext_detail;
    if (m_beyondReach)
        return std::numeric_limits<double>::quiet_NaN();
    // One rounding to the nearest double: below 2^53 the ten-thousandths and 10^4 are exact
    // doubles and their quotient is rounded once; beyond, read from the decimals.
    if (absolute(m_units) < ExactUnits)
        return Db::ToCurrency(double(qint64(m_units)) / double(UnitsPerAmount));
    return Db::ToCurrency(text().toDouble());
}

double MoneyFigure::checkedValue() const
{
    if (!kept())
        moneytext_detail::throwUnkept(*this);
    return value();
}

QString MoneyFigure::text() const
{
    using namespace moneytext_detail;
    if (m_beyondReach)
        return QString();
    const auto size = static_cast<unsigned __int128>(absolute(m_units));
    QString fraction = digitsOf(size % UnitsPerAmount).rightJustified(4, u'0');
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    const QString whole =
        (m_units < 0 ? QStringLiteral("-") : QString()) + digitsOf(size / UnitsPerAmount);
    return fraction.isEmpty() ? whole : whole + u'.' + fraction;
}

double CurrencyArithmetic(double left, QChar operation, double right)
{
    const MoneyFigure x = MoneyFigure::of(Db::CheckedCurrency(left));
    const MoneyFigure y = MoneyFigure::of(Db::CheckedCurrency(right));
    MoneyFigure result;
    switch (operation.unicode()) {
    case u'+':
        result = x + y;
        break;
    case u'-':
        result = x - y;
        break;
    case u'*':
        result = x.times(y);
        break;
    case u'/':
        if (y.tenThousandths() == 0)
            throw std::domain_error("currency division by zero");
        result = x.dividedBy(y);
        break;
    default:
        throw std::domain_error("unknown currency operation");
    }
    constexpr __int128 Most = std::numeric_limits<qint64>::max();
    if (result.beyondReach() || moneytext_detail::absolute(result.tenThousandths()) > Most)
        moneytext_detail::throwUnkept(result);
    return result.value();
}

QString FigureRefusal(const QString &box, const QString &figureName, const MoneyFigure &figure)
{
    const QString shown =
        figure.text().isEmpty() ? QString() : QStringLiteral("（%1）").arg(figure.text());
    const MoneyTextFault fault = figure.fault() == MoneyTextFault::TooManyDigits
                                     ? MoneyTextFault::TooManyDigits
                                     : MoneyTextFault::BeyondRange;
    return QStringLiteral("由%1算出的%2%3").arg(box, figureName, shown) + MoneyFaultWords(fault) +
           u'！';
}
