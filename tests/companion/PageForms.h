#pragma once

#include <QRegularExpression>
#include <QString>

// A test page written in the old browser's form as today's browsers write it: lower-case tag
// names and every plain attribute value quoted.
inline QString AsTodaysBrowserWrites(const QString &page)
{
    static const QRegularExpression tag("<(/?)([A-Za-z]+)");
    static const QRegularExpression value("([A-Za-z]+)=([^\\s>\"]+)(?=[\\s>])");
    QString out;
    qsizetype last = 0;
    for (auto it = tag.globalMatch(page); it.hasNext();) {
        const auto m = it.next();
        out += page.mid(last, m.capturedStart() - last) + "<" + m.captured(1) +
               m.captured(2).toLower();
        last = m.capturedEnd();
    }
    out += page.mid(last);
    out.replace(value, "\\1=\"\\2\"");
    out.replace("colSpan=", "colspan=");
    return out;
}
