#include "shell/BackupFiles.h"

#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/DataFiles.h"
#include "platform/db/FileWrites.h"
#include "platform/db/LiveFiles.h"
#include "platform/db/RawDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace BackupFiles {

using Db::RawDb;

namespace backupfiles_detail {

const char *const KeepNamePattern = "^(\\d{8})_\\d{6}_Kelvo_keep(_\\d+)?\\.bak$";

// Notes in *failure what kept `path` from being written (or read) and answers false.
bool fail(Db::WriteFailure *failure, const QString &path, int systemError, int sqliteCode = 0,
          const QString &text = QString())
{
    if (failure)
        *failure = {path, sqliteCode, systemError, false, text};
    return false;
}

// Makes a rename durable: the folder's entry is written out too.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Nothing is ever written over a file the programs have open through SQLite.
bool refuseLiveFile(const QString &path, Db::WriteFailure *failure)
{
    return fail(failure, path, 0, 0, Db::liveDataFileMessage(path, QStringLiteral("不能覆盖")));
}

} // namespace backupfiles_detail

namespace backupfiles_detail {

// The file's bytes from SQLite's own handle of it: a descriptor of our own would drop the
// process's locks on the file when closed.
bool readFile(sqlite3_file *file, const QString &path, qint64 offset, char *buffer, int size,
              Db::WriteFailure *failure)
{
    const int rc = file->pMethods->xRead(file, buffer, size, offset);
    return rc == SQLITE_OK || fail(failure, path, 0, rc);
}

enum class FastCopy { Done, Retry, Failed };

// Exit codes of the copying child beyond errno values, which are those of the copy's writing.
constexpr int ChildOtherFile = 250; // the path no longer names the file under the transaction
constexpr int ChildShort = 251;     // the file ended before the database did
constexpr int ChildUnread = 252;    // the data file could not be read

bool writeAtOnce(int fd, const char *data, size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
        offset += written;
    }
    return true;
}

// The child's work: the first `size` bytes of the file at `source` (which must be the file
// `id` names) into `target` by the kernel's own copy, marked as needing no write-ahead log and
// synced. Only system calls: the child of a threaded process may take no lock. Returns the
// exit code.
int copyInChild(const char *source, const struct stat &id, const char *target, off_t size)
{
    const int in = ::open(source, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return ChildUnread;
    struct stat opened = {};
    if (::fstat(in, &opened) != 0 || opened.st_dev != id.st_dev || opened.st_ino != id.st_ino)
        return ChildOtherFile;
    const int out = ::open(target, O_RDWR | O_TRUNC | O_CLOEXEC);
    if (out < 0)
        return errno;
    off_t read = 0;
    off_t written = 0;
    bool sendOnly = false; // copy_file_range refused (another file system): sendfile instead
    while (written < size) {
        const size_t chunk = size_t(qMin<off_t>(size - written, off_t(1) << 30));
        ssize_t n = -1;
        if (!sendOnly) {
            n = ::copy_file_range(in, &read, out, &written, chunk, 0);
            if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
                          errno == EOPNOTSUPP || errno == EPERM)) {
                sendOnly = true;
                continue;
            }
        } else {
            if (::lseek(out, written, SEEK_SET) != written)
                return errno;
            n = ::sendfile(out, in, &read, chunk);
            if (n > 0)
                written += n;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ChildShort;
    }
    // The copy is one self-contained file: its header says so (no write-ahead log).
    unsigned char mode[2] = {0, 0};
    if (::pread(out, mode, 2, 18) == 2 && mode[0] == 2 && mode[1] == 2) {
        const char plain[2] = {1, 1};
        if (!writeAtOnce(out, plain, 2, 18))
            return errno ? errno : EIO;
    }
    if (::fsync(out) != 0)
        return errno;
    return 0;
}

