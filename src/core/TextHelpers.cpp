#include "core/TextHelpers.h"

#include "core/PinyinTable.h"
#include "platform/text/TextUtil.h"

#include <QRandomGenerator>

#include <atomic>
#include <optional>

namespace texthelpers_detail {

// The two GBK bytes of one character, or false when it has no two-byte GBK form.
bool gbkPair(char32_t ucs4, unsigned char *first, unsigned char *second)
{
    const QByteArray bytes = Text::gbkCharBytes(ucs4);
    if (bytes.size() != 2 || static_cast<unsigned char>(bytes[0]) < 0x80)
        return false;
    *first = static_cast<unsigned char>(bytes[0]);
    *second = static_cast<unsigned char>(bytes[1]);
    return true;
}

// Level-1 hanzi are in pinyin order, so a code range per initial is enough.
char level1Initial(int code)
{
    static const struct
    {
        int from;
        char letter;
    } starts[] = {{5249, 'Z'}, {4925, 'Y'}, {4684, 'X'}, {4558, 'W'}, {4390, 'T'}, {4086, 'S'},
                  {4027, 'R'}, {3858, 'Q'}, {3730, 'P'}, {3722, 'O'}, {3635, 'N'}, {3472, 'M'},
                  {3212, 'L'}, {3106, 'K'}, {2787, 'J'}, {2594, 'H'}, {2433, 'G'}, {2302, 'F'},
                  {2274, 'E'}, {2078, 'D'}, {1833, 'C'}, {1637, 'B'}, {1601, 'A'}};
    for (const auto &start : starts) {
        if (code >= start.from)
            return start.letter;
    }
    return 'A';
}

// The initial for one character, or 0 when the character is kept as it is.
char pinyinInitialOf(char32_t ucs4)
{
    unsigned char first = 0;
    unsigned char second = 0;
    if (!gbkPair(ucs4, &first, &second))
        return 0;
    const int area = first - 0xA0;
    const int position = second < 0x80 ? second + 0x60 : second - 0xA0;
    const int code = area * 100 + position;
    if (code >= 1601 && code <= 5589)
        return level1Initial(code);
    const int index = (area - 56) * 94 + position - 1;
    if (index >= 0 && index < PinyinLevel2Count)
        return PinyinLevel2Initials[index];
    return 0;
}

bool isAsciiDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

const QChar FullWidthBlank(0x3000);

const char *const CapitalDigits[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};

// Place units of the integer digits, by place from the right (index 0 is the last digit).
// Past 亿亿 the group goes on with 拾, 佰, 仟 so that 20-digit amounts can be written.
const char *const CapitalUnits[] = {"圆", "拾", "佰",   "仟", "万", "拾", "佰",   "仟", "亿", "拾",
                                    "佰", "仟", "万亿", "拾", "佰", "仟", "亿亿", "拾", "佰", "仟"};

} // namespace texthelpers_detail

QString GetPinyinInitials(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            result += c;
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // Outside the basic plane: never a GB2312 character.
            result += c;
            result += text.at(++i);
            continue;
        }
        const char initial = texthelpers_detail::pinyinInitialOf(c.unicode());
        result += initial ? QChar(QLatin1Char(initial)) : c;
    }
    return result;
}

QString ExtractMobileNumber(const QString &text, QString &rest)
{
    rest.clear();
    static const QString prefixes[] = {QStringLiteral("13"), QStringLiteral("15"),
                                       QStringLiteral("18")};
    QString work = text;
    while (Text::gbkLength(work) >= 11) {
        qsizetype found = -1;
        for (const QString &prefix : prefixes) {
            const qsizetype at = work.indexOf(prefix);
            if (at >= 0 && (found < 0 || at < found))
                found = at;
        }
        if (found < 0)
            return QString();
        const QString candidate = work.mid(found, 11);
        if (candidate.size() == 11 && texthelpers_detail::isAsciiDigits(candidate)) {
            rest = Text::gbkLeft(work.mid(found + 11), 100);
            return candidate;
        }
        // Go on behind this hit; like the search field of old, only 100 bytes are kept.
        work = Text::gbkLeft(work.mid(found + 2), 100);
    }
    return QString();
}

namespace texthelpers_detail {

// Keys of different program runs (Kelvo and Quilldesk run side by side) must not collide, so
// the random part comes from a generator seeded once from the system's entropy source.
std::atomic<quint32> uniqueIdCounter{0};

} // namespace texthelpers_detail

int RandomBelow(int n)
{
    if (n <= 0)
        return 0;
    return int(QRandomGenerator::global()->bounded(quint32(n)));
}

