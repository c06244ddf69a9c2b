#include "shell/Backup.h"

#include "core/AppGlobals.h"
#include "platform/db/DataFiles.h"
#include "platform/db/Database.h"
#include "platform/db/LiveFiles.h"
#include "platform/db/RawDb.h"
#include "platform/db/WriteFailures.h"
#include "shell/BackupFiles.h"
#include "shell/MainSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <functional>
#include <memory>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace restore_detail {

using Db::RawDb;

const char *const NotOurs = "所选文件不是本系统的数据文件，不能恢复！";
const char *const Damaged = "所选数据文件已损坏，不能恢复！";
const char *const Failed = "更新过程中出现异常！请退出系统再试一次。";
const char *const Busy = "另一个程序（如Quilldesk）正在写入数据，请稍后再试一次。现有数据没有改变。";
const char *const Unchanged = "现有数据没有改变。";
// How long the restore waits for the other program's write to end.
constexpr int LockWaitMs = 4000;
const char *const CheckConnection = "restoreCheck";

// Opens `path` for reading only when it is a regular file (or a link to one): reading a FIFO or
// a device would wait for a writer for ever, or never reach an end. Its kind is taken from the
// open descriptor, so a name swapped for a FIFO after a look at it is refused all the same.
bool openRegularFile(QFile &file, const QString &path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)
        || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    return file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
}

bool hasSqliteHeader(const QString &path)
{
    QFile file;
    if (!openRegularFile(file, path))
        return false;
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

// What the user is told when the restore stops at `failure`, the live data unchanged: `what`
// was not done, and `reason` why, where the disk or the other program is the cause or the
// failure has a text of its own; otherwise the general message.
QString stopped(const QString &what, const Db::WriteFailure &failure, const QString &reason)
{
    if (Db::troubleOf(failure) == Db::WriteTrouble::None && failure.text.isEmpty())
        return QString::fromUtf8(Failed);
    return Db::sentence(what + QStringLiteral("：") + reason) + QString::fromUtf8(Unchanged);
}

// Why a restore stopped, worded when it is told: a full disk is named with the room left on it,
// which is the room the user has only once the restore's own copies are gone again. None: the
// restore went on.
using Telling = std::function<QString()>;

Telling saying(const QString &text)
{
    return [text] { return text; };
}

// As stopped(), for a failure to write the file of `role`, which needed about `neededBytes`
// besides the restore's copies at the time, `heldBytes`: the room left is read without them.
Telling stoppedAt(const QString &what, const Db::WriteFailure &failure, const QString &role,
                  qint64 neededBytes, qint64 heldBytes = 0)
{
    return [=] {
        return stopped(what, failure,
                       Db::writeFailureReason(failure, role, neededBytes + heldBytes));
    };
}

// The bytes `path` and the journals beside it take.
qint64 bytesWithJournals(const QString &path)
{
    qint64 bytes = 0;
    for (const char *suffix : {"", "-journal", "-wal"})
        bytes += QFileInfo(path + QLatin1String(suffix)).size();
    return bytes;
}

const char *const StagingRole = "临时副本";

// A private copy of the chosen file in the keep folder, worked on (checked, brought up to
// date) instead of the file itself, and removed with its journals afterwards.
class StagingCopy
{
public:
    explicit StagingCopy(const QString &folder)
        : m_folder(folder)
    {
    }
    ~StagingCopy()
    {
        if (m_path.isEmpty())
            return;
        for (const char *suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(m_path + QLatin1String(suffix));
    }
    StagingCopy(const StagingCopy &) = delete;
    StagingCopy &operator=(const StagingCopy &) = delete;

    QString path() const { return m_path; }

    // Copies `source` and the write-ahead log it may have beside it. Only a regular file is a
    // log: anything else of that name (a FIFO, a device, a folder) is not read. False with
    // *failure set.
    bool fill(const QString &source, Db::WriteFailure *failure)
    {
        if (!make(failure))
            return false;
        m_inUse = std::make_unique<BackupFiles::WorkInProgress>(m_path);
        if (!copyFrom(source, m_path, failure))
            return false;
        const QString log = source + QStringLiteral("-wal");
        if (!QFileInfo(log).isFile())
            return true;
        const QString logCopy = m_path + QStringLiteral("-wal");
        int refused = 0;
        if (!DataFiles::createUserOnlyFile(logCopy, nullptr, &refused)) {
            *failure = {logCopy, 0, refused, true, QString()};
            return false;
        }
        return copyFrom(log, logCopy, failure);
    }

private:
    // A new file of our own under a name no other has ("restore-*.tmp").
    bool make(Db::WriteFailure *failure)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString path =
                QDir(m_folder).filePath(QStringLiteral("restore-%1.tmp")
                                            .arg(QRandomGenerator::global()->generate64(), 0, 36));
            int refused = 0;
            if (DataFiles::createUserOnlyFile(path, nullptr, &refused)) {
                m_path = path;
                return true;
            }
            if (refused != EEXIST) {
                *failure = {path, 0, refused, true, QString()};
                return false;
            }
        }
        *failure = {m_folder, 0, 0, false, QString()};
        return false;
    }

    static bool copyFrom(const QString &source, const QString &target, Db::WriteFailure *failure)
    {
        QFile from;
        if (!openRegularFile(from, source)) {
            *failure = {
                source, 0, 0, false,
                QStringLiteral("不能读取所选文件“%1”").arg(QDir::toNativeSeparators(source))};
            return false;
        }
        // The copy's own descriptor is closed before SQLite opens it: closing another handle of
        // a file drops SQLite's locks.
        return BackupFiles::copyPlainFile(from, target, failure);
    }

    QString m_folder;
    QString m_path;
    // Keeps the other program's start from taking the copy for a leftover.
    std::unique_ptr<BackupFiles::WorkInProgress> m_inUse;
};

