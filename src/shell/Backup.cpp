#include "shell/Backup.h"

#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

namespace backup_detail {

const char *const BackupNamePattern = "^\\d{8}_Kelvo\\.bak$";

class RawDb
{
public:
    RawDb(const QString &path, int flags)
    {
        m_rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (m_rc == SQLITE_OK)
            sqlite3_busy_timeout(m_db, 10000);
    }
    ~RawDb() { sqlite3_close(m_db); }
    RawDb(const RawDb &) = delete;
    RawDb &operator=(const RawDb &) = delete;

    bool ok() const { return m_rc == SQLITE_OK; }
    sqlite3 *handle() const { return m_db; }
    QString message() const
    {
        return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
    }

private:
    sqlite3 *m_db = nullptr;
    int m_rc = SQLITE_ERROR;
};

bool copyWithBackupApi(const QString &source, const QString &target, QString *error)
{
    RawDb from(source, SQLITE_OPEN_READONLY);
    RawDb to(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!from.ok() || !to.ok()) {
        if (error)
            *error = from.ok() ? to.message() : from.message();
        return false;
    }
    sqlite3_backup *job = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
    if (!job) {
        if (error)
            *error = to.message();
        return false;
    }
    int rc = SQLITE_OK;
    do {
        rc = sqlite3_backup_step(job, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(job);
    if (rc != SQLITE_DONE) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errstr(rc));
        return false;
    }
    // A copy is one self-contained file.
    sqlite3_exec(to.handle(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    return true;
}

bool hasSqliteHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

void reopenConnections()
{
    Db::closeConnection(MainConnStr);
    Db::openConnection(MainConnStr, MainDbPath);
}

QString defaultFolder()
{
    return QDir(AppDir).filePath(QStringLiteral("databak"));
}

} // namespace backup_detail

QString AutoBackupFolder()
{
    const QVariant stored =
        Db::scalar(MainConnStr, QStringLiteral("SELECT bakPath FROM zt_baseInfo"));
    const QString path = stored.toString();
    if (!stored.isValid() || path.trimmed().isEmpty())
        return backup_detail::defaultFolder();
    return QDir::fromNativeSeparators(path);
}

QString AutoBackupTarget()
{
    return QDir::cleanPath(AutoBackupFolder() + u'/' + Clock::yyyymmdd(Clock::today())
                           + QStringLiteral("_Kelvo.bak"));
}

bool CopyDatabaseFile(const QString &sourcePath, const QString &targetPath, QString *error)
{
    const QString temporary = targetPath + QStringLiteral(".part");
    QFile::remove(temporary);
    if (!backup_detail::copyWithBackupApi(sourcePath, temporary, error)) {
        QFile::remove(temporary);
        return false;
    }
    // rename() does not replace on every platform; remove the old copy only once the new one
    // is complete.
    if (QFile::exists(targetPath) && !QFile::remove(targetPath)) {
        QFile::remove(temporary);
        if (error)
            *error = QStringLiteral("cannot replace %1").arg(targetPath);
        return false;
    }
    if (!QFile::rename(temporary, targetPath)) {
        QFile::remove(temporary);
        if (error)
            *error = QStringLiteral("cannot write %1").arg(targetPath);
        return false;
    }
    return true;
}

bool AutoBackupOnExit()
{
    const QString target = AutoBackupTarget();
    // The default folder is ours to create; a folder the user set must exist, so that a
    // wrong path is noticed rather than silently created.
    const QString defaultFolder = backup_detail::defaultFolder();
    if (QDir(AutoBackupFolder()) == QDir(defaultFolder))
        QDir().mkpath(defaultFolder);
    QString error;
    if (!CopyDatabaseFile(MainDbPath, target, &error))
        return false;

    const QDate today = Clock::today();
    const QString todayText = Clock::dateText(today);
    Db::Transaction tx(MainConnStr);
    if (Db::exists(MainConnStr, QStringLiteral("SELECT 1 FROM zt_BakLog WHERE bakDate = ?"),
                   {todayText})) {
        Db::exec(MainConnStr,
                 QStringLiteral("UPDATE zt_BakLog SET fileName = ? WHERE RecID = "
                                "(SELECT RecID FROM zt_BakLog WHERE bakDate = ? LIMIT 1)"),
                 {target, todayText});
    } else {
        Db::insertRow(MainConnStr, QStringLiteral("zt_BakLog"),
                      {{QStringLiteral("bakDate"), todayText},
                       {QStringLiteral("fileName"), target}});
    }

    const QDir folder(AutoBackupFolder());
    const QRegularExpression backupName(QString::fromLatin1(backup_detail::BackupNamePattern));
    const Db::Rows rows = Db::select(
        MainConnStr, QStringLiteral("SELECT RecID, bakDate, fileName FROM zt_BakLog"));
    for (const QSqlRecord &row : rows) {
        const QDate day = Clock::parseDate(row.value(1).toString());
        if (!day.isValid() || day.daysTo(today) <= 10)
            continue;
        // Only our own copies in the backup folder are ever deleted, whatever the log says.
        const QFileInfo file(row.value(2).toString());
        if (file.exists() && backupName.match(file.fileName()).hasMatch()
            && QDir(file.absolutePath()) == QDir(folder.absolutePath()))
            QFile::remove(file.absoluteFilePath());
        Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_BakLog WHERE RecID = ?"),
                 {row.value(0)});
    }
    tx.commit();
    return true;
}

QString CheckRestoreFile(const QString &path)
{
    const QString notOurs = QStringLiteral("所选文件不是本系统的数据文件，不能恢复！");
    if (!QFileInfo(path).isFile() || !backup_detail::hasSqliteHeader(path))
        return notOurs;
    backup_detail::RawDb db(path, SQLITE_OPEN_READONLY);
    if (!db.ok())
        return notOurs;
    sqlite3_stmt *stmt = nullptr;
    QString check;
    if (sqlite3_prepare_v2(db.handle(), "PRAGMA integrity_check", -1, &stmt, nullptr)
            == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        check = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    if (check != QStringLiteral("ok"))
        return QStringLiteral("所选数据文件已损坏，不能恢复！");
    for (const char *table : {"zt_baseInfo", "zt_Trade", "zt_TradeGoods", "zt_Goods",
                              "zt_Customer", "zt_SysCfg"}) {
        const QByteArray sql =
            QByteArray("SELECT 1 FROM sqlite_master WHERE type='table' AND name='") + table + "'";
        bool found = false;
        if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &stmt, nullptr) == SQLITE_OK)
            found = sqlite3_step(stmt) == SQLITE_ROW;
        sqlite3_finalize(stmt);
        if (!found)
            return notOurs;
    }
    return QString();
}

