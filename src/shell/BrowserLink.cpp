/*
 * Connects a browser to the companion program through a desktop entry, a URL scheme and a
 * bookmarklet. InstallBrowserLink() writes the entry and registers it with xdg-mime, and
 * UninstallBrowserLink() takes both away. In the browser the bookmarklet puts a page under a head
 * line with a random nonce on the clipboard and opens a link with the same nonce.
 * CompanionClickOf() then reads flag and nonce from the arguments, and TakeClickedPage() hands out
 * the clipboard page only when the two nonces agree.
 */
#include "shell/BrowserLink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // The four characters escaped below are all in this list, so a backslash is added only to an
    // argument that is also quoted.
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
    // The second pass must come after the quoting, because it also doubles the backslashes added
    // there: a$b becomes "a\$b" and then "a\\$b", while a single backslash ends up as four. A
    // percent sign is doubled because Exec lines use it for field codes such as %u.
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
    // Success needs a normal exit with code 0 within 30 seconds; a program that cannot be started
    // counts as failure too.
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
    // The equals sign belongs to the key, so a scheme whose name merely begins with this one keeps
    // its line.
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
    // A list without the scheme's line is neither rewritten nor deleted, even when it holds only
    // headers.
    if (!changed)
        return;
    if (onlyHeaders) {
        QFile::remove(fileName);
        return;
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + fileName.toStdString());
    // Splitting and joining at the same character keeps blank lines and the final newline as they
    // were.
    file.write(kept.join(u'\n').toUtf8());
}

// A text as a single-quoted script string in plain ASCII: no bookmark store or URL decoding
// can spoil it.
QString scriptText(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == u'\'' || c == u'\\' || c == u'%')
            escaped += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            escaped += c;
    }
    return escaped;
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
    // Both values go in through one arg() call, which replaces the markers in a single pass, so a
    // %2 inside the program path is not taken for the MIME type's place. %u is no arg() marker and
    // stays for the desktop to fill with the URL.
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
    // Closing flushes the buffered text, so the entry is complete on disk before xdg-mime is told
    // about it.
    file.close();
    if (!places.xdgMime({QStringLiteral("default"), QLatin1String(CompanionDesktopFile),
                         browserlink_detail::mimeType()}))
        throw std::runtime_error("xdg-mime failed");
}

void UninstallBrowserLink(const BrowserLinkPlaces &places)
{
    const QString entry = browserlink_detail::desktopPath(places);
    // A missing entry is no error, so uninstalling can be repeated. If removal fails, the
    // exception comes before the handler lists are touched.
    if (QFile::exists(entry) && !QFile::remove(entry))
        throw std::runtime_error("cannot remove " + entry.toStdString());
    browserlink_detail::removeHandlerLines(places.mimeAppsFile);
    // Older desktops keep the list beside the entries.
    browserlink_detail::removeHandlerLines(
        QDir(places.applicationsDir).filePath(QStringLiteral("mimeapps.list")));
}

bool BrowserLinkInstalled(const BrowserLinkPlaces &places)
{
    // Looks only for the entry file; whether it is still the scheme's default handler is not
    // checked.
    return QFileInfo::exists(browserlink_detail::desktopPath(places));
}

QString CompanionBookmarklet(int flag)
{
    // The copy goes through a copy event, which hands the page to the clipboard whole without
    // putting megabytes into a text box, and works on plain http pages too; the clipboard API
    // (secure pages only) is the second try. The link opens only after a copy that succeeded,
    // so Quilldesk is never started over an older clipboard.
    const char *const lines[] = {
        "(function(){",
        "var d=document,n='',r=new Uint8Array(8),i,h,ok=false;",
        "try{crypto.getRandomValues(r)}catch(e){for(i=0;i<8;i++)r[i]=Math.floor(Math.random()*256)}",
        "for(i=0;i<8;i++)n+=(256+r[i]).toString(16).slice(1);",
        "h='@HEAD@ '+n+' '+new Date().toISOString()+' '+location.href+'\\n'+",
        "d.documentElement.innerHTML;",
        "function c(e){e.clipboardData.setData('text/plain',h);e.preventDefault();ok=true}",
        "d.addEventListener('copy',c,true);",
        "try{ok=d.execCommand('copy')&&ok}catch(e){ok=false}",
        "d.removeEventListener('copy',c,true);",
        "function go(){location.href='@SCHEME@:@FLAG@/'+n}",
        "function no(){alert('@FAILED@')}",
        "if(ok)go();else if(navigator.clipboard&&navigator.clipboard.writeText)",
        "navigator.clipboard.writeText(h).then(go,no);else no()",
        "})();",
    };
    // The lines are joined without line breaks, so each must end where JavaScript can go on
    // directly. The nonce is 8 bytes of two hex digits each: 5 gives 261, "105" in hex, and "05"
    // after slice(1). That makes the 16 digits CompanionClickOf() expects.
    QString code = QStringLiteral("javascript:");
    for (const char *line : lines)
        code += QString::fromLatin1(line);
    const QString name = flag == 1 ? QStringLiteral("打印快递单-Zorbin")
                                   : QStringLiteral("订单登记-Zorbin");
    code.replace(QStringLiteral("@HEAD@"), QLatin1String(CompanionPageHead));
    code.replace(QStringLiteral("@SCHEME@"), QLatin1String(CompanionUrlScheme));
    code.replace(QStringLiteral("@FLAG@"), QString::number(flag));
    // The Chinese text is put in here because the script lines are read as Latin-1; scriptText()
    // keeps it from breaking the quotes of the alert.
    code.replace(QStringLiteral("@FAILED@"),
                 browserlink_detail::scriptText(
                     name + QStringLiteral("：没能把这个页面复制到剪贴板，没有打开 Quilldesk。"
                                           "请再点一次书签。")));
    return code;
}

CompanionClick CompanionClickOf(const QStringList &arguments)
{
    static const QRegularExpression form(
        QStringLiteral("^(?:%1:(?://)?)?([01])(?:/([0-9a-f]{16}))?/?$")
            .arg(QLatin1String(CompanionUrlScheme)),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString &argument : arguments) {
        const QRegularExpressionMatch match = form.match(argument.trimmed());
        // The first matching argument wins. The nonce is lowered because the pattern ignores case,
        // while TakeClickedPage() compares exact text.
        if (match.hasMatch())
            return {true, match.captured(1).toInt(), match.captured(2).toLower()};
    }
    return {};
}

ClickedPage TakeClickedPage(const QString &clipboardText, const CompanionClick &click)
{
    if (!click.clicked)
        return {};
    // This must come before the comparison below: an empty nonce would equal the empty field
    // between two blanks in a head line.
    if (click.nonce.isEmpty())
        return {QString(), OldBookmarkletMessage};
    const qsizetype lineEnd = clipboardText.indexOf(u'\n');
    QString head = clipboardText.left(lineEnd < 0 ? clipboardText.size() : lineEnd);
    // Tolerates a clipboard that turned the line end into CR LF; otherwise the CR would stick to
    // the last field.
    if (head.endsWith(u'\r'))
        head.chop(1);
    const QStringList fields = head.split(u' ');
    // Only the mark and the nonce are checked; the time and address after them are ignored. Text
    // without a line end cannot hold a page below its head.
    if (lineEnd < 0 || fields.size() < 2 || fields.first() != QLatin1String(CompanionPageHead))
        return {QString(), NoClickedPageMessage};
    if (fields.at(1).toLower() != click.nonce)
        return {QString(), StaleClickedPageMessage};
    return {clipboardText.mid(lineEnd + 1), QString()};
}