// About the room the staging copy of `source` takes: the file and its log.
qint64 stagingRoom(const QString &source)
{
    const QFileInfo log(source + QStringLiteral("-wal"));
    return QFileInfo(source).size() + (log.isFile() ? log.size() : 0);
}

bool hasTable(const RawDb &db, const char *table)
{
    return !db.text(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                   "AND name = '%1' COLLATE NOCASE")
                        .arg(QLatin1String(table)))
                .isEmpty();
}

// Runs the steps of a restore through `run`, or at once in this thread when it is unset.
void runSteps(const RestoreStepsRun &run, const QString &caption,
              const QList<BackgroundStep> &steps)
{
    if (run) {
        run(caption, steps);
        return;
    }
    for (const BackgroundStep &step : steps)
        step.run();
}

// Why the staging copy `path` could not be worked on, when the disk is the cause: none
// otherwise.
Telling stagingTrouble(const RawDb &db, const QString &what, qint64 neededBytes)
{
    const Db::WriteFailure failure = Db::writeFailureOf(db.handle());
    if (Db::troubleOf(failure) == Db::WriteTrouble::None)
        return {};
    return stoppedAt(what, failure, QString::fromUtf8(StagingRole), neededBytes);
}

// None when the staging copy is one undamaged file of our business data; otherwise the
// message.
Telling checkCopy(const QString &path)
{
    // A file that starts as a database and cannot be read as one is a damaged database.
    RawDb db(path, SQLITE_OPEN_READWRITE, 2000);
    // One self-contained file from here on; a log copied with it is folded in, which takes room.
    if (!db.ok() || !db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"))) {
        const Telling trouble =
            stagingTrouble(db, QStringLiteral("无法检查所选文件，没有恢复"), stagingRoom(path));
        return trouble ? trouble : saying(QString::fromUtf8(Damaged));
    }
    if (db.text(QStringLiteral("PRAGMA integrity_check")) != QStringLiteral("ok"))
        return saying(QString::fromUtf8(Damaged));
    for (const char *table :
         {"zt_baseInfo", "zt_Trade", "zt_TradeGoods", "zt_Goods", "zt_Customer", "zt_SysCfg"}) {
        if (!hasTable(db, table))
            return saying(QString::fromUtf8(NotOurs));
    }
    return {};
}