bool RestoreDatabaseFrom(const QString &path, QString *error)
{
    const QString problem = CheckRestoreFile(path);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    const QString keep = MainDbPath + u'.'
        + Clock::now().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".old");
    if (!backup_detail::copyWithBackupApi(MainDbPath, keep, error))
        return false;

    Db::closeConnection(MainConnStr);
    // Writing through the backup API into the live file keeps its WAL consistent for any
    // other program that has it open.
    const bool copied = backup_detail::copyWithBackupApi(path, MainDbPath, error);
    backup_detail::reopenConnections();
    return copied;
}

void RunManualBackup()
{
    const QString proposed = QDir(AppDir).filePath(Clock::dateText(Clock::today())
                                                   + QStringLiteral(".db"));
    const QString target = dialogs().saveFileName(QStringLiteral("数据备份"), proposed,
                                                  QStringLiteral("数据文件 (*.db)"));
    if (target.isEmpty())
        return;
    QString error;
    if (CopyDatabaseFile(MainDbPath, target, &error))
        dialogs().info(QStringLiteral("备份成功！"));
    else
        dialogs().error(QStringLiteral("备份失败：%1").arg(error));
}

void RunRestore()
{
    const QString question =
        QStringLiteral("只能用于2.3版本的数据恢复，不能恢复2.1版本的数据\n\n"
                       "★★特别提醒：该功能不可代替数据升级★★\n\n"
                       "数据更新将会覆盖现有所有数据，确定继续吗？");
    if (!dialogs().confirm(question, QStringLiteral("提示")))
        return;
    const QString source =
        dialogs().openFileName(QStringLiteral("数据恢复"), QDir(AppDir).filePath("db.db"),
                               QStringLiteral("数据文件 (*.db *.bak);;所有文件 (*)"));
    if (source.isEmpty() || !QFileInfo::exists(source))
        return;
    const QString problem = CheckRestoreFile(source);
    if (!problem.isEmpty()) {
        dialogs().warning(problem);
        return;
    }
    QString error;
    if (RestoreDatabaseFrom(source, &error))
        dialogs().info(QStringLiteral("更新成功！"));
    else
        dialogs().error(QStringLiteral("更新过程中出现异常！请退出系统再试一次。"));
}
