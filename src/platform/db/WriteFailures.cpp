#include "platform/db/WriteFailures.h"

#include "platform/db/Database.h"
#include "platform/db/FileWrites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Db {

namespace writefailures_detail {

bool refusedBySystem(int systemError)
{
    return systemError == EACCES || systemError == EPERM || systemError == EROFS;
}

QString shown(const QString &path)
{
    return QStringLiteral("“") + QDir::toNativeSeparators(path) + QStringLiteral("”");
}

bool diskReadOnly(const QString &folder)
{
    struct statvfs status = {};
    return ::statvfs(QFile::encodeName(folder).constData(), &status) == 0 &&
           (status.f_flag & ST_RDONLY) != 0;
}

bool writable(const QString &path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// Which of the file, its folder and its disk refuses the write, as far as the system tells.
QString readOnlyReason(const WriteFailure &failure, const QString &role)
{
    const QString folder = QFileInfo(failure.path).absolutePath();
    if (failure.systemError == EROFS || diskReadOnly(folder))
        return QStringLiteral("%1所在的磁盘（%2）是只读的，不能写入")
            .arg(role, QDir::toNativeSeparators(folder));
    // SQLite could not make the log beside the file, or the program a file of its own there.
    const bool notMade = failure.sqliteCode == SQLITE_READONLY_DIRECTORY ||
                         ((failure.making || (failure.sqliteCode & 0xff) == SQLITE_CANTOPEN) &&
                          refusedBySystem(failure.systemError));
    if (notMade || !writable(folder))
        return QStringLiteral("%1所在的文件夹%2是只读的，不能写入").arg(role, shown(folder));
    if (!failure.making && QFileInfo::exists(failure.path) && !writable(failure.path))
        return QStringLiteral("%1%2是只读的，不能写入").arg(role, shown(failure.path));
    return QStringLiteral("%1或它所在的文件夹是只读的，不能写入").arg(role);
}

} // namespace writefailures_detail

WriteFailure writeFailureOf(const SqlError &error)
{
    WriteFailure failure;
    failure.path = error.filePath();
    failure.sqliteCode = error.extendedCode() ? error.extendedCode() : error.resultCode();
    failure.systemError = error.systemError();
    return failure;
}

WriteFailure writeFailureOf(sqlite3 *handle)
{
    WriteFailure failure;
    if (!handle)
        return failure;
    failure.sqliteCode = sqlite3_extended_errcode(handle);
    const char *file = sqlite3_db_filename(handle, "main");
    failure.path = file ? QString::fromUtf8(file) : QString();
    // SQLite keeps the errno of the last failed opening, read or write of a file, so it belongs
    // only to a failure of that kind.
    const int primary = failure.sqliteCode & 0xff;
    if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN)
        failure.systemError = sqlite3_system_errno(handle);
    return failure;
}

WriteTrouble troubleOf(const WriteFailure &failure)
{
    using namespace writefailures_detail;
    switch (failure.systemError) {
    case ENOSPC:
    case EDQUOT:
        return WriteTrouble::DiskFull;
    case EIO:
        return WriteTrouble::DiskError;
    default:
        if (refusedBySystem(failure.systemError))
            return WriteTrouble::ReadOnly;
        break;
    }
    switch (failure.sqliteCode & 0xff) {
    case SQLITE_FULL:
        return WriteTrouble::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return WriteTrouble::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return WriteTrouble::OtherProgramWriting;
    case SQLITE_IOERR:
        return WriteTrouble::DiskError;
    case SQLITE_CANTOPEN: {
        // A file beside the data file (its log) that could not be made or opened: on a disk
        // mounted read-only SQLite reports the second try, to read, which finds no file.
        const QString folder = QFileInfo(failure.path).absolutePath();
        if (!failure.path.isEmpty() && (diskReadOnly(folder) || !writable(folder)))
            return WriteTrouble::ReadOnly;
        break;
    }
    default:
        break;
    }
    return WriteTrouble::None;
}

QString writeFailureReason(const WriteFailure &failure, const QString &role, qint64 neededBytes)
{
    using namespace writefailures_detail;
    switch (troubleOf(failure)) {
    case WriteTrouble::DiskFull: {
        const qint64 room = FileWrites::bytesAvailable(QFileInfo(failure.path).absolutePath());
        QString reason = QStringLiteral("磁盘空间不足：%1所在的磁盘只剩 %2 可用")
                             .arg(role, sizeText(qMax<qint64>(0, room)));
        if (neededBytes > 0)
            reason += QStringLiteral("，约需 %1").arg(sizeText(neededBytes));
        return reason;
    }
    case WriteTrouble::ReadOnly:
        return readOnlyReason(failure, role);
    case WriteTrouble::OtherProgramWriting:
        return OtherProgramWritingMessage.chopped(1);
    case WriteTrouble::DiskError:
        return QStringLiteral("读写%1%2时磁盘出错")
            .arg(role, failure.path.isEmpty() ? QString() : shown(failure.path));
    case WriteTrouble::None:
        break;
    }
    return failure.text.isEmpty() ? QStringLiteral("不能写入%1").arg(role) : failure.text;
}

QString sentence(const QString &text)
{
    if (text.isEmpty() || QStringLiteral("。！？").contains(text.back()))
        return text;
    return text + QStringLiteral("。");
}

qint64 sessionRoom(qint64 pageSize)
{
    // The log is folded back once it holds 1,000 pages, each behind a frame header; its index
    // takes one region of 32 KB.
    return (pageSize + 24) * 1000 + 32 + 32 * 1024;
}

QString sizeText(qint64 bytes)
{
    constexpr double Mega = 1024.0 * 1024.0;
    if (bytes >= 1024 * 1024 * 1024)
        return QString::number(double(bytes) / (Mega * 1024.0), 'f', 1) + QStringLiteral(" GB");
    if (bytes >= 1024 * 1024)
        return QString::number(double(bytes) / Mega, 'f', 1) + QStringLiteral(" MB");
    // Some bytes are at least 1 KB; none are none.
    return QString::number((qMax<qint64>(0, bytes) + 1023) / 1024) + QStringLiteral(" KB");
}

} // namespace Db
