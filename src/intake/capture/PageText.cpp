#include "intake/capture/PageText.h"

#include "core/TextHelpers.h"
#include "platform/text/TextUtil.h"

#include <QHash>

#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace pagetext_detail {

using namespace Qt::StringLiterals;

// Attributes the old browser knew; any other attribute is the page's own. Every attribute of
// a page is looked up, so the names are kept by their first letter.
bool isOrdinaryAttribute(QStringView name)
{
    static const std::array<std::vector<QStringView>, 26> byFirstLetter = [] {
        std::array<std::vector<QStringView>, 26> names;
        for (const QStringView known :
             {u"abbr", u"accept", u"accesskey", u"action", u"align", u"alink", u"alt",
              u"archive", u"axis", u"background", u"bgcolor", u"border", u"cellpadding",
              u"cellspacing", u"char", u"charoff", u"charset", u"checked", u"cite", u"class",
              u"classid", u"clear", u"code", u"codebase", u"codetype", u"color", u"cols",
              u"colspan", u"compact", u"content", u"coords", u"data", u"datetime", u"declare",
              u"defer", u"dir", u"disabled", u"enctype", u"face", u"for", u"frame",
              u"frameborder", u"headers", u"height", u"href", u"hreflang", u"hspace",
              u"http-equiv", u"id", u"ismap", u"label", u"lang", u"language", u"link",
              u"longdesc", u"marginheight", u"marginwidth", u"maxlength", u"media", u"method",
              u"multiple", u"name", u"nohref", u"noresize", u"noshade", u"nowrap", u"object",
              u"onblur", u"onchange", u"onclick", u"ondblclick", u"onfocus", u"onkeydown",
              u"onkeypress", u"onkeyup", u"onload", u"onmousedown", u"onmousemove",
              u"onmouseout", u"onmouseover", u"onmouseup", u"onreset", u"onselect", u"onsubmit",
              u"onunload", u"profile", u"readonly", u"rel", u"rev", u"rows", u"rowspan",
              u"rules", u"scheme", u"scope", u"scrolling", u"selected", u"shape", u"size",
              u"span", u"src", u"standby", u"start", u"style", u"summary", u"tabindex",
              u"target", u"text", u"title", u"type", u"usemap", u"valign", u"value",
              u"valuetype", u"version", u"vlink", u"vspace", u"width", u"wrap"})
            names[known.front().unicode() - u'a'].push_back(known);
        return names;
    }();
    if (name.isEmpty() || name.front() < u'a' || name.front() > u'z')
        return false;
    for (const QStringView known : byFirstLetter[name.front().unicode() - u'a']) {
        if (known.size() == name.size() &&
            std::equal(known.begin(), known.end(), name.begin()))
            return true;
    }
    return false;
}

// The page's own attributes the markers name, spelt as the markers spell them; the empty text
// for any other name.
QStringView ownAttributeSpelling(QStringView name)
{
    static const std::pair<QLatin1StringView, QStringView> spellings[] = {
        {"sdealid"_L1, u"sDealId"},
        {"sitemtitle"_L1, u"sItemTitle"},
        {"nbuyeruin"_L1, u"nBuyerUin"},
        {"mouseaction"_L1, u"mouseAction"}};
    for (const auto &[lower, spelt] : spellings) {
        if (name.size() == lower.size() && name == lower)
            return spelt;
    }
    return {};
}

