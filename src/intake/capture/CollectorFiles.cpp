/*
 * Manages the folder that takes the collector's downloads and reads the platform hosts from the
 * settings. CollectorRun empties the folder with DeleteFolder before a task and refuses to start
 * while missingHostKeys names a key.
 */
#include "intake/capture/CollectorFiles.h"

#include "core/AppGlobals.h"
#include "platform/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

bool DeleteFolder(const QString &path)
{
    // A drive root such as "C:\" has 3 characters and is stopped here.
    if (path.size() < 4)
        return false;
    QDir folder(path);
    if (!folder.exists())
        return false;
    const QFileInfoList entries =
        folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System |
                             QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // Whatever is skipped stays in the folder, so the rmdir at the end fails and the result is
        // false.
        if (entry.fileName().startsWith(u'.') || (entry.isDir() && !entry.isSymLink()))
            continue;
        QFile file(entry.filePath());
        // Windows does not delete a read-only file until it is made writable.
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
        if (!file.remove())
            return false;
    }
    return QDir().rmdir(path);
}

bool FolderExists(const QString &path)
{
    QString folder = path;
    // At least one character is kept, so "/" stays the root.
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return QFileInfo(folder).isDir();
}

QString CollectorDownloadFolder()
{
    return QDir(AppDir).filePath(QStringLiteral("tempCSV"));
}

namespace collectorfiles_detail {

QString hostOf(const char *key)
{
    // Trimmed, so a host of blanks alone counts as missing.
    return Settings::value(QLatin1String(key)).toString().trimmed();
}

} // namespace collectorfiles_detail

namespace CollectorHosts {

using collectorfiles_detail::hostOf;

QString taobaoLoginHost()
{
    return hostOf(TaobaoLoginHostKey);
}

QString taobaoSellerHost()
{
    return hostOf(TaobaoSellerHostKey);
}

QString paipaiSellerHost()
{
    return hostOf(PaipaiSellerHostKey);
}

QStringList missingHostKeys()
{
    QStringList missing;
    for (const char *key : {TaobaoLoginHostKey, TaobaoSellerHostKey, PaipaiSellerHostKey}) {
        if (hostOf(key).isEmpty())
            missing << QLatin1String(key);
    }
    return missing;
}

} // namespace CollectorHosts
