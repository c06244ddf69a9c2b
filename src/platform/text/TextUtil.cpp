#include "platform/text/TextUtil.h"

#include "platform/db/Database.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <optional>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace Text {

namespace {

int charBytes(char32_t ucs4)
{
    if (ucs4 < 0x80)
        return 1;
    const auto bytesOf = [ucs4] {
        const QByteArray bytes = gbkCharBytes(ucs4);
        return bytes.isEmpty() ? 1 : int(bytes.size());
    };
    if (ucs4 > 0xFFFF)
        return bytesOf();
    // Texts laid out by their GBK width run to hundreds of thousands of lines: each character's
    // width is found by the encoder once per thread.
    static thread_local std::array<quint8, 0x10000> widths{};
    quint8 &width = widths[ucs4];
    if (width == 0)
        width = quint8(bytesOf());
    return width;
}

// Walks `text` by whole characters (surrogate pairs kept together) with their GBK widths.
template<typename Visit>
void forEachChar(QStringView text, Visit visit)
{
    for (qsizetype i = 0; i < text.size();) {
        qsizetype len = 1;
        char32_t code = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            len = 2;
        }
        if (!visit(i, len, charBytes(code)))
            return;
        i += len;
    }
}

bool isLow(QChar c)
{
    return c.unicode() <= 0x20;
}

} // namespace

QByteArray gbkCharBytes(char32_t ucs4)
{
    // Most text is Chinese; one encoder per thread keeps byte counting cheap.
    static thread_local QStringEncoder encoder("GBK");
    encoder.resetState();
    const QByteArray bytes = encoder.encode(QString::fromUcs4(&ucs4, 1));
    if (!encoder.hasError())
        return bytes;
    // The error stays with the encoder through resetState(): every character after would
    // count as one byte.
    encoder = QStringEncoder("GBK");
    return QByteArray();
}

QByteArray toGbk(const QString &text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

QString fromGbk(const QByteArray &bytes)
{
    QStringDecoder decoder("GBK");
    return decoder.decode(bytes);
}

int gbkLength(const QString &text)
{
    int total = 0;
    forEachChar(text, [&](qsizetype, qsizetype, int bytes) {
        total += bytes;
        return true;
    });
    return total;
}

int gbkCharLength(char32_t ucs4)
{
    return charBytes(ucs4);
}

QString gbkLeft(const QString &text, int maxBytes)
{
    return gbkMid(text, 0, maxBytes);
}

GbkColumnCut gbkColumnCut(QStringView text, int width)
{
    const int room = qMax(width, 0);
    int used = 0;
    GbkColumnCut cut;
    forEachChar(text, [&](qsizetype pos, qsizetype len, int charBytes) {
        if (used + charBytes > room)
            return false;
        used += charBytes;
        cut.length = pos + len;
        return true;
    });
    cut.blanks = room - used;
    return cut;
}

QString gbkColumn(const QString &text, int width)
{
    const GbkColumnCut cut = gbkColumnCut(text, width);
    return text.left(cut.length) + QString(cut.blanks, u' ');
}

QString gbkMid(const QString &text, int startByte, int byteCount)
{
    if (startByte < 0)
        startByte = 0;
    // The characters taken follow each other: one cut from the first to after the last.
    qsizetype first = -1;
    qsizetype last = 0;
    int offset = 0;
    const int end = byteCount < 0 ? INT_MAX : startByte + byteCount;
    forEachChar(text, [&](qsizetype pos, qsizetype len, int bytes) {
        if (offset >= end)
            return false;
        if (offset >= startByte && offset + bytes <= end) {
            if (first < 0)
                first = pos;
            last = pos + len;
        }
        offset += bytes;
        return true;
    });
    return first < 0 ? QString() : text.mid(first, last - first);
}

int gbkIndexOf(const QString &haystack, const QString &needle, int fromByte)
{
    int offset = 0;
    int found = -1;
    forEachChar(haystack, [&](qsizetype pos, qsizetype, int bytes) {
        if (offset >= fromByte && haystack.mid(pos).startsWith(needle)) {
            found = offset;
            return false;
        }
        offset += bytes;
        return true;
    });
    return found;
}

int gbkCompareUpperFolded(const QString &a, const QString &b)
{
    const auto folded = [](const QString &text) {
        QByteArray bytes = toGbk(text);
        for (char &c : bytes) {
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        }
        return bytes;
    };
    const QByteArray x = folded(a);
    const QByteArray y = folded(b);
    const qsizetype common = qMin(x.size(), y.size());
    for (qsizetype i = 0; i < common; ++i) {
        const auto cx = quint8(x[i]);
        const auto cy = quint8(y[i]);
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

QString gbkPadRight(const QString &text, int width)
{
    const int length = gbkLength(text);
    return length >= width ? text : text + QString(width - length, u' ');
}

QString gbkPadLeft(const QString &text, int width)
{
    const int length = gbkLength(text);
    return length >= width ? text : QString(width - length, u' ') + text;
}

QString trimLeft(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && isLow(text.at(start)))
        ++start;
    return text.mid(start);
}

QString trimRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && isLow(text.at(end - 1)))
        --end;
    return text.left(end);
}