// What an ASCII character is to the tag reader; every tag is read character by character, so
// the answers come from a table, and the readers below go through the page's characters by
// pointer.
enum CharClass : unsigned char { Space = 1, NameChar = 2, EndsUnquotedValue = 4, Plain = 8 };
struct AsciiClasses
{
    unsigned char of[128];
};
constexpr AsciiClasses asciiClasses = [] {
    AsciiClasses classes{};
    for (char16_t c = 0; c < 128; ++c) {
        const bool space = c == u' ' || (c >= u'\t' && c <= u'\r');
        const bool nameChar = !space && c != u'>' && c != u'/' && c != u'=' && c != u'"' &&
                              c != u'\'' && c != u'<';
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                           (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u'.' ||
                           c == u'#';
        classes.of[c] = (space ? Space : 0) | (nameChar ? NameChar : 0) |
                     (space || c == u'>' || c == u'<' ? EndsUnquotedValue : 0) |
                     (plain ? Plain : 0);
    }
    return classes;
}();

inline bool isSpace(char16_t c)
{
    return c < 128 ? asciiClasses.of[c] & Space : QChar(c).isSpace();
}

inline bool isNameChar(char16_t c)
{
    return c < 128 ? asciiClasses.of[c] & NameChar : !QChar(c).isSpace();
}

inline bool endsUnquotedValue(char16_t c)
{
    return c < 128 ? asciiClasses.of[c] & EndsUnquotedValue : QChar(c).isSpace();
}

// A value the old browser wrote without quotes: letters, digits, "-", "_", "." and "#".
bool isSimpleValue(QStringView value)
{
    if (value.isEmpty())
        return false;
    const char16_t *const text = value.utf16();
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (text[i] >= 128 || !(asciiClasses.of[text[i]] & Plain))
            return false;
    }
    return true;
}

// The next "<" at or after `from`, or -1. Tags stand a few characters apart, where a plain loop
// is quicker than a search call.
qsizetype nextOpen(QStringView html, qsizetype from)
{
    const char16_t *const text = html.utf16();
    const qsizetype size = html.size();
    for (qsizetype i = from; i < size; ++i) {
        if (text[i] == u'<')
            return i;
    }
    return -1;
}

bool startsComment(QStringView html, qsizetype at)
{
    const char16_t *const text = html.utf16();
    return at + 3 < html.size() && text[at] == u'<' && text[at + 1] == u'!' &&
           text[at + 2] == u'-' && text[at + 3] == u'-';
}

// The next place of one character at or after a place, for a reader whose places mostly grow:
// a search answers every later search from a place up to what it found, and one that found
// nothing answers every later one, so a run of searches reads the text about once.
class NextOf
{
public:
    NextOf(QStringView text, QChar c)
        : m_text(text)
        , m_c(c)
    {}

    qsizetype from(qsizetype at)
    {
        if (m_from < 0 || at < m_from || (m_found >= 0 && at > m_found)) {
            m_from = at;
            m_found = m_text.indexOf(m_c, at);
        }
        return m_found;
    }

private:
    QStringView m_text;
    QChar m_c;
    qsizetype m_from = -1;  // where the last search began
    qsizetype m_found = -1; // what it found: no m_c stands from m_from up to it
};

// Reads the tags of one text, for a reader going through the text from its start. A tag is "<"
// or "</" and a letter, its name and attributes, quoted values free to hold any character; a
// "<" outside quotes before the ">", or the end of the text, makes the first "<" plain text (a
// remark's "尺码<S<M", an unclosed "<td class=x <span>"). The reader remembers where quotes
// close and from which place behind a quote a tag failed, so a page of tags whose quotes close
// far away, or never, is read once and not once per tag.
class TagReader
{
public:
    explicit TagReader(QStringView html)
        : m_html(html)
        , m_doubleQuotes(html, u'"')
        , m_singleQuotes(html, u'\'')
    {}