// Copies the file by the kernel in a short-lived child process. Closing a descriptor of the
// data file here would drop every lock SQLite holds on it in this process (POSIX locks belong
// to the process), and SQLite keeps its own descriptor to itself; the child's descriptor and
// its closing are the child's alone. Nothing when no child could be made.
std::optional<FastCopy> copyByKernel(const QString &source, const struct stat &id,
                                     const QString &target, qint64 size, Db::WriteFailure *failure)
{
    const QByteArray sourcePath = QFile::encodeName(source);
    const QByteArray targetPath = QFile::encodeName(target);
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0)
        ::_exit(copyInChild(sourcePath.constData(), id, targetPath.constData(), off_t(size)));
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            fail(failure, target, 0, 0, QStringLiteral("复制被中断"));
            return FastCopy::Failed;
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return FastCopy::Done;
    if (WIFEXITED(status) && WEXITSTATUS(status) == ChildOtherFile)
        return FastCopy::Retry;
    if (!WIFEXITED(status))
        fail(failure, target, 0, 0, QStringLiteral("复制被中断"));
    else if (WEXITSTATUS(status) == ChildShort)
        fail(failure, source, 0, 0, QStringLiteral("数据文件比它所记的长度短，可能已损坏"));
    else if (WEXITSTATUS(status) == ChildUnread)
        fail(failure, source, 0, 0, QStringLiteral("不能读取数据文件"));
    else
        fail(failure, target, WEXITSTATUS(status));
    return FastCopy::Failed;
}

bool writeAll(int fd, const QString &path, const char *data, qint64 size, Db::WriteFailure *failure)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return fail(failure, path, written < 0 ? errno : ENOSPC);
        data += written;
        size -= written;
    }
    return true;
}

// The same through this process: read by SQLite's own handle of the file, written in large
// blocks.
FastCopy copyThroughBlocks(sqlite3_file *file, const QString &source, const QString &target,
                           qint64 size, Db::WriteFailure *failure)
{
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        fail(failure, target, errno);
        return FastCopy::Failed;
    }
    constexpr qint64 BlockSize = 8 << 20;
    QByteArray buffer(int(qMin<qint64>(BlockSize, qMax<qint64>(size, 1))), Qt::Uninitialized);
    bool ok = true;
    for (qint64 offset = 0; ok && offset < size; offset += BlockSize) {
        const int length = int(qMin<qint64>(BlockSize, size - offset));
        ok = readFile(file, source, offset, buffer.data(), length, failure);
        // The copy is one self-contained file: its header says so (no write-ahead log).
        if (ok && offset == 0 && length >= 20 && buffer.at(18) == 2 && buffer.at(19) == 2) {
            buffer[18] = 1;
            buffer[19] = 1;
        }
        ok = ok && writeAll(fd, target, buffer.constData(), length, failure);
    }
    if (ok && ::fsync(fd) != 0)
        ok = fail(failure, target, errno);
    ::close(fd);
    return ok ? FastCopy::Done : FastCopy::Failed;
}

// Copies the committed state of the database file whole, then syncs once. Under a read
// transaction begun when the write-ahead log held nothing the file lacks, the file cannot
// change: a checkpoint would have to wait for the reader, and the other program's writes go to
// the log. Retry when the other program wrote between the checkpoint and the read.
FastCopy copyWholeFile(const RawDb &from, const QString &source, const QString &target,
                       Db::WriteFailure *failure)
{
    sqlite3 *db = from.handle();
    sqlite3_int64 versionBefore = 0;
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &stmt, nullptr) != SQLITE_OK ||
            sqlite3_step(stmt) != SQLITE_ROW) {
            sqlite3_finalize(stmt);
            return FastCopy::Retry;
        }
        versionBefore = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    }
    int logFrames = 0;
    int copiedFrames = 0;
    if (sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                  &copiedFrames) != SQLITE_OK ||
        logFrames != copiedFrames)
        return FastCopy::Retry;

    if (!from.exec(QStringLiteral("BEGIN")))
        return FastCopy::Retry;
    struct End
    {
        const RawDb &db;
        ~End() { db.exec(QStringLiteral("ROLLBACK")); }
    } end{from};
    // The read transaction begins with the first read; data_version tells whether another
    // connection committed since the checkpoint.
    if (from.text(QStringLiteral("PRAGMA data_version")).toLongLong() != versionBefore)
        return FastCopy::Retry;

    // The database's own length; the file holds it whole once the log is folded in.
    const qint64 size = from.text(QStringLiteral("PRAGMA page_count")).toLongLong() *
                        from.text(QStringLiteral("PRAGMA page_size")).toLongLong();
    sqlite3_file *file = nullptr;
    sqlite3_int64 fileSize = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods || file->pMethods->xFileSize(file, &fileSize) != SQLITE_OK || size <= 0 ||
        fileSize < size)
        return FastCopy::Retry;

    if (const int refused = FileWrites::refusedGrowth(target, size)) {
        fail(failure, target, refused);
        return FastCopy::Failed;
    }
    // The path must still name the file SQLite holds: the child opens it by its path.
    struct stat id = {};
    if (::stat(QFile::encodeName(source).constData(), &id) == 0 && id.st_size == fileSize) {
        if (const std::optional<FastCopy> done = copyByKernel(source, id, target, size, failure))
            return *done;
    }
    return copyThroughBlocks(file, source, target, size, failure);
}

