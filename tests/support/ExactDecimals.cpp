/*
 * Decimal arithmetic on strings of digits, giving tests expected values that no binary fraction or
 * integer width has touched. The public functions parse their texts into Decimals, work on the
 * digits and write the result out again through text(). The helpers rely on digits without leading
 * zeros and on nought carrying no sign, which parse() and each operation restore. Text that is not
 * a plain decimal throws std::invalid_argument.
 */
#include "support/ExactDecimals.h"

#include "core/MoneyText.h"

#include <QRandomGenerator>

#include <algorithm>
#include <stdexcept>

namespace exact {
namespace {

// A decimal as its digits without a point (most significant first, no leading zeros but for
// nought), the places after the point, and its sign.
struct Decimal
{
    // The value is the digits divided by ten to the power of `places`: -12.50 is "1250" with 2
    // places and the sign set.
    QString digits = QStringLiteral("0");
    int places = 0;
    bool negative = false;
};

QString stripZeros(const QString &digits)
{
    int first = 0;
    // Stops before the last digit, so "000" becomes "0" and not an empty text.
    while (first < digits.size() - 1 && digits[first] == u'0')
        ++first;
    return digits.mid(first);
}

Decimal parse(const QString &text)
{
    QString t = text.trimmed();
    Decimal d;
    if (t.startsWith(u'-')) {
        d.negative = true;
        t.remove(0, 1);
    } else if (t.startsWith(u'+')) {
        t.remove(0, 1);
    }
    const qsizetype point = t.indexOf(u'.');
    if (point >= 0) {
        // Counted before leading zeros go, as they hold the position: "0.050" gives 3 places and
        // digits "50". A second point stays in the text and is rejected below as a non-digit.
        d.places = int(t.size() - point - 1);
        t.remove(point, 1);
    }
    if (t.isEmpty() || std::any_of(t.begin(), t.end(), [](QChar c) { return !c.isDigit(); }))
        throw std::invalid_argument("not a plain decimal: " + text.toStdString());
    d.digits = stripZeros(t);
    if (d.digits == u"0")
        d.negative = false;
    return d;
}

QString text(const Decimal &d)
{
    QString digits = d.digits;
    int places = d.places;
    // Zeros are dropped only while places remain, so the ones of a whole number such as 100 stay.
    while (places > 0 && digits.endsWith(u'0') && digits.size() > 1) {
        digits.chop(1);
        --places;
    }
    if (places > 0) {
        // Pads so that a digit stands before the point: "5" with 2 places becomes "005" and then
        // "0.05".
        if (digits.size() <= places)
            digits = QString(places - digits.size() + 1, u'0') + digits;
        digits.insert(digits.size() - places, u'.');
    }
    if (digits == u"0" || (places == 0 && digits.isEmpty()))
        return QStringLiteral("0");
    return d.negative ? u'-' + digits : digits;
}

Decimal withPlaces(Decimal d, int places)
{
    if (places > d.places) {
        // Nought stays a single "0"; "000" would break the rule that compareDigits() depends on.
        // Other digits grow with the places and keep their value: "15" with 1 place becomes "1500"
        // with 3.
        if (d.digits != u"0")
            d.digits += QString(places - d.places, u'0');
        d.places = places;
    }
    return d;
}

int compareDigits(const QString &a, const QString &b)
{
    // Without leading zeros the longer number is the larger; at equal length the order of the
    // texts is the order of the numbers.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = QString::compare(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QString addDigits(const QString &a, const QString &b)
{
    QString out;
    int carry = 0;
    // Runs on while a carry is left, which gives the extra digit: 95 + 7 writes 2, then 0, then 1
    // for "102".
    for (qsizetype i = a.size() - 1, j = b.size() - 1; i >= 0 || j >= 0 || carry; --i, --j) {
        const int s = (i >= 0 ? a[i].digitValue() : 0) + (j >= 0 ? b[j].digitValue() : 0) + carry;
        out.prepend(QChar(u'0' + s % 10));
        carry = s / 10;
    }
    return stripZeros(out);
}

// a - b for a >= b.
QString subtractDigits(const QString &a, const QString &b)
{
    QString out;
    int borrow = 0;
    for (qsizetype i = a.size() - 1, j = b.size() - 1; i >= 0; --i, --j) {
        int s = a[i].digitValue() - (j >= 0 ? b[j].digitValue() : 0) - borrow;
        // A negative digit borrows ten from the next place: 102 - 7 writes 5, 9 and 0, and
        // stripping leaves "95". With a < b the last borrow would be lost.
        borrow = s < 0 ? 1 : 0;
        out.prepend(QChar(u'0' + (s + 10) % 10));
    }
    return stripZeros(out);
}

Decimal add(Decimal a, Decimal b)
{
    // Equal places line the digits up, so they can be added as whole numbers. With different signs
    // the smaller is taken from the larger, whose sign stays: 1.5 + -2.25 becomes 225 - 150, so
    // -0.75.
    const int places = std::max(a.places, b.places);
    a = withPlaces(a, places);
    b = withPlaces(b, places);
    Decimal r;
    r.places = places;
    if (a.negative == b.negative) {
        r.digits = addDigits(a.digits, b.digits);
        r.negative = a.negative;
    } else if (compareDigits(a.digits, b.digits) >= 0) {
        r.digits = subtractDigits(a.digits, b.digits);
        r.negative = a.negative;
    } else {
        r.digits = subtractDigits(b.digits, a.digits);
        r.negative = b.negative;
    }
    if (r.digits == u"0")
        r.negative = false;
    return r;
}

Decimal multiply(const Decimal &a, const Decimal &b)
{
    // Digits i and j meet in column i + j + 1, and the carries are resolved afterwards in one
    // pass. For 2.5 x 2.5 the columns 0, 4, 20, 25 become 0, 6, 2, 5, which with 1 + 1 places is
    // 6.25.
    std::vector<int> acc(size_t(a.digits.size() + b.digits.size()), 0);
    for (qsizetype i = a.digits.size() - 1; i >= 0; --i)
        for (qsizetype j = b.digits.size() - 1; j >= 0; --j)
            acc[size_t(i + j + 1)] += a.digits[i].digitValue() * b.digits[j].digitValue();
    for (size_t k = acc.size() - 1; k > 0; --k) {
        acc[k - 1] += acc[k] / 10;
        acc[k] %= 10;
    }
    QString digits;
    for (int v : acc)
        digits += QChar(u'0' + v);
    Decimal r;
    r.digits = stripZeros(digits);
    r.places = a.places + b.places;
    r.negative = r.digits != u"0" && a.negative != b.negative;
    return r;
}

Decimal round(Decimal d, int places)
{
    if (d.places <= places)
        return d;
    const int cut = d.places - places;
    QString digits = d.digits;
    // Leaves at least one digit to keep: 0.0004 to 2 places turns "4" into "004", keeping "0" and
    // dropping "04".
    if (digits.size() <= cut)
        digits = QString(cut - digits.size() + 1, u'0') + digits;
    QString kept = digits.left(digits.size() - cut);
    const QString dropped = digits.right(cut);
    const int first = dropped[0].digitValue();
    const bool restZero = std::all_of(dropped.begin() + 1, dropped.end(),
                                      [](QChar c) { return c == u'0'; });
    const bool keptOdd = kept.back().digitValue() % 2 == 1;
    // An exact half goes to the even neighbour: to 2 places 1.125 gives 1.12 and 1.135 gives 1.14,
    // while 1.1251 is past the half and gives 1.13. Acting on the digits without their sign, it
    // treats negative numbers alike.
    if (first > 5 || (first == 5 && (!restZero || keptOdd)))
        kept = addDigits(kept, QStringLiteral("1"));
    Decimal r;
    r.digits = stripZeros(kept);
    r.places = places;
    r.negative = r.digits != u"0" && d.negative;
    return r;
}

} // namespace

QString sum(const QStringList &numbers)
{
    Decimal total;
    for (const QString &n : numbers)
        total = add(total, parse(n));
    return text(total);
}

QString sum(const QString &a, const QString &b)
{
    return sum(QStringList{a, b});
}

QString difference(const QString &a, const QString &b)
{
    Decimal negB = parse(b);
    // Flips the sign, except that nought must stay unsigned.
    negB.negative = negB.digits != u"0" && !negB.negative;
    return text(add(parse(a), negB));
}

QString product(const QString &a, const QString &b)
{
    return text(multiply(parse(a), parse(b)));
}

QString rounded(const QString &number, int places)
{
    return text(round(parse(number), places));
}

QString amountProduct(const QString &a, const QString &b)
{
    // Rounds once, from the full product: 1.00005 x 1 is an exact half at 4 places and goes to the
    // even 1.0000.
    return text(round(multiply(parse(a), parse(b)), 4));
}

int compare(const QString &a, const QString &b)
{
    // Parsing the difference again brings nought to the digits "0" whatever its places, so 1.5 and
    // 1.50 compare equal.
    const Decimal d = parse(difference(a, b));
    if (d.digits == u"0")
        return 0;
    return d.negative ? -1 : 1;
}

bool withinRange(const QString &number)
{
    Decimal d = parse(number);
    d.negative = false;
    // The limit itself is within range, and a fraction above it is not: 922337203685477.1 fails,
    // with either sign.
    return compare(text(d), QStringLiteral("922337203685477")) <= 0;
}

QStringList largeAmounts(std::uint32_t seed, int count, bool withNegatives)
{
    // A given seed and flag repeat the same list. Asking for negatives draws further numbers from
    // the generator, so the amounts themselves differ from those without.
    QRandomGenerator random(seed);
    const qint64 lowest = qint64(1) << 39;
    const qint64 highest = 922337203685477;
    QStringList amounts;
    while (amounts.size() < count) {
        const qint64 whole = lowest + qint64(random.bounded(quint64(highest - lowest + 1)));
        // The fraction in ten-thousandths, padded to four digits below: 50 becomes .0050, where
        // unpadded it would read as .50.
        const int places = int(random.bounded(10000u));
        QString amount = QString::number(whole);
        if (places)
            amount = rounded(amount + u'.' + QString::number(places).rightJustified(4, u'0'));
        if (withNegatives && random.bounded(3u) == 0)
            amount.prepend(u'-');
        // An amount that the money reader refuses is left out and another drawn, so the list still
        // reaches `count`.
        if (ReadTypedMoney(amount).ok())
            amounts << amount;
    }
    return amounts;
}

} // namespace exact
