#include "core/MoneyText.h"

#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <optional>

namespace moneytext_detail {

QString largestText()
{
    return QString::number(qint64(Db::LargestCurrencyAmount));
}

// Whether the decimal number `text` (a form Text::parseNumber took) lies beyond
// ±LargestCurrencyAmount, decided on its digits; nullopt for a form not known here.
std::optional<bool> digitsBeyondLargest(const QString &text)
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
    QString whole = point <= 0 ? QString() : digits.left(point);
    if (point > digits.size())
        whole += QString(point - digits.size(), u'0');
    const QString fraction = point <= 0 ? digits : digits.mid(point);
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    const QString largest = largestText();
    if (whole.size() != largest.size())
        return whole.size() > largest.size();
    if (whole != largest)
        return whole > largest; // digits of one length compare as numbers
    return fraction.contains(QRegularExpression(QStringLiteral("[1-9]")));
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
    bool beyond = !Db::IsCurrencyAmount(value);
    // Within a unit of the bound the double may have taken a typed amount beyond it onto it.
    if (!beyond && std::fabs(value) >= Db::LargestCurrencyAmount - 1)
        beyond = digitsBeyondLargest(trimmed).value_or(false);
    if (beyond)
        return {0, MoneyTextFault::BeyondRange};
    return {value, MoneyTextFault::None};
}

bool ParseMoneyText(const QString &text, double *value)
{
    const TypedMoney typed = ReadTypedMoney(text);
    if (value && typed.ok())
        *value = typed.value;
    return typed.ok();
}

QString MoneyBoxRefusal(const QString &box)
{
    const QString largest = moneytext_detail::largestText();
    return QStringLiteral("%1必须是-%2到%2之间的数字！").arg(box, largest);
}