// What the staging copy, brought up to date, lacks of the tables, views and columns of the
// shipped schema; false with the message in *failure when it cannot be looked at.
bool missingFromCopy(const QString &path, QStringList *missing, Telling *failure)
{
    {
        RawDb db(path, SQLITE_OPEN_READWRITE, 2000);
        if (!db.ok() || !db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"))) {
            *failure = stagingTrouble(db, QStringLiteral("无法检查升级后的文件，没有恢复"),
                                      stagingRoom(path));
            if (!*failure)
                *failure = saying(QString::fromUtf8(Failed));
            return false;
        }
    }
    QString error;
    const DataFiles::Shape required =
        DataFiles::shapeOfSchema(DataFiles::shippedSchema(QStringLiteral("db23")), &error);
    if (required.isEmpty()) {
        *failure = saying(QString::fromUtf8(Failed));
        return false;
    }
    *missing = DataFiles::missingFrom(required, DataFiles::shapeOfFile(path, &error));
    return true;
}

// True when `missing` ("table" or "table.column") is a kept table the upgrade did not make, or
// one of the views named after it.
bool notMadeByUpgrade(const QString &missing, const SchemaUpgradeOutcome &upgrade)
{
    const QString table = missing.section(u'.', 0, 0);
    for (const SchemaUpgradeFailure &failure : upgrade.failures) {
        if (table.compare(failure.name, Qt::CaseInsensitive) == 0
            || table.startsWith(failure.name + u'_', Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The steps the upgrade of the staging copy could not do, with their reasons; a full disk is
// named with the room left once the copy is gone again, which the copy needs besides the step.
Telling notUpgraded(SchemaUpgradeOutcome upgrade, qint64 copyBytes)
{
    return [upgrade, copyBytes]() mutable {
        for (SchemaUpgradeFailure &failure : upgrade.failures) {
            if (failure.trouble == Db::WriteTrouble::DiskFull)
                failure.reason = Db::writeFailureReason(failure.failure, QStringLiteral("数据文件"),
                                                        failure.neededBytes + copyBytes);
        }
        return QStringLiteral(
                   "所选数据文件不能升级到本系统的格式，不能恢复！现有数据没有改变。\n") +
               SchemaUpgradeFailureLines(upgrade);
    };
}

// None when the staging copy may replace the live data; otherwise the message.
Telling prepare(const QString &source, StagingCopy &staging, const RestoreStepsRun &run)
{
    // Before anything reads the file: closing a descriptor of a live file would drop SQLite's
    // locks on it. The log copied with the file must not be a live one either.
    if (Db::isLiveDataFile(source) || Db::isLiveDataFile(source + QStringLiteral("-wal")))
        return saying(LiveRestoreSourceMessage(source));
    if (!QFileInfo(source).isFile() || !hasSqliteHeader(source))
        return saying(QString::fromUtf8(NotOurs));
    Telling message;
    runSteps(run, RestoreCaption,
             {{QStringLiteral("正在复制所选文件"),
               [&] {
                   Db::WriteFailure failure;
                   if (!staging.fill(source, &failure))
                       message = stoppedAt(QStringLiteral("无法复制所选文件，没有恢复"), failure,
                                           QString::fromUtf8(StagingRole), stagingRoom(source));
               }},
              {QStringLiteral("正在检查所选文件"), [&] {
                   if (!message)
                       message = checkCopy(staging.path());
               }}});
    if (message)
        return message;

    // A copy of an older shape is brought up to date as start-up does with an old file, behind
    // the same window.
    const QString conn = QString::fromLatin1(CheckConnection);
    SchemaUpgradeOutcome upgrade;
    try {
        Db::openConnection(conn, staging.path());
        upgrade = ApplySchemaPatches(conn, run ? SchemaUpgradeRun([&run](const auto &steps) {
            run(SchemaUpgradeCaption, steps);
        })
                                               : SchemaUpgradeRun());
    } catch (const std::exception &) {
        Db::closeConnection(conn);
        return saying(QString::fromUtf8(Damaged));
    }
    Db::closeConnection(conn);
    if (upgrade.interrupted)
        return saying(QString::fromUtf8(Failed));

    const Telling upgradeFailed = upgrade.failures.isEmpty()
                                      ? Telling()
                                      : notUpgraded(upgrade, QFileInfo(staging.path()).size());
    QStringList missing;
    runSteps(run, RestoreCaption,
             {{QStringLiteral("正在检查升级后的文件"),
               [&] { missingFromCopy(staging.path(), &missing, &message); }}});
    if (message) // what stopped the upgrade (a full disk) may stop this as well
        return upgradeFailed ? upgradeFailed : message;
    // What the file lacks that no upgrade makes tells that it is not ours, or not whole; what the
    // upgrade could not make is told with its reason.
    missing.removeIf([&upgrade](const QString &item) { return notMadeByUpgrade(item, upgrade); });
    if (!missing.isEmpty()) {
        QStringList named = missing.mid(0, 8);
        if (missing.size() > named.size())
            named << QStringLiteral("等%1项").arg(missing.size());
        return saying(
            QStringLiteral("所选数据文件缺少本系统需要的表或字段，不能恢复！\n（缺少：%1）")
                .arg(named.join(QStringLiteral("、"))));
    }
    return upgradeFailed;
}

QString quoted(const QString &name)
{
    QString text = name;
    text.replace(u'"', QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

QList<QStringList> rowsOf(const RawDb &db, const QString &sql)
{
    QList<QStringList> rows;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db.handle(), sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)));
        rows << row;
    }
    sqlite3_finalize(stmt);
    return rows;
}

// Runs one CREATE statement of the restored file's schema; nothing else is run from it.
bool runCreate(const RawDb &db, const QString &sql, QString *error)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    if (!sql.trimmed().startsWith(QStringLiteral("CREATE"), Qt::CaseInsensitive)
        || sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &stmt, &tail)
               != SQLITE_OK
        || !QByteArray(tail).trimmed().isEmpty()) {
        sqlite3_finalize(stmt);
        *error = QStringLiteral("unexpected schema statement");
        return false;
    }
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        *error = db.message();
        return false;
    }
    return true;
}