QString trim(const QString &text)
{
    return trimRight(trimLeft(text));
}

QString fifteenDigitNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == 0.0)
        return QStringLiteral("0");
    // Amounts in cents and whole numbers, most of what is shown, are written directly: each is
    // the double nearest its decimal, whose fifteen significant digits are that decimal.
    if (std::fabs(value) < 1e12) {
        const double cents = std::round(value * 100);
        if (cents / 100 == value) {
            const qint64 whole = qint64(cents) / 100;
            const int part = int(std::llabs(qint64(cents) % 100));
            QString text = QString::number(whole);
            if (whole == 0 && value < 0)
                text.prepend(u'-');
            if (part != 0) {
                text.append(u'.').append(QChar(u'0' + part / 10));
                if (part % 10 != 0)
                    text.append(QChar(u'0' + part % 10));
            }
            return text;
        }
    }
    // From 10^15 on fifteen digits no longer hold the whole part: such a figure is written whole,
    // in the fewest digits that still read back as the same number, and never with an exponent.
    if (std::fabs(value) >= 1e15)
        return QString::number(value, 'f', QLocale::FloatingPointShortest);
    const QString general = QString::number(value, 'g', 15);
    const qsizetype e = general.indexOf(u'e');
    if (e < 0)
        return general;
    // Below 10^-4 the general form takes an exponent: write its fifteen significant digits out
    // in plain decimals instead (0.00000000001 for 1e-11).
    const bool negative = general.startsWith(u'-');
    const QString mantissa = general.mid(negative ? 1 : 0, e - (negative ? 1 : 0));
    const qsizetype dot = mantissa.indexOf(u'.');
    const QString digits = QString(mantissa).remove(u'.');
    const qsizetype point = (dot < 0 ? mantissa.size() : dot) + general.mid(e + 1).toInt();
    QString plain;
    if (point <= 0)
        plain = QStringLiteral("0.") + QString(-point, u'0') + digits;
    else if (point >= digits.size())
        plain = digits + QString(point - digits.size(), u'0');
    else
        plain = digits.left(point) + u'.' + digits.mid(point);
    return negative ? u'-' + plain : plain;
}

QString generalNumber(double value)
{
    // Below 10^11 fifteen digits hold every ten-thousandth. Above, a double that is the stored
    // form of an amount is shown as that amount: from 2^39 on two ten-thousandths share a
    // double, and only the four places tell which one the column holds.
    if (std::fabs(value) >= 1e11 && std::fabs(value) <= Db::LargestCurrencyAmount) {
        const QString amount = amountText(value);
        if (amount.toDouble() == value)
            return amount;
    }
    return fifteenDigitNumber(value);
}

