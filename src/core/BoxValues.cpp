/*
 * Turns what was typed into a box into the value to be stored: nothing for a blank box, otherwise
 * a number, and an exception for any other text.
 */
#include "core/BoxValues.h"

#include "core/MoneyText.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <stdexcept>

QVariant NumberBoxValue(const QString &text, bool currency)
{
    if (Text::trim(text).isEmpty())
        return {};
    double number = 0;
    // The currency flag picks the parser as well as the rounding below, so both must follow the
    // same flag.
    if (!(currency ? ParseMoneyText(text, &number) : Text::parseNumber(text, &number)))
        throw std::runtime_error(
            QStringLiteral("“%1”不是有效的数值").arg(Text::trim(text)).toStdString());
    return currency ? Db::ToCurrency(number) : number;
}

QVariant MoneyBoxValue(const QString &text, const QString &caption)
{
    const TypedMoney typed = ReadTypedMoney(text);
    if (typed.fault == MoneyTextFault::Empty)
        return {};
    // Empty was answered above, so only real faults reach this refusal.
    if (!typed.ok())
        throw std::runtime_error(MoneyBoxRefusal(caption, typed.fault).toStdString());
    return Db::ToCurrency(typed.value);
}