// The shadow tables of virtual tables (a text index keeps its data in them) of `schema`.
QStringList shadowTables(const RawDb &db, const QString &schema)
{
    QStringList names;
    for (const QStringList &row :
         rowsOf(db, QStringLiteral("SELECT name FROM pragma_table_list WHERE schema = '%1' "
                                   "AND type = 'shadow'")
                        .arg(schema)))
        names << row.at(0);
    return names;
}

// Inside the live file's transaction: everything it holds makes way for the restored file's
// tables, rows and counters. Indexes, views and triggers are the shipped schema's, never the
// restored file's: a trigger in a crafted file would otherwise run at every later write.
bool copyContent(const RawDb &live, QString *error)
{
    const QStringList shippedObjects = DataFiles::schemaObjectStatements(
        DataFiles::shippedSchema(QStringLiteral("db23")), error);
    if (shippedObjects.isEmpty())
        return false;
    const QString own = QStringLiteral("name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    // A virtual table takes its shadow tables with it, when it goes and when it is made.
    const QStringList liveShadows = shadowTables(live, QStringLiteral("main"));
    const QList<QStringList> present = rowsOf(
        live, QStringLiteral("SELECT type, name FROM main.sqlite_master "
                             "WHERE type IN ('view', 'table') AND %1 ORDER BY type = 'table'")
                  .arg(own));
    for (const QStringList &item : present) {
        if (liveShadows.contains(item.at(1)))
            continue;
        const QString kind = item.at(0) == QStringLiteral("view") ? QStringLiteral("VIEW")
                                                                   : QStringLiteral("TABLE");
        if (!live.exec(QStringLiteral("DROP %1 main.%2").arg(kind, quoted(item.at(1))), error))
            return false;
    }

    const QStringList restoredShadows = shadowTables(live, QStringLiteral("restored"));
    const QList<QStringList> tables = rowsOf(
        live, QStringLiteral("SELECT name, sql FROM restored.sqlite_master "
                             "WHERE type = 'table' AND %1 ORDER BY rowid")
                  .arg(own));
    for (const QStringList &table : tables) {
        if (restoredShadows.contains(table.at(0)))
            continue;
        if (!runCreate(live, table.at(1), error))
            return false;
        // A virtual table's rows are those of its shadow tables, copied below.
        if (table.at(1).startsWith(QStringLiteral("CREATE VIRTUAL"), Qt::CaseInsensitive))
            continue;
        if (!live.exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM restored.%1")
                           .arg(quoted(table.at(0))),
                       error))
            return false;
    }
    for (const QString &shadow : restoredShadows) {
        if (!live.exec(QStringLiteral("DELETE FROM main.%1; INSERT INTO main.%1 SELECT * FROM "
                                      "restored.%1")
                           .arg(quoted(shadow)),
                       error))
            return false;
    }
    // The autonumber counters go with the rows, so deleted numbers are not issued again.
    const auto hasSequence = [&](const QString &schema) {
        return !live.text(QStringLiteral("SELECT name FROM %1.sqlite_master "
                                         "WHERE name = 'sqlite_sequence'")
                              .arg(schema))
                    .isEmpty();
    };
    if (hasSequence(QStringLiteral("main"))
        && !live.exec(QStringLiteral("DELETE FROM main.sqlite_sequence"), error))
        return false;
    if (hasSequence(QStringLiteral("restored"))
        && !live.exec(QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) "
                                     "SELECT name, seq FROM restored.sqlite_sequence"),
                      error))
        return false;

    for (const QString &statement : shippedObjects) {
        if (!runCreate(live, statement, error))
            return false;
    }
    const int version = live.text(QStringLiteral("PRAGMA restored.user_version")).toInt();
    return live.exec(QStringLiteral("PRAGMA main.user_version = %1").arg(version), error);
}