    // Reads the tag whose "<" stands at `at`, telling `parts` its name (name(name, closing))
    // and then each attribute (attribute(name, value, hasValue)); answers the place just
    // behind its ">", or -1 when the "<" opens no whole tag (after which what `parts` was told
    // is no tag's).
    template <typename Parts>
    qsizetype tagEnd(qsizetype at, Parts &parts)
    {
        const qsizetype size = m_html.size();
        const char16_t *const html = m_html.utf16();
        qsizetype i = at + 1;
        const bool closing = i < size && html[i] == u'/';
        if (closing)
            ++i;
        if (i >= size || !QChar(html[i]).isLetter())
            return -1;
        // Every step below moves `i` on by at least one character, or ends.
        const qsizetype nameFrom = i;
        while (i < size && isNameChar(html[i]))
            ++i;
        parts.name(m_html.sliced(nameFrom, i - nameFrom), closing);
        // The rest of a tag behind a quoted value depends on that place alone.
        qsizetype resumed = -1;
        const auto fail = [&] {
            if (resumed >= 0)
                m_failsBehind = resumed;
            return qsizetype(-1);
        };
        while (true) {
            while (i < size && isSpace(html[i]))
                ++i;
            if (i >= size)
                return fail();
            const char16_t c = html[i];
            if (c == u'>')
                return i + 1;
            if (c == u'<')
                return fail();
            if (!isNameChar(c)) {
                ++i; // a self-closing slash or a stray character
                continue;
            }
            const qsizetype attributeFrom = i;
            while (i < size && isNameChar(html[i]))
                ++i;
            const QStringView attribute = m_html.sliced(attributeFrom, i - attributeFrom);
            while (i < size && isSpace(html[i]))
                ++i;
            if (i >= size || html[i] != u'=') {
                parts.attribute(attribute, QStringView(), false);
                continue;
            }
            ++i;
            while (i < size && isSpace(html[i]))
                ++i;
            if (i < size && (html[i] == u'"' || html[i] == u'\'')) {
                const qsizetype close =
                    (html[i] == u'"' ? m_doubleQuotes : m_singleQuotes).from(i + 1);
                if (close < 0)
                    return fail();
                parts.attribute(attribute, m_html.sliced(i + 1, close - i - 1), true);
                i = close + 1;
                if (i == m_failsBehind)
                    return -1;
                resumed = i;
            } else {
                const qsizetype valueFrom = i;
                while (i < size && !endsUnquotedValue(html[i]))
                    ++i;
                parts.attribute(attribute, m_html.sliced(valueFrom, i - valueFrom), true);
            }
        }
    }

private:
    QStringView m_html;
    NextOf m_doubleQuotes;
    NextOf m_singleQuotes;
    qsizetype m_failsBehind = -1; // a tag read on from here fails
};

// A tag reader's listener that keeps nothing: where a tag ends is all that is asked.
struct NoParts
{
    void name(QStringView, bool) {}
    void attribute(QStringView, QStringView, bool) {}
};

// Text written through a pointer into room made ahead, so the small pieces of a rewritten tag
// cost no call each.
class TextWriter
{
public:
    explicit TextWriter(qsizetype expected)
    {
        Text::resizeForWriting(m_text, expected);
        m_data = m_text.data();
    }

    void append(QStringView piece)
    {
        makeRoom(piece.size());
        std::memcpy(m_data + m_size, piece.data(), piece.size() * sizeof(QChar));
        m_size += piece.size();
    }
    void append(QChar c)
    {
        makeRoom(1);
        m_data[m_size++] = c;
    }
    // Appends `word` in capitals or in small letters.
    enum class LetterCase { Upper, Lower };
    void appendInCase(QStringView word, LetterCase letterCase)
    {
        makeRoom(word.size());
        QChar *out = m_data + m_size;
        const char16_t *const in = word.utf16();
        for (qsizetype i = 0; i < word.size(); ++i) {
            const char16_t c = in[i];
            if (c >= 0x80) {
                // Beyond ASCII a letter may change its length in another case.
                append(letterCase == LetterCase::Upper ? word.toString().toUpper()
                                                       : word.toString().toLower());
                return;
            }
            const bool change = letterCase == LetterCase::Upper ? (c >= u'a' && c <= u'z')
                                                                : (c >= u'A' && c <= u'Z');
            out[i] = QChar(char16_t(change ? c ^ 0x20 : c));
        }
        m_size += word.size();
    }

    qsizetype size() const { return m_size; }
    void truncate(qsizetype size) { m_size = size; }
    QStringView writtenFrom(qsizetype at) const { return QStringView(m_data + at, m_size - at); }

    QString take()
    {
        m_text.resize(m_size);
        m_data = nullptr;
        return std::move(m_text);
    }

private:
    void makeRoom(qsizetype count)
    {
        if (m_size + count <= m_text.size())
            return;
        QString larger;
        Text::resizeForWriting(larger, qMax(m_text.size() * 2, m_size + count));
        std::copy(m_data, m_data + m_size, larger.data());
        m_text = std::move(larger);
        m_data = m_text.data();
    }

    QString m_text;
    QChar *m_data = nullptr;
    qsizetype m_size = 0;
};

// Writes each tag the reader reads in the old browser's form.
class OldFormTag
{
public:
    OldFormTag(TextWriter &out, const OldFormOptions &options)
        : m_out(out)
        , m_options(options)
    {}

