#include "core/CompanionText.h"

#include "platform/text/TextUtil.h"

namespace companiontext_detail {

struct InitialRun
{
    int last; // the run's last code; each run starts behind the one before
    char letter;
};

// The GB2312 level-1 characters are ordered by pinyin; each initial covers one run of codes.
constexpr int FirstLevel1Code = 0xB0A1;
constexpr InitialRun Runs[] = {
    {0xB0C4, 'A'}, {0xB2C0, 'B'}, {0xB4ED, 'C'}, {0xB6E9, 'D'}, {0xB7A1, 'E'}, {0xB8C0, 'F'},
    {0xB9FD, 'G'}, {0xBBF6, 'H'}, {0xBFA5, 'J'}, {0xC0AB, 'K'}, {0xC2E7, 'L'}, {0xC4C2, 'M'},
    {0xC5B5, 'N'}, {0xC5BD, 'O'}, {0xC6D9, 'P'}, {0xC8BA, 'Q'}, {0xC8F5, 'R'}, {0xCBF9, 'S'},
    {0xCDD9, 'T'}, {0xCEF3, 'W'}, {0xD1B8, 'X'}, {0xD4D0, 'Y'}, {0xD7F9, 'Z'},
};

char initialOf(int code)
{
    if (code < FirstLevel1Code)
        return 0;
    for (const InitialRun &run : Runs) {
        if (code <= run.last)
            return run.letter;
    }
    return 0;
}

// The code's bytes as GBK text; a byte that no character takes, such as a lead byte left
// without its partner, shows as "?".
QString shownText(const QByteArray &bytes)
{
    QString text;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto lead = quint8(bytes[i]);
        if (lead < 0x80) {
            text += QLatin1Char(char(lead));
            continue;
        }
        const auto trail = i + 1 < bytes.size() ? quint8(bytes[i + 1]) : 0;
        const bool pair = lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE &&
                          trail != 0x7F;
        const QString character = pair ? Text::fromGbk(bytes.mid(i, 2)) : QString();
        if (character.size() != 1 || character == QChar::ReplacementCharacter) {
            text += u'?';
            continue;
        }
        text += character;
        ++i;
    }
    return text;
}

} // namespace companiontext_detail

namespace companion {

QString GetPinyinInitials(const QString &text)
{
    const QByteArray bytes = Text::toGbk(text);
    QByteArray code;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b1 = quint8(bytes[i]);
        if (b1 < 0xB0 || b1 > 0xF7) {
            code.append(char(b1));
            continue;
        }
        if (i + 1 == bytes.size())
            return QString();
        const auto b2 = quint8(bytes[++i]);
        if (b2 < 0xA1 || b2 > 0xFE) {
            code.append(char(b1));
            continue;
        }
        if (const char letter = companiontext_detail::initialOf(b1 * 256 + b2))
            code.append(letter);
    }
    return companiontext_detail::shownText(code);
}

} // namespace companion