bool isBusy(const RawDb &db)
{
    const int code = sqlite3_extended_errcode(db.handle()) & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// The live file while it is replaced: its connection holds the write lock from before the
// keep to the end.
struct Replacing
{
    std::unique_ptr<RawDb> live;
    QString staging;
    QString keep;
};

// What the user is told when the live file, opened as `live`, could not be written: the cause
// where the disk is it, the restored data `staging` needing about its size besides the copies
// the restore holds; otherwise the general message. SQLite's account is read now, before a
// rollback clears it.
Telling liveTrouble(const RawDb &live, const QString &staging, const QString &keep = QString())
{
    const Db::WriteFailure failure = Db::writeFailureOf(live.handle());
    const qint64 held = bytesWithJournals(staging) + (keep.isEmpty() ? 0 : QFileInfo(keep).size());
    return stoppedAt(QStringLiteral("没有恢复"), failure, QStringLiteral("数据文件"),
                     QFileInfo(staging).size(), held);
}

// Opens the live file with the staging copy attached, takes the write lock and keeps the
// current data; false with the message in *error, nothing changed.
bool keepLive(Replacing &replacing, const QString &staging, const QString &keepFolder,
              Telling *error)
{
    replacing.live = std::make_unique<RawDb>(MainDbPath, SQLITE_OPEN_READWRITE, LockWaitMs);
    const RawDb &live = *replacing.live;
    QString detail;
    sqlite3_stmt *attach = nullptr;
    const QByteArray stagingPath = QFile::encodeName(staging);
    bool attached = live.ok()
        && sqlite3_prepare_v2(live.handle(), "ATTACH DATABASE ? AS restored", -1, &attach,
                              nullptr)
               == SQLITE_OK;
    if (attached) {
        sqlite3_bind_text(attach, 1, stagingPath.constData(), int(stagingPath.size()),
                          SQLITE_TRANSIENT);
        attached = sqlite3_step(attach) == SQLITE_DONE;
    }
    sqlite3_finalize(attach);
    if (!attached || !live.exec(QStringLiteral("BEGIN IMMEDIATE"), &detail)) {
        *error = isBusy(live) ? saying(QString::fromUtf8(Busy)) : liveTrouble(live, staging);
        return false;
    }

    Db::WriteFailure keepFailure;
    replacing.keep = BackupFiles::newKeepFile(keepFolder, &keepFailure);
    if (replacing.keep.isEmpty() ||
        !BackupFiles::copyDatabase(MainDbPath, replacing.keep, &keepFailure)) {
        live.exec(QStringLiteral("ROLLBACK"));
        if (!replacing.keep.isEmpty())
            QFile::remove(replacing.keep);
        const qint64 held = bytesWithJournals(staging);
        *error = [keepFailure, held] {
            return stopped(
                QStringLiteral("无法保存现有数据的副本，没有恢复"), keepFailure,
                CopyFailureReason(keepFailure, MainDbPath, QStringLiteral("副本"), held));
        };
        return false;
    }
    return true;
}

// Replaces the live data by the attached copy's and commits; false with the message in *error,
// nothing changed.
bool writeRestored(const Replacing &replacing, Telling *error)
{
    const RawDb &live = *replacing.live;
    QString detail;
    if (!copyContent(live, &detail) || !live.exec(QStringLiteral("COMMIT"), &detail)) {
        *error = liveTrouble(live, replacing.staging, replacing.keep);
        live.exec(QStringLiteral("ROLLBACK"));
        QFile::remove(replacing.keep); // nothing was replaced, so nothing needs keeping
        return false;
    }
    live.exec(QStringLiteral("DETACH DATABASE restored"));
    return true;
}

// Keeps the current data, then replaces it by the staging copy, holding the write lock from
// before the keep to the end, so nothing the other program writes can fall between the two.
bool replaceLive(const QString &staging, const QString &keepFolder, Telling *error,
                 const RestoreStepsRun &run)
{
    struct Reopen
    {
        ~Reopen()
        {
            try {
                Db::openConnection(MainConnStr, MainDbPath);
            } catch (const std::exception &) {
                // The next statement reports the closed connection.
            }
        }
    } reopen;
    Db::closeConnection(MainConnStr);

    Replacing replacing;
    replacing.staging = staging;
    bool done = false;
    runSteps(run, RestoreCaption,
             {{QStringLiteral("正在保存现有数据的副本"),
               [&] { done = keepLive(replacing, staging, keepFolder, error); }},
              {QStringLiteral("正在写入所选文件的数据"), [&] {
                   if (done)
                       done = writeRestored(replacing, error);
               }}});
    return done;
}

QString workFolder()
{
    QString backupFolder;
    try {
        backupFolder = AutoBackupFolder();
    } catch (const std::exception &) {
        backupFolder = QDir(AppDir).filePath(QStringLiteral("databak"));
    }
    return BackupFiles::keepFolder(backupFolder);
}

} // namespace restore_detail

