#include "shell/BrowserLink.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>

#include <stdexcept>

namespace browserlink_detail {

QString mimeType()
{
    return QStringLiteral("x-scheme-handler/") + QLatin1String(CompanionUrlScheme);
}

QString desktopPath(const BrowserLinkPlaces &places)
{
    return QDir(places.applicationsDir).filePath(QLatin1String(CompanionDesktopFile));
}

// One argument of an Exec line: quoted when it holds a reserved character, with the
// characters that are special inside the quotes escaped, then the string-level escapes of a
// desktop entry value on top. Plain paths stay unquoted, as simple launchers expect.
QString execArgument(const QString &value)
{
    static const QString reserved = QStringLiteral(" \t\n\r\"'\\><~|&;$*?#()`");
    bool needsQuotes = value.isEmpty();
    for (const QChar c : value)
        needsQuotes = needsQuotes || reserved.contains(c);
    QString quoted = needsQuotes ? QStringLiteral("\"") : QString();
    for (const QChar c : value) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    if (needsQuotes)
        quoted += u'"';
    QString escaped;
    for (const QChar c : quoted) {
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else if (c == u'%')
            escaped += QStringLiteral("%%");
        else
            escaped += c;
    }
    return escaped;
}

bool runXdgMime(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdg-mime"), arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Drops the scheme's handler lines from a mimeapps.list; a file left with nothing but
// group headers was made by the install and goes too.
void removeHandlerLines(const QString &fileName)
{
    QFile file(fileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    file.close();
    const QString key = mimeType() + u'=';
    QStringList kept;
    bool changed = false;
    bool onlyHeaders = true;
    for (const QString &line : lines) {
        if (line.trimmed().startsWith(key)) {
            changed = true;
            continue;
        }
        kept << line;
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(u'['))
            onlyHeaders = false;
    }
    if (!changed)
        return;
    if (onlyHeaders) {
        QFile::remove(fileName);
        return;
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + fileName.toStdString());
    file.write(kept.join(u'\n').toUtf8());
}

} // namespace browserlink_detail

BrowserLinkPlaces DefaultBrowserLinkPlaces()
{
    BrowserLinkPlaces places;
    places.applicationsDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                             QStringLiteral("/applications");
    places.mimeAppsFile = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                          QStringLiteral("/mimeapps.list");
    places.xdgMime = browserlink_detail::runXdgMime;
    return places;
}

QString CompanionDesktopEntry(const QString &programFile)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=订单登记-Zorbin\n"
                          "Comment=Hands a web page on the clipboard to Quilldesk\n"
                          "Exec=%1 %u\n"
                          "NoDisplay=true\n"
                          "Terminal=false\n"
                          "MimeType=%2;\n")
        .arg(browserlink_detail::execArgument(programFile), browserlink_detail::mimeType());
}

void InstallBrowserLink(const QString &programFile, const BrowserLinkPlaces &places)
{
    if (!QDir().mkpath(places.applicationsDir))
        throw std::runtime_error("cannot create " + places.applicationsDir.toStdString());
    QFile file(browserlink_detail::desktopPath(places));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(CompanionDesktopEntry(programFile).toUtf8()) < 0)
        throw std::runtime_error("cannot write " + file.fileName().toStdString());
    file.close();
    if (!places.xdgMime({QStringLiteral("default"), QLatin1String(CompanionDesktopFile),
                         browserlink_detail::mimeType()}))
        throw std::runtime_error("xdg-mime failed");
}

void UninstallBrowserLink(const BrowserLinkPlaces &places)
{
    const QString entry = browserlink_detail::desktopPath(places);
    if (QFile::exists(entry) && !QFile::remove(entry))
        throw std::runtime_error("cannot remove " + entry.toStdString());
    browserlink_detail::removeHandlerLines(places.mimeAppsFile);
    // Older desktops keep the list beside the entries.
    browserlink_detail::removeHandlerLines(
        QDir(places.applicationsDir).filePath(QStringLiteral("mimeapps.list")));
}

bool BrowserLinkInstalled(const BrowserLinkPlaces &places)
{
    return QFileInfo::exists(browserlink_detail::desktopPath(places));
}

QString CompanionBookmarklet(int flag)
{
    // execCommand works on plain http pages too, where the async clipboard API is refused.
    return QStringLiteral("javascript:(function(){var t=document.createElement('textarea');"
                          "t.value=document.documentElement.innerHTML;document.body.appendChild(t);"
                          "t.select();document.execCommand('copy');document.body.removeChild(t);"
                          "location.href='%1:%2';})();")
        .arg(QLatin1String(CompanionUrlScheme))
        .arg(flag);
}

int CompanionFlag(const QStringList &arguments)
{
    static const QRegularExpression form(
        QStringLiteral("^(?:%1:(?://)?)?([01])/?$").arg(QLatin1String(CompanionUrlScheme)),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString &argument : arguments) {
        const QRegularExpressionMatch match = form.match(argument.trimmed());
        if (match.hasMatch())
            return match.captured(1).toInt();
    }
    return 0;
}

QString ReadClipboardPage()
{
    QString text = QGuiApplication::clipboard()->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}
