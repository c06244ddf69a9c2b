#include "core/MoneyText.h"

#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <optional>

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
    const QString stored = QString::number(std::fabs(Db::ToCurrency(value)), 'f', 4);
    if (stored != typedAtFourDecimals(*digits))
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

QString MoneyBoxRefusal(const QString &box, MoneyTextFault fault)
{
    if (fault == MoneyTextFault::TooManyDigits)
        return QStringLiteral("%1的位数太多，无法准确记下！").arg(box);
    const QString largest = moneytext_detail::largestText();
    return QStringLiteral("%1必须是-%2到%2之间的数字！").arg(box, largest);
}