    // The end tag that closes the text of the script or style the tag opens, whose text is no
    // markup; the empty text for any other tag.
    QLatin1StringView rawEnd;

    void name(QStringView name, bool closing)
    {
        m_out.append(u'<');
        if (closing)
            m_out.append(u'/');
        const qsizetype nameAt = m_out.size();
        m_out.appendInCase(name, TextWriter::LetterCase::Upper);
        const QStringView written = m_out.writtenFrom(nameAt);
        rawEnd = {};
        if (!closing && written.size() == 6 && written == "SCRIPT"_L1)
            rawEnd = "</SCRIPT"_L1;
        else if (!closing && written.size() == 5 && written == "STYLE"_L1)
            rawEnd = "</STYLE"_L1;
    }

    void attribute(QStringView given, QStringView value, bool hasValue)
    {
        m_out.append(u' ');
        const qsizetype nameAt = m_out.size();
        m_out.appendInCase(given, TextWriter::LetterCase::Lower);
        const QStringView name = m_out.writtenFrom(nameAt);
        const bool ordinary = isOrdinaryAttribute(name);
        QStringView spelt;
        if (m_options.colSpanSpelt && name.size() == 7 && name == "colspan"_L1)
            spelt = u"colSpan";
        else if (!ordinary)
            spelt = ownAttributeSpelling(name);
        if (!spelt.isEmpty()) {
            m_out.truncate(nameAt);
            m_out.append(spelt);
        }
        if (!hasValue)
            return;
        m_out.append(u'=');
        if (ordinary && isSimpleValue(value)) {
            m_out.append(value);
        } else {
            m_out.append(u'"');
            m_out.append(value);
            m_out.append(u'"');
        }
    }

private:
    TextWriter &m_out;
    const OldFormOptions &m_options;
};

class Rewriter
{
public:
    Rewriter(QStringView html, const OldFormOptions &options)
        : m_in(html)
        , m_options(options)
        , m_tags(html)
        , m_out(html.size() + html.size() / 4 + 16)
    {}

    QString run()
    {
        // Text goes out in whole runs up to the next tag rewritten: comments, script bodies and
        // a "<" that opens no whole tag (a remark's "尺码<S<M") stay in the run as they are.
        OldFormTag tag(m_out, m_options);
        qsizetype text = 0;
        while (true) {
            const qsizetype open = nextOpen(m_in, m_at);
            if (open < 0)
                break;
            m_at = open;
            if (startsComment(m_in, m_at)) {
                skipPast(u"-->");
                continue;
            }
            // The tag is written as it is read; one that is none is taken back, its "<" left
            // to the text.
            m_out.append(m_in.sliced(text, open - text));
            text = open;
            const qsizetype tagAt = m_out.size();
            const qsizetype end = m_tags.tagEnd(open, tag);
            if (end < 0) {
                m_out.truncate(tagAt);
                ++m_at;
                continue;
            }
            m_out.append(u'>');
            m_at = text = end;
            if (!tag.rawEnd.isEmpty())
                skipRawUntil(tag.rawEnd);
            else if (m_options.crLfBetweenElements)
                lineBreakBeforeNextTag(text);
        }
        m_out.append(m_in.sliced(text));
        return m_out.take();
    }

private:
    void skipPast(QStringView end)
    {
        const qsizetype found = m_in.indexOf(end, m_at);
        m_at = found < 0 ? m_in.size() : found + end.size();
    }

    void skipRawUntil(QLatin1StringView endTag)
    {
        const qsizetype found = m_in.indexOf(endTag, m_at, Qt::CaseInsensitive);
        m_at = found < 0 ? m_in.size() : found;
    }

    // Blanks and line breaks alone between two tags, with a line break among them, become
    // one CR LF, as the old browser wrote them; `text` moves behind them.
    void lineBreakBeforeNextTag(qsizetype &text)
    {
        const char16_t *const in = m_in.utf16();
        qsizetype end = m_at;
        bool lineBreak = false;
        while (end < m_in.size() && isSpace(in[end])) {
            lineBreak = lineBreak || in[end] == u'\n' || in[end] == u'\r';
            ++end;
        }
        if (!lineBreak || end >= m_in.size() || in[end] != u'<')
            return;
        m_out.append(u'\r');
        m_out.append(u'\n');
        m_at = text = end;
    }

