#include "core/DecimalProduct.h"

#include "platform/text/TextUtil.h"

#include <QLocale>

#include <vector>

namespace decimalproduct_detail {

// A number as a whole number of digits (least significant first) and how many of them are
// places.
struct Digits
{
    bool negative = false;
    std::vector<int> digits;
    qsizetype places = 0;
};

// The digits of a number as written; a number in exponent form is taken as its shortest
// plain decimals. None for a text that is no number.
std::optional<Digits> digitsOf(const QString &text)
{
    const QString trimmed = Text::trim(text);
    double value = 0;
    if (!Text::parseNumber(trimmed, &value))
        return std::nullopt;
    const QString plain = Text::isPlainDecimal(trimmed)
                              ? trimmed
                              : QString::number(value, 'f', QLocale::FloatingPointShortest);
    Digits read;
    bool point = false;
    for (const QChar c : plain) {
        if (c == u'-') {
            read.negative = true;
        } else if (c == u'.') {
            point = true;
        } else if (c.isDigit()) {
            read.digits.insert(read.digits.begin(), c.digitValue());
            if (point)
                ++read.places;
        }
    }
    if (read.digits.empty())
        read.digits.push_back(0);
    return read;
}

Digits times(const Digits &a, const Digits &b)
{
    Digits product;
    product.negative = a.negative != b.negative;
    product.places = a.places + b.places;
    product.digits.assign(a.digits.size() + b.digits.size(), 0);
    for (size_t i = 0; i < a.digits.size(); ++i) {
        int carry = 0;
        for (size_t j = 0; j < b.digits.size() || carry != 0; ++j) {
            const int sum = product.digits[i + j] + carry +
                            (j < b.digits.size() ? a.digits[i] * b.digits[j] : 0);
            product.digits[i + j] = sum % 10;
            carry = sum / 10;
        }
    }
    return product;
}

// The number in plain decimals, as MoneyFigure::fromText reads it.
QString plainText(const Digits &number)
{
    QString text;
    for (auto digit = number.digits.rbegin(); digit != number.digits.rend(); ++digit)
        text.append(QChar(u'0' + *digit));
    text = text.rightJustified(number.places + 1, u'0');
    if (number.places > 0)
        text.insert(text.size() - number.places, u'.');
    return number.negative ? u'-' + text : text;
}

} // namespace decimalproduct_detail

std::optional<MoneyFigure> DecimalProduct(const QStringList &factors)
{
    using namespace decimalproduct_detail;
    Digits product;
    product.digits.push_back(1);
    for (const QString &factor : factors) {
        const std::optional<Digits> read = digitsOf(factor);
        if (!read)
            return std::nullopt;
        product = times(product, *read);
    }
    return MoneyFigure::fromText(plainText(product));
}