QString CheckRestoreFile(const QString &path, const RestoreStepsRun &run)
{
    restore_detail::Telling message;
    {
        restore_detail::StagingCopy staging(restore_detail::workFolder());
        message = restore_detail::prepare(path, staging, run);
    }
    return message ? message() : QString();
}

bool RestoreDatabaseFrom(const QString &path, QString *error, const RestoreStepsRun &run)
{
    // Nothing of the long work is worth doing when the data file cannot be written at the end.
    if (Db::hasConnection(MainConnStr) && Db::isReadOnly(MainConnStr)) {
        if (error) {
            const Db::WriteFailure failure{MainDbPath, SQLITE_READONLY, 0, false, QString()};
            *error = restore_detail::stopped(
                QStringLiteral("没有恢复"), failure,
                Db::writeFailureReason(failure, QStringLiteral("数据文件")));
        }
        return false;
    }
    restore_detail::Telling message;
    const QString folder = restore_detail::workFolder();
    {
        restore_detail::StagingCopy staging(folder);
        message = restore_detail::prepare(path, staging, run);
        if (!message && restore_detail::replaceLive(staging.path(), folder, &message, run))
            return true;
    }
    // Worded only now that the copies are gone: the room it names is the room there is.
    if (error)
        *error = message ? message() : QString::fromUtf8(restore_detail::Failed);
    return false;
}
