#include "intake/capture/PageText.h"

#include "core/TextHelpers.h"

#include <QHash>
#include <QSet>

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
        while (m_at < m_in.size()) {
            const QChar c = m_in.at(m_at);
            if (c == u'<' && startsComment()) {
                copyUpTo(QStringLiteral("-->"));
            } else if (c == u'<' && startsTag()) {
                const QString name = tag();
                if (name == QLatin1String("SCRIPT") || name == QLatin1String("STYLE"))
                    copyRawUntilEndOf(name);
                else if (m_options.crLfBetweenElements)
                    lineBreakBeforeNextTag();
            } else {
                m_out.append(c);
                ++m_at;
            }
        }
        return m_out;
    }

private:
    bool startsComment() const { return m_in.mid(m_at, 4) == QLatin1String("<!--"); }

    bool startsTag() const
    {
        const QChar next = m_at + 1 < m_in.size() ? m_in.at(m_at + 1) : QChar();
        if (next == u'/')
            return m_at + 2 < m_in.size() && m_in.at(m_at + 2).isLetter();
        return next.isLetter();
    }

    void copyUpTo(const QString &end)
    {
        const qsizetype found = m_in.indexOf(end, m_at);
        const qsizetype stop = found < 0 ? m_in.size() : found + end.size();
        m_out.append(QStringView(m_in).mid(m_at, stop - m_at));
        m_at = stop;
    }

    void copyRawUntilEndOf(const QString &name)
    {
        const qsizetype found =
            m_in.indexOf(QStringLiteral("</") + name, m_at, Qt::CaseInsensitive);
        const qsizetype stop = found < 0 ? m_in.size() : found;
        m_out.append(QStringView(m_in).mid(m_at, stop - m_at));
        m_at = stop;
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

    // Rewrites one tag from its "<"; answers its name in capitals (opening tags only).
    QString tag()
    {
        ++m_at; // <
        const bool closing = m_in.at(m_at) == u'/';
        if (closing)
            ++m_at;
        const QString name = word().toUpper();
        m_out.append(closing ? QStringLiteral("</") : QStringLiteral("<"));
        m_out.append(name);
        while (m_at < m_in.size()) {
            skipSpaces();
            if (m_at >= m_in.size())
                break;
            const QChar c = m_in.at(m_at);
            if (c == u'>') {
                ++m_at;
                break;
            }
            if (c == u'/' || c == u'"' || c == u'\'' || c == u'=') {
                ++m_at; // a self-closing slash or a stray character
                continue;
            }
            attribute();
        }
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
        while (m_at < m_in.size() && !m_in.at(m_at).isSpace() && m_in.at(m_at) != u'>')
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