// The same through SQLite's backup, page by page: for a file that will not be still.
bool copyPageByPage(const QString &source, const QString &target, Db::WriteFailure *failure)
{
    RawDb from(source, SQLITE_OPEN_READONLY);
    RawDb to(target, SQLITE_OPEN_READWRITE);
    // What SQLite met on `db`, the file `path`.
    const auto failed = [failure](const RawDb &db, const QString &path, int rc = SQLITE_OK) {
        Db::WriteFailure met = Db::writeFailureOf(db.handle());
        if ((met.sqliteCode & 0xff) == SQLITE_OK)
            met.sqliteCode = rc;
        return fail(failure, path, met.systemError, met.sqliteCode);
    };
    if (!from.ok())
        return failed(from, source);
    if (!to.ok())
        return failed(to, target);
    sqlite3_backup *job = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
    if (!job)
        return failed(to, target);
    // The source is read in one step, so the copy is one committed state of it; a busy source
    // (a checkpoint under way) is tried again for a while.
    int rc = SQLITE_OK;
    for (int tries = 0; tries < 200; ++tries) {
        rc = sqlite3_backup_step(job, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        sqlite3_sleep(50);
    }
    sqlite3_backup_finish(job);
    if (rc != SQLITE_DONE)
        return failed(to, target, rc);
    // A copy is one self-contained file.
    return to.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) || failed(to, target);
}

} // namespace backupfiles_detail

bool copyDatabase(const QString &source, const QString &target, Db::WriteFailure *failure,
                  bool *inBlocks)
{
    if (inBlocks)
        *inBlocks = false;
    if (Db::isLiveDataFile(target))
        return backupfiles_detail::refuseLiveFile(target, failure);
    {
        RawDb from(source, SQLITE_OPEN_READWRITE);
        if (from.ok()) {
            for (int attempt = 0; attempt < 5; ++attempt) {
                const backupfiles_detail::FastCopy result =
                    backupfiles_detail::copyWholeFile(from, source, target, failure);
                if (result == backupfiles_detail::FastCopy::Done) {
                    if (inBlocks)
                        *inBlocks = true;
                    return true;
                }
                if (result == backupfiles_detail::FastCopy::Failed)
                    return false;
                sqlite3_sleep(20); // the other program was writing just then
            }
        }
    }
    return backupfiles_detail::copyPageByPage(source, target, failure);
}

bool replaceFile(const QString &from, const QString &to, Db::WriteFailure *failure)
{
    if (Db::isLiveDataFile(to))
        return backupfiles_detail::refuseLiveFile(to, failure);
    // rename() replaces the target in one step; QFile::rename would not replace it at all.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return backupfiles_detail::fail(failure, to, errno);
    backupfiles_detail::syncFolder(QFileInfo(to).absolutePath());
    return true;
}