QString NewUniqueId()
{
    static const QString alphabet =
        QStringLiteral("123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString key;
    key.reserve(24);
    for (int i = 0; i < 13; ++i)
        key += alphabet.at(RandomBelow(int(alphabet.size())));
    const quint32 counter = ++texthelpers_detail::uniqueIdCounter;
    return key + QString::number(counter);
}

QString TrimSpacesAndFullWidth(const QString &text)
{
    using texthelpers_detail::FullWidthBlank;
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text.at(start) == u' ' || text.at(start) == FullWidthBlank))
        ++start;
    while (end > start && (text.at(end - 1) == u' ' || text.at(end - 1) == FullWidthBlank))
        --end;
    return text.mid(start, end - start);
}

int CompareListTexts(const QString &a, const QString &b)
{
    auto folded = [](const QString &text) {
        QByteArray bytes = Text::toGbk(text);
        for (char &c : bytes) {
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        }
        return bytes;
    };
    const QByteArray x = folded(a);
    const QByteArray y = folded(b);
    const int common = int(qMin(x.size(), y.size()));
    for (int i = 0; i < common; ++i) {
        const auto cx = quint8(x[i]);
        const auto cy = quint8(y[i]);
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

namespace texthelpers_detail {

// The piece between the markers as it stands, untrimmed; nothing when a marker is missing or
// the end marker comes before byte `skip`.
std::optional<QString> pieceBetweenMarkers(int n, const QString &text, const QString &startMarker,
                                           int skip, const QString &endMarker)
{
    qsizetype from = 0;
    bool found = false;
    for (int i = 0; i <= n; ++i) {
        const qsizetype at = startMarker.isEmpty() ? -1 : text.indexOf(startMarker, from);
        found = at >= 0;
        if (!found)
            break;
        from = at + startMarker.size();
    }
    if (!found)
        return std::nullopt;

    const qsizetype endAt = endMarker.isEmpty() ? -1 : text.indexOf(endMarker, from);
    if (endAt < 0)
        return std::nullopt;
    skip = qMax(0, skip);
    // A character is at least one byte: a stretch this long is over every caller's limit of
    // 100000 bytes, answered without copying or counting it (a page's far end marker).
    if (endAt - from - skip > 100000)
        return std::nullopt;
    const QString before = text.mid(from, endAt - from);
    if (skip == 0)
        return before;
    const int endByte = Text::gbkLength(before);
    if (endByte < skip)
        return std::nullopt;
    return Text::gbkMid(before, skip, endByte - skip);
}



} // namespace texthelpers_detail

bool IsOverCutLimit(const QString &piece)
{
    // A character is one or two GBK bytes: only a piece of more than 50000 is counted.
    return piece.size() > 50000 && Text::gbkLength(piece) > 100000;
}

QString ExtractBetweenMarkers(int n, const QString &text, const QString &startMarker, int skip,
                              const QString &endMarker)
{
    const std::optional<QString> cut =
        texthelpers_detail::pieceBetweenMarkers(n, text, startMarker, skip, endMarker);
    if (!cut || IsOverCutLimit(*cut))
        return QStringLiteral("未知");
    return Text::trim(*cut);
}

QString ExtractBetweenMarkersDropTail(int n, const QString &text, const QString &startMarker,
                                      int skip, const QString &endMarker)
{
    const std::optional<QString> cut =
        texthelpers_detail::pieceBetweenMarkers(n, text, startMarker, skip, endMarker);
    if (!cut || IsOverCutLimit(*cut))
        return QStringLiteral("未知");
    const int bytes = Text::gbkLength(*cut);
    if (bytes <= 2)
        return QString();
    return Text::trim(Text::gbkMid(*cut, 0, bytes - 2));
}

QString ReplaceAllText(const QString &text, const QString &searchText, const QString &replacement)
{
    if (searchText.isEmpty() || !text.contains(searchText))
        return text;
    // One pass: the text read so far holds no occurrence, so the leftmost occurrence left is
    // the first one completed by reading on, and an occurrence can only be completed by the
    // search text's last character. A replacement that contains the search text is kept as
    // it is (no occurrence may begin inside or before it); any other replacement is read again
    // with what follows, so that an occurrence it completes, or a removal brings together,
    // goes as well.
    const bool selfContaining = replacement.contains(searchText);
    const QChar last = searchText.back();
    QString result;
    result.reserve(text.size());
    qsizetype kept = 0; // no occurrence begins before this point of the result
    QString again;      // a replacement still to be read, before the rest of the text
    qsizetype againAt = 0;
    qsizetype at = 0;
    while (againAt < again.size() || at < text.size()) {
        const bool fromAgain = againAt < again.size();
        const QStringView source =
            fromAgain ? QStringView(again).mid(againAt) : QStringView(text).mid(at);
        const qsizetype hit = source.indexOf(last);
        const qsizetype take = hit < 0 ? source.size() : hit + 1;
        result.append(source.left(take));
        (fromAgain ? againAt : at) += take;
        if (hit < 0 || result.size() - searchText.size() < kept ||
            !QStringView(result).endsWith(searchText))
            continue;
        result.chop(searchText.size());
        if (selfContaining) {
            result.append(replacement);
            kept = result.size();
        } else if (!replacement.isEmpty()) {
            again = replacement + again.mid(againAt);
            againAt = 0;
        }
    }
    return result;
}

int DayOfWeekOf(int year, int month, int day)
{
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int monthDays[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int dayOfYear = day;
    for (int m = 1; m < month && m <= 12; ++m)
        dayOfYear += monthDays[m - 1];
    const int y = year - 1;
    const int result = (y + y / 4 - y / 100 + y / 400 + dayOfYear) % 7;
    return result < 0 ? result + 7 : result;
}

QString AmountToChineseCapital(const QString &amount)
{
    using texthelpers_detail::CapitalDigits;
    using texthelpers_detail::CapitalUnits;

    if (amount.isEmpty() || Text::gbkLength(amount) > 30)
        return QString();

    enum class State { Start, Sign, LeadingZero, Integer, Point, Fraction };
    State state = State::Start;
    bool negative = false;
    QString integerDigits;
    QString fractionDigits;
    for (const QChar c : amount) {
        const bool digit = c >= u'0' && c <= u'9';
        switch (state) {
        case State::Start:
        case State::Sign:
            if (c == u'-' && state == State::Start) {
                negative = true;
                state = State::Sign;
            } else if (digit) {
                integerDigits += c;
                state = c == u'0' ? State::LeadingZero : State::Integer;
            } else {
                return QString();
            }
            break;
        case State::LeadingZero:
        case State::Integer:
            if (c == u'.')
                state = State::Point;
            else if (digit && state == State::Integer)
                integerDigits += c;
            else
                return QString();
            break;
        case State::Point:
        case State::Fraction:
            if (!digit)
                return QString();
            fractionDigits += c;
            state = State::Fraction;
            break;
        }
    }
    if (state != State::LeadingZero && state != State::Integer && state != State::Fraction)
        return QString();
    if (integerDigits.size() > 20)
        return QString();

    const int jiao = fractionDigits.isEmpty() ? 0 : fractionDigits.at(0).digitValue();
    const int fen = fractionDigits.size() < 2 ? 0 : fractionDigits.at(1).digitValue();
    const bool hasFraction = jiao != 0 || fen != 0;
    const bool zeroInteger = integerDigits == u"0";

    QString result;
    if (negative)
        result += QStringLiteral("负");

    if (zeroInteger) {
        if (!hasFraction)
            result += QStringLiteral("零圆");
    } else {
        const qsizetype count = integerDigits.size();
        bool zeroPending = false;
        bool groupHasDigit = false;
        for (qsizetype i = 0; i < count; ++i) {
            const int digit = integerDigits.at(i).digitValue();
            const qsizetype place = count - 1 - i; // 0 for the last digit
            const bool groupEnd = place % 4 == 0;
            if (digit == 0) {
                // A group of four zeros writes no unit (1 0000 0000 is 壹亿圆, not 壹亿万圆);
                // its zero stays pending for the next digit. The 圆 is always written.
                if (groupEnd && (groupHasDigit || place == 0)) {
                    result += QString::fromUtf8(CapitalUnits[place]);
                    zeroPending = false;
                } else {
                    zeroPending = true;
                }
            } else {
                if (zeroPending)
                    result += QString::fromUtf8(CapitalDigits[0]);
                zeroPending = false;
                result += QString::fromUtf8(CapitalDigits[digit]);
                result += QString::fromUtf8(CapitalUnits[place]);
                groupHasDigit = true;
            }
            if (groupEnd)
                groupHasDigit = false;
        }
    }

    if (!hasFraction)
        return result + QStringLiteral("整");
    if (jiao != 0)
        result += QString::fromUtf8(CapitalDigits[jiao]) + QStringLiteral("角");
    else if (!zeroInteger)
        result += QString::fromUtf8(CapitalDigits[0]);
    if (fen != 0)
        result += QString::fromUtf8(CapitalDigits[fen]) + QStringLiteral("分");
    return result;
}
