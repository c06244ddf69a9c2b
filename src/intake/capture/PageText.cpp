#include "intake/capture/PageText.h"

#include "core/TextHelpers.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace pagetext_detail {

// Attributes the old browser knew; any other attribute is the page's own.
const QSet<QString> &ordinaryAttributes()
{
    static const QSet<QString> names = {
        "abbr", "accept", "accesskey", "action", "align", "alink", "alt", "archive", "axis",
        "background", "bgcolor", "border", "cellpadding", "cellspacing", "char", "charoff",
        "charset", "checked", "cite", "class", "classid", "clear", "code", "codebase",
        "codetype", "color", "cols", "colspan", "compact", "content", "coords", "data",
        "datetime", "declare", "defer", "dir", "disabled", "enctype", "face", "for", "frame",
        "frameborder", "headers", "height", "href", "hreflang", "hspace", "http-equiv", "id",
        "ismap", "label", "lang", "language", "link", "longdesc", "marginheight",
        "marginwidth", "maxlength", "media", "method", "multiple", "name", "nohref",
        "noresize", "noshade", "nowrap", "object", "onblur", "onchange", "onclick",
        "ondblclick", "onfocus", "onkeydown", "onkeypress", "onkeyup", "onload",
        "onmousedown", "onmousemove", "onmouseout", "onmouseover", "onmouseup", "onreset",
        "onselect", "onsubmit", "onunload", "profile", "readonly", "rel", "rev", "rows",
        "rowspan", "rules", "scheme", "scope", "scrolling", "selected", "shape", "size",
        "span", "src", "standby", "start", "style", "summary", "tabindex", "target", "text",
        "title", "type", "usemap", "valign", "value", "valuetype", "version", "vlink",
        "vspace", "width", "wrap"};
    return names;
}

// The page's own attributes the markers name, spelt as the markers spell them.
const QHash<QString, QString> &ownAttributeSpellings()
{
    static const QHash<QString, QString> spellings = {{"sdealid", "sDealId"},
                                                      {"sitemtitle", "sItemTitle"},
                                                      {"nbuyeruin", "nBuyerUin"},
                                                      {"mouseaction", "mouseAction"}};
    return spellings;
}

bool isSimpleValue(const QString &value)
{
    if (value.isEmpty())
        return false;
    for (const QChar c : value) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                           (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u'.' ||
                           c == u'#';
        if (!plain)
            return false;
    }
    return true;
}

bool isNameChar(QChar c)
{
    return !c.isSpace() && c != u'>' && c != u'/' && c != u'=' && c != u'"' && c != u'\'' &&
           c != u'<';
}

bool endsUnquotedValue(QChar c)
{
    return c.isSpace() || c == u'>' || c == u'<';
}

class Rewriter
{
public:
    Rewriter(const QString &html, const OldFormOptions &options)
        : m_in(html)
        , m_options(options)
    {
        m_out.reserve(html.size() + html.size() / 8);
    }

    QString run()
    {
        // Text goes out in whole runs up to the next tag rewritten: comments, script bodies and
        // a "<" that opens no whole tag (a remark's "尺码<S<M") stay in the run as they are.
        qsizetype text = 0;
        while (true) {
            const qsizetype open = m_in.indexOf(u'<', m_at);
            if (open < 0)
                break;
            m_at = open;
            if (StartsComment(m_in, m_at)) {
                skipPast(QStringLiteral("-->"));
                continue;
            }
            const qsizetype end = TagEnd(m_in, m_at);
            if (end < 0) {
                ++m_at;
                continue;
            }
            m_out.append(QStringView(m_in).mid(text, m_at - text));
            const QString name = tag(end);
            if (name == QLatin1String("SCRIPT") || name == QLatin1String("STYLE")) {
                text = m_at;
                skipRawUntilEndOf(name);
            } else {
                if (m_options.crLfBetweenElements)
                    lineBreakBeforeNextTag();
                text = m_at;
            }
        }
        m_out.append(QStringView(m_in).mid(text));
        return m_out;
    }

private:
    void skipPast(const QString &end)
    {
        const qsizetype found = m_in.indexOf(end, m_at);
        m_at = found < 0 ? m_in.size() : found + end.size();
    }

    void skipRawUntilEndOf(const QString &name)
    {
        const qsizetype found =
            m_in.indexOf(QStringLiteral("</") + name, m_at, Qt::CaseInsensitive);
        m_at = found < 0 ? m_in.size() : found;
    }

    // Blanks and line breaks alone between two tags, with a line break among them, become
    // one CR LF, as the old browser wrote them.
    void lineBreakBeforeNextTag()
    {
        qsizetype end = m_at;
        bool lineBreak = false;
        while (end < m_in.size() && m_in.at(end).isSpace()) {
            lineBreak = lineBreak || m_in.at(end) == u'\n' || m_in.at(end) == u'\r';
            ++end;
        }
        if (!lineBreak || end >= m_in.size() || m_in.at(end) != u'<')
            return;
        m_out.append(QStringLiteral("\r\n"));
        m_at = end;
    }