bool copyPlainFile(QFile &from, const QString &to, Db::WriteFailure *failure)
{
    using backupfiles_detail::fail;
    const int fd = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return fail(failure, to, errno);
    bool ok = true;
    while (ok && !from.atEnd()) {
        const QByteArray chunk = from.read(1 << 20);
        if (chunk.isEmpty() && from.error() != QFile::NoError) {
            ok = fail(
                failure, from.fileName(), 0, 0,
                QStringLiteral("不能读取文件“%1”").arg(QDir::toNativeSeparators(from.fileName())));
        } else if (const int refused = FileWrites::refusedGrowth(to, chunk.size())) {
            ok = fail(failure, to, refused);
        } else {
            ok = backupfiles_detail::writeAll(fd, to, chunk.constData(), chunk.size(), failure);
        }
    }
    if (ok && ::fsync(fd) != 0)
        ok = fail(failure, to, errno);
    ::close(fd);
    return ok;
}

QString keepFolder(const QString &backupFolder)
{
    const QString fallback = QDir(AppDir).filePath(QStringLiteral("databak"));
    if (QDir(backupFolder) == QDir(fallback) || !QDir(backupFolder).exists()) {
        QDir().mkpath(fallback);
        return fallback;
    }
    return QDir::cleanPath(backupFolder);
}

QString newKeepFile(const QString &folder, Db::WriteFailure *failure)
{
    const QString stem = QDir(folder).filePath(
        Clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral("_Kelvo_keep"));
    for (int n = 1; n < 1000; ++n) {
        const QString path =
            stem + (n == 1 ? QString() : QStringLiteral("_%1").arg(n)) + QStringLiteral(".bak");
        if (QFileInfo::exists(path) || Db::isLiveDataFile(path))
            continue;
        // Made exclusively: a keep the other attempt made meanwhile is never reused.
        int refused = 0;
        if (DataFiles::createUserOnlyFile(path, nullptr, &refused))
            return path;
        if (!QFileInfo::exists(path)) {
            backupfiles_detail::fail(failure, path, refused);
            if (failure)
                failure->making = true;
            return QString();
        }
    }
    backupfiles_detail::fail(failure, folder, 0, 0,
                             QStringLiteral("不能在文件夹“%1”中为副本取一个新名字")
                                 .arg(QDir::toNativeSeparators(folder)));
    return QString();
}

WorkInProgress::WorkInProgress(const QString &path)
    : m_lock(std::make_unique<QLockFile>(path + QStringLiteral(".lock")))
{
    // Only a holder that is gone frees the lock, however long the copy takes.
    m_lock->setStaleLockTime(0);
    errno = 0;
    if (!m_lock->tryLock(0) && m_lock->error() != QLockFile::LockFailedError)
        m_systemError = errno != 0 ? errno : EIO;
}

WorkInProgress::~WorkInProgress() = default;

bool WorkInProgress::held() const
{
    return m_lock->isLocked();
}

void removeLeftovers(const QString &folder)
{
    static const QRegularExpression leftover(QStringLiteral(
        "^((\\d{8}_Kelvo\\.bak\\.part)|(restore-[A-Za-z0-9]+\\.tmp))(-journal|-wal|-shm)?$"));
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = leftover.match(name);
        if (!match.hasMatch())
            continue;
        // Taken for the moment of the removal, so that no program starts on the file meanwhile;
        // refused while a program writes it.
        const WorkInProgress probe(dir.filePath(match.captured(1)));
        if (probe.held())
            QFile::remove(dir.filePath(name));
    }
}

void pruneKeeps(const QString &folder, const QDate &today)
{
    const QRegularExpression keepName(QString::fromLatin1(backupfiles_detail::KeepNamePattern));
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = keepName.match(name);
        if (!match.hasMatch())
            continue;
        const QDate day = QDate::fromString(match.captured(1), QStringLiteral("yyyyMMdd"));
        if (day.isValid() && day.daysTo(today) > 10)
            QFile::remove(dir.filePath(name));
    }
}

} // namespace BackupFiles