    QStringView m_in;
    const OldFormOptions m_options;
    TagReader m_tags;
    TextWriter m_out;
    qsizetype m_at = 0;
};

} // namespace pagetext_detail

QString NormaliseBodyHtml(const QString &html, const OldFormOptions &options)
{
    return pagetext_detail::Rewriter(html, options).run();
}

QString PageTextOfBody(const QString &html)
{
    QString text = ReplaceAllText(NormaliseBodyHtml(html), QStringLiteral("amp;"), QString());
    return ReplaceAllText(text, QStringLiteral("&nbsp;"), QStringLiteral(" "));
}

QString WithoutTags(const QString &html)
{
    using pagetext_detail::startsComment;
    if (!html.contains(u'<'))
        return html;
    QString text;
    text.reserve(html.size());
    pagetext_detail::TagReader tags(html);
    pagetext_detail::NoParts parts;
    qsizetype from = 0; // the text not yet kept begins here and runs up to `at`
    qsizetype at = 0;
    while (true) {
        const qsizetype open = html.indexOf(u'<', at);
        if (open < 0)
            break;
        qsizetype end = -1;
        if (startsComment(html, open)) {
            const qsizetype close = html.indexOf(QStringLiteral("-->"), open + 4);
            end = close < 0 ? html.size() : close + 3;
        } else {
            end = tags.tagEnd(open, parts);
        }
        if (end < 0) {
            at = open + 1; // a "<" that opens no whole tag is text
            continue;
        }
        text.append(QStringView(html).mid(from, open - from));
        from = at = end;
    }
    text.append(QStringView(html).mid(from));
    return text;
}

namespace pagetext_detail {

// The named references a seller's page writes; the browsers write only the first five and
// "nbsp".
const QHash<QString, QString> &namedReferences()
{
    static const QHash<QString, QString> references = {
        {"amp", "&"},     {"lt", "<"},      {"gt", ">"},      {"quot", "\""},   {"apos", "'"},
        {"nbsp", " "},    {"yen", "¥"},     {"copy", "©"},    {"reg", "®"},      {"middot", "·"},
        {"times", "×"},   {"divide", "÷"},  {"ndash", "–"},   {"mdash", "—"},    {"lsquo", "‘"},
        {"rsquo", "’"},   {"ldquo", "“"},   {"rdquo", "”"},   {"hellip", "…"},   {"laquo", "«"},
        {"raquo", "»"}};
    return references;
}

// The character of a numeric reference's digits ("#65", "#x41"), or nothing.
std::optional<QString> numericReference(QStringView digits)
{
    const bool hex = digits.size() > 1 && (digits.at(1) == u'x' || digits.at(1) == u'X');
    const QStringView number = digits.mid(hex ? 2 : 1);
    if (number.isEmpty() || number.size() > 8)
        return std::nullopt;
    bool ok = false;
    const uint code = number.toUInt(&ok, hex ? 16 : 10);
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    const char32_t character = code;
    return QString::fromUcs4(&character, 1);
}

} // namespace pagetext_detail

QString DecodeCharacterReferences(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    // The longest reference the table or a number can give, "&#x10FFFF;" included.
    constexpr qsizetype longest = 10;
    QString decoded;
    decoded.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype amp = text.indexOf(u'&', at);
        if (amp < 0) {
            decoded.append(QStringView(text).mid(at));
            break;
        }
        decoded.append(QStringView(text).mid(at, amp - at));
        at = amp + 1;
        const qsizetype found = QStringView(text).mid(at, longest + 1).indexOf(u';');
        if (found < 0) {
            decoded.append(u'&');
            continue;
        }
        const qsizetype semicolon = at + found;
        const QStringView name = QStringView(text).mid(at, found);
        std::optional<QString> character;
        if (name.startsWith(u'#')) {
            character = pagetext_detail::numericReference(name);
        } else {
            const auto &named = pagetext_detail::namedReferences();
            const auto known = named.constFind(name.toString());
            if (known != named.constEnd())
                character = known.value();
        }
        if (!character) {
            decoded.append(u'&');
            continue;
        }
        decoded.append(*character);
        at = semicolon + 1;
    }
    return decoded;
}