    void skipSpaces()
    {
        while (m_at < m_in.size() && m_in.at(m_at).isSpace())
            ++m_at;
    }

    QString word()
    {
        const qsizetype from = m_at;
        while (m_at < m_in.size() && isNameChar(m_in.at(m_at)))
            ++m_at;
        return m_in.mid(from, m_at - from);
    }

    // Rewrites the tag from its "<" up to `end`, just behind its ">" (TagEnd); answers its
    // name in capitals (opening tags only).
    QString tag(qsizetype end)
    {
        ++m_at; // <
        const bool closing = m_in.at(m_at) == u'/';
        if (closing)
            ++m_at;
        const QString name = word().toUpper();
        m_out.append(closing ? QStringLiteral("</") : QStringLiteral("<"));
        m_out.append(name);
        while (m_at < end) {
            skipSpaces();
            if (m_at >= end)
                break;
            const QChar c = m_in.at(m_at);
            if (c == u'>') {
                ++m_at;
                break;
            }
            if (!isNameChar(c)) {
                ++m_at; // a self-closing slash or a stray character
                continue;
            }
            attribute();
        }
        m_at = end;
        m_out.append(u'>');
        return closing ? QString() : name;
    }

    void attribute()
    {
        const QString name = word().toLower();
        skipSpaces();
        QString value;
        bool hasValue = false;
        if (m_at < m_in.size() && m_in.at(m_at) == u'=') {
            ++m_at;
            skipSpaces();
            hasValue = true;
            value = attributeValue();
        }
        if (name.isEmpty())
            return;
        const bool ordinary = ordinaryAttributes().contains(name);
        m_out.append(u' ');
        if (name == QLatin1String("colspan") && m_options.colSpanSpelt)
            m_out.append(QStringLiteral("colSpan"));
        else
            m_out.append(ordinary ? name : ownAttributeSpellings().value(name, name));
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

    QString attributeValue()
    {
        if (m_at >= m_in.size())
            return QString();
        const QChar quote = m_in.at(m_at);
        if (quote == u'"' || quote == u'\'') {
            const qsizetype end = m_in.indexOf(quote, m_at + 1);
            const qsizetype stop = end < 0 ? m_in.size() : end;
            const QString value = m_in.mid(m_at + 1, stop - m_at - 1);
            m_at = end < 0 ? m_in.size() : end + 1;
            return value;
        }
        const qsizetype from = m_at;
        while (m_at < m_in.size() && !endsUnquotedValue(m_in.at(m_at)))
            ++m_at;
        return m_in.mid(from, m_at - from);
    }

    const QString &m_in;
    const OldFormOptions m_options;
    QString m_out;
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

bool StartsComment(const QString &html, qsizetype at)
{
    return QStringView(html).mid(at, 4) == QLatin1String("<!--");
}

qsizetype TagEnd(const QString &html, qsizetype at)
{
    using pagetext_detail::endsUnquotedValue;
    using pagetext_detail::isNameChar;
    const qsizetype size = html.size();
    qsizetype i = at + 1;
    if (i < size && html.at(i) == u'/')
        ++i;
    if (i >= size || !html.at(i).isLetter())
        return -1;
    // Every step below moves `i` on by at least one character, or ends.
    while (i < size && isNameChar(html.at(i)))
        ++i;
    while (true) {
        while (i < size && html.at(i).isSpace())
            ++i;
        if (i >= size)
            return -1;
        const QChar c = html.at(i);
        if (c == u'>')
            return i + 1;
        if (c == u'<')
            return -1;
        if (!isNameChar(c)) {
            ++i;
            continue;
        }
        while (i < size && isNameChar(html.at(i)))
            ++i;
        while (i < size && html.at(i).isSpace())
            ++i;
        if (i >= size || html.at(i) != u'=')
            continue;
        ++i;
        while (i < size && html.at(i).isSpace())
            ++i;
        if (i < size && (html.at(i) == u'"' || html.at(i) == u'\'')) {
            const qsizetype close = html.indexOf(html.at(i), i + 1);
            if (close < 0)
                return -1;
            i = close + 1;
        } else {
            while (i < size && !endsUnquotedValue(html.at(i)))
                ++i;
        }
    }
}

QString WithoutTags(const QString &html)
{
    if (!html.contains(u'<'))
        return html;
    QString text;
    text.reserve(html.size());
    qsizetype from = 0; // the text not yet kept begins here and runs up to `at`
    qsizetype at = 0;
    while (true) {
        const qsizetype open = html.indexOf(u'<', at);
        if (open < 0)
            break;
        qsizetype end = -1;
        if (StartsComment(html, open)) {
            const qsizetype close = html.indexOf(QStringLiteral("-->"), open + 4);
            end = close < 0 ? html.size() : close + 3;
        } else {
            end = TagEnd(html, open);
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