QString amountText(double value)
{
    QString text = QString::number(value, 'f', 4);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

namespace textutil_detail {

// A number in plain decimals as its digits: the magnitude without the point, and how many of
// its digits are places.
struct DecimalDigits
{
    bool negative = false;
    QString digits;
    qsizetype places = 0;
};

std::optional<DecimalDigits> decimalDigits(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(R"(^\s*([+-]?)(\d*)(?:\.(\d*))?\s*$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch() || match.capturedLength(2) + match.capturedLength(3) == 0)
        return std::nullopt;
    return DecimalDigits{match.captured(1) == QLatin1String("-"),
                         match.captured(2) + match.captured(3), match.capturedLength(3)};
}

// `digits` with `places` more zeros at the end and as many leading zeros as make it `width`
// long.
QString aligned(const DecimalDigits &number, qsizetype places, qsizetype width)
{
    return (number.digits + QString(places - number.places, u'0')).rightJustified(width, u'0');
}

// The sum or difference (larger less smaller) of two magnitudes of one length.
QString addDigits(const QString &a, const QString &b, bool subtract)
{
    QString result(a.size(), u'0');
    int carry = 0;
    for (qsizetype i = a.size() - 1; i >= 0; --i) {
        int digit = a[i].digitValue() + (subtract ? -b[i].digitValue() : b[i].digitValue()) + carry;
        carry = digit < 0 ? -1 : digit / 10;
        digit = digit < 0 ? digit + 10 : digit % 10;
        result[i] = QChar(u'0' + digit);
    }
    return carry > 0 ? QStringLiteral("1") + result : result;
}

QString written(bool negative, QString digits, qsizetype places, bool trimPlaces)
{
    digits = digits.rightJustified(places + 1, u'0');
    QString whole = digits.left(digits.size() - places);
    QString fraction = digits.right(places);
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    while (trimPlaces && fraction.endsWith(u'0'))
        fraction.chop(1);
    const bool zero =
        std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == u'0'; });
    const QString text = fraction.isEmpty() ? whole : whole + u'.' + fraction;
    return negative && !zero ? u'-' + text : text;
}

} // namespace textutil_detail

int significantDigits(const QString &number)
{
    QString digits;
    for (const QChar c : number) {
        if (c == u'e' || c == u'E')
            break;
        if (c.isDigit())
            digits += c;
    }
    qsizetype first = 0;
    while (first < digits.size() && digits.at(first) == u'0')
        ++first;
    qsizetype end = digits.size();
    while (end > first && digits.at(end - 1) == u'0')
        --end;
    return int(end - first);
}

bool isPlainDecimal(const QString &text)
{
    return textutil_detail::decimalDigits(text).has_value();
}

QString decimalSum(const QStringList &numbers)
{
    using namespace textutil_detail;
    QList<DecimalDigits> read;
    qsizetype places = 0;
    qsizetype whole = 0;
    for (const QString &number : numbers) {
        if (const std::optional<DecimalDigits> digits = decimalDigits(number)) {
            read.append(*digits);
            places = qMax(places, digits->places);
            whole = qMax(whole, digits->digits.size() - digits->places);
        }
    }
    // Room for the carries: a sum of n numbers has at most the digits of n more than the
    // longest.
    const qsizetype width = whole + places + QString::number(read.size()).size();
    bool negative = false;
    QString sum(width, u'0');
    for (const DecimalDigits &number : std::as_const(read)) {
        const QString digits = aligned(number, places, width);
        if (number.negative == negative) {
            sum = addDigits(sum, digits, false).right(width);
        } else if (sum >= digits) { // one length: compared as numbers
            sum = addDigits(sum, digits, true);
        } else {
            sum = addDigits(digits, sum, true);
            negative = number.negative;
        }
    }
    return written(negative, sum, places, true);
}

QString fixedDecimals(const QString &number, int places)
{
    using namespace textutil_detail;
    const std::optional<DecimalDigits> read = decimalDigits(number);
    if (!read || places < 0)
        return number;
    const qsizetype kept = qMin<qsizetype>(places, read->places);
    QString digits = read->digits.left(read->digits.size() - read->places + kept);
    if (kept < read->places && read->digits.at(digits.size()) >= u'5')
        digits = addDigits(u'0' + digits, QString(digits.size(), u'0') + u'1', false);
    return written(read->negative, digits + QString(places - kept, u'0'), places, false);
}

QString beforeNul(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

bool parseNumber(const QString &text, double *value)
{
    bool ok = false;
    const double parsed = trim(text).toDouble(&ok);
    if (ok && value)
        *value = parsed;
    return ok && std::isfinite(parsed);
}

void resizeForWriting(QString &text, qsizetype size)
{
    text.resize(size);
#ifdef Q_OS_LINUX
    // Below a few large pages the advice would cover little of the text.
    constexpr quintptr largePage = 2 * 1024 * 1024;
    if (size * qsizetype(sizeof(QChar)) < qsizetype(4 * largePage))
        return;
    const auto from = (quintptr(text.data()) + largePage - 1) & ~(largePage - 1);
    const auto to = quintptr(text.data() + size) & ~(largePage - 1);
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#endif
}

bool isAsciiDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace Text
