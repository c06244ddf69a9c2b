#include "platform/db/LiveFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStringList>

#include <sys/stat.h>

namespace Db {

namespace livefiles_detail {

// What SQLite keeps beside a database file.
const char *const Companions[] = {"", "-wal", "-shm", "-journal"};

// The file of each open handle; handles are opened on worker threads too.
struct Registry
{
    QMutex mutex;
    QHash<const void *, QString> files;
};

Registry &registry()
{
    static Registry registry;
    return registry;
}

QString absolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The path with its own links followed (a link to a name not made yet too) and its folder made
// canonical: one form for every name of a place, whether or not a file lies there.
QString canonicalName(const QString &path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo link(current);
        if (!link.isSymLink())
            break;
        const QString target = link.symLinkTarget();
        if (target.isEmpty())
            break;
        current = target;
    }
    const QFileInfo info(current);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir(folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder)
        .filePath(info.fileName());
}

bool statOf(const QString &path, struct stat *status)
{
    return ::stat(QFile::encodeName(path).constData(), status) == 0;
}

QStringList liveNames()
{
    QStringList names;
    Registry &live = registry();
    const QMutexLocker lock(&live.mutex);
    for (const QString &file : std::as_const(live.files)) {
        for (const char *companion : Companions)
            names << file + QLatin1String(companion);
    }
    names.removeDuplicates();
    return names;
}

} // namespace livefiles_detail

bool isLiveDataFile(const QString &path)
{
    using namespace livefiles_detail;
    if (path.isEmpty())
        return false;
    const QStringList names = liveNames();
    if (names.isEmpty())
        return false;
    const QString own = canonicalName(path);
    struct stat ownStatus = {};
    const bool exists = statOf(path, &ownStatus);
    for (const QString &name : names) {
        if (canonicalName(name) == own)
            return true;
        struct stat status = {};
        if (exists && statOf(name, &status) && status.st_dev == ownStatus.st_dev &&
            status.st_ino == ownStatus.st_ino)
            return true;
    }
    return false;
}

QString liveDataFileMessage(const QString &path, const QString &consequence)
{
    return QStringLiteral("“%1”是程序正在使用的数据文件，%2")
        .arg(QDir::toNativeSeparators(path),
             consequence.isEmpty() ? QStringLiteral("不能在这里打开或保存，请选择其他文件。")
                                   : consequence);
}

namespace detail {

void holdLiveFile(const void *handle, const QString &filePath)
{
    livefiles_detail::Registry &live = livefiles_detail::registry();
    const QMutexLocker lock(&live.mutex);
    live.files.insert(handle, livefiles_detail::absolute(filePath));
}

void releaseLiveFile(const void *handle)
{
    livefiles_detail::Registry &live = livefiles_detail::registry();
    const QMutexLocker lock(&live.mutex);
    live.files.remove(handle);
}

} // namespace detail

} // namespace Db
