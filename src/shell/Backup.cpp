#include "shell/Backup.h"

#include "core/AppGlobals.h"
#include "core/SettingsRecord.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/DataFiles.h"
#include "platform/db/LiveFiles.h"
#include "platform/dialogs/UserDialogs.h"
#include "shell/BackupFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>


namespace backup_detail {

const char *const BackupNamePattern = "^\\d{8}_Kelvo\\.bak$";

QString defaultFolder()
{
    return QDir(AppDir).filePath(QStringLiteral("databak"));
}

// Logs today's copy `target` in zt_BakLog and takes the rows of copies logged more than 10 days
// ago out of it, in one transaction; returns the files of those copies to remove (only files in
// the backup folder that carry a backup name, whatever the log says).
QStringList logBackup(const QString &target)
{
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
        Db::insertRow(
            MainConnStr, QStringLiteral("zt_BakLog"),
            {{QStringLiteral("bakDate"), todayText}, {QStringLiteral("fileName"), target}});
    }

    const QDir folder(AutoBackupFolder());
    const QRegularExpression backupName(QString::fromLatin1(BackupNamePattern));
    QStringList files;
    const Db::Rows rows =
        Db::select(MainConnStr, QStringLiteral("SELECT RecID, bakDate, fileName FROM zt_BakLog"));
    for (const QSqlRecord &row : rows) {
        const QDate day = Clock::parseDate(row.value(1).toString());
        if (!day.isValid() || day.daysTo(today) <= 10)
            continue;
        const QFileInfo file(row.value(2).toString());
        if (file.exists() && backupName.match(file.fileName()).hasMatch() &&
            QDir(file.absolutePath()) == QDir(folder.absolutePath()))
            files << file.absoluteFilePath();
        Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_BakLog WHERE RecID = ?"),
                 {row.value(0)});
    }
    tx.commit();
    return files;
}

} // namespace backup_detail

QString AutoBackupFolder()
{
    const QString path = ReadBaseInfo().bakPath;
    if (path.trimmed().isEmpty())
        return backup_detail::defaultFolder();
    return QDir::fromNativeSeparators(path);
}

QString AutoBackupTarget()
{
    return QDir::cleanPath(AutoBackupFolder() + u'/' + Clock::yyyymmdd(Clock::today())
                           + QStringLiteral("_Kelvo.bak"));
}

QString LiveBackupTargetMessage(const QString &path)
{
    return Db::liveDataFileMessage(path,
                                   QStringLiteral("不能把备份存到这里，请另选一个文件名！"));
}

QString LiveRestoreSourceMessage(const QString &path)
{
    return Db::liveDataFileMessage(
        path, QStringLiteral("不是备份，不能用它恢复！请选择一个备份文件。"));
}

bool CopyDatabaseFile(const QString &sourcePath, const QString &targetPath,
                      Db::WriteFailure *failure)
{
    const auto refuse = [&](const QString &text) {
        if (failure)
            *failure = {targetPath, 0, 0, false, text};
        return false;
    };
    // The copy is made beside the target and renamed over it in one step, so the earlier copy
    // stays until the new one is complete, and a kill leaves one of the two.
    const QString temporary = targetPath + QStringLiteral(".part");
    for (const QString &path : {targetPath, temporary, temporary + QStringLiteral(".lock")}) {
        if (Db::isLiveDataFile(path))
            return refuse(LiveBackupTargetMessage(targetPath));
    }
    // Marked as in use while it is written, so that the other program, starting meanwhile,
    // does not take it for a leftover.
    const BackupFiles::WorkInProgress writing(temporary);
    if (!writing.held()) {
        if (writing.systemError() != 0) {
            if (failure)
                *failure = {temporary, 0, writing.systemError(), true, QString()};
            return false;
        }
        return refuse(QStringLiteral("另一个程序正在写同一份备份“%1”，请稍后再试")
                          .arg(QDir::toNativeSeparators(targetPath)));
    }
    QFile::remove(temporary);
    int refused = 0;
    if (!DataFiles::createUserOnlyFile(temporary, nullptr, &refused)) {
        if (failure)
            *failure = {temporary, 0, refused, true, QString()};
        return false;
    }
    if (!BackupFiles::copyDatabase(sourcePath, temporary, failure) ||
        !BackupFiles::replaceFile(temporary, targetPath, failure)) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

QString CopyFailureReason(const Db::WriteFailure &failure, const QString &sourcePath,
                          const QString &copyRole, qint64 alsoNeeded)
{
    const bool ofSource = QFileInfo(failure.path) == QFileInfo(sourcePath);
    return Db::writeFailureReason(failure, ofSource ? QStringLiteral("数据文件") : copyRole,
                                  QFileInfo(sourcePath).size() + alsoNeeded);
}

void RemoveBackupLeftovers()
{
    const QString folder = AutoBackupFolder();
    BackupFiles::removeLeftovers(folder);
    BackupFiles::removeLeftovers(BackupFiles::keepFolder(folder));
}

ExitBackupOutcome AutoBackupOnExit()
{
    const QString target = AutoBackupTarget();
    // The default folder is ours to create; a folder the user set must exist, so that a
    // wrong path is noticed rather than silently created.
    const QString defaultFolder = backup_detail::defaultFolder();
    if (QDir(AutoBackupFolder()) == QDir(defaultFolder))
        QDir().mkpath(defaultFolder);
    RemoveBackupLeftovers();
    Db::WriteFailure failure;
    if (!CopyDatabaseFile(MainDbPath, target, &failure)) {
        ExitBackupOutcome outcome;
        if (Db::troubleOf(failure) != Db::WriteTrouble::None || !failure.text.isEmpty())
            outcome.message =
                Db::sentence(QStringLiteral("数据备份失败：") +
                             CopyFailureReason(failure, MainDbPath, QStringLiteral("备份文件")));
        return outcome;
    }

    QStringList pruned;
    try {
        pruned = backup_detail::logBackup(target);
    } catch (const Db::SqlError &e) {
        const Db::WriteFailure logFailure = Db::writeFailureOf(e);
        if (Db::troubleOf(logFailure) == Db::WriteTrouble::None)
            throw;
        return {
            true,
            Db::sentence(QStringLiteral("数据已备份到“%1”，但没有记入备份记录，十天后也不会自动"
                                        "删除：%2")
                             .arg(QDir::toNativeSeparators(target),
                                  Db::writeFailureReason(logFailure, QStringLiteral("数据文件"))))};
    }
    // Only once the log no longer names them.
    for (const QString &file : pruned)
        QFile::remove(file);
    // The keeps made before restores go with the copies of their days.
    BackupFiles::pruneKeeps(BackupFiles::keepFolder(AutoBackupFolder()), Clock::today());
    return {true, QString()};
}

void RunManualBackup()
{
    // Proposed in the backup folder, away from the program folder and its data files.
    const QString proposed = QDir(BackupFiles::keepFolder(AutoBackupFolder()))
                                 .filePath(Clock::dateText(Clock::today()) + QStringLiteral(".db"));
    const QString target = dialogs().saveFileName(QStringLiteral("数据备份"), proposed,
                                                  QStringLiteral("数据文件 (*.db)"));
    if (target.isEmpty())
        return;
    if (Db::isLiveDataFile(target)) {
        dialogs().warning(LiveBackupTargetMessage(target));
        return;
    }
    RemoveBackupLeftovers();
    Db::WriteFailure failure;
    if (CopyDatabaseFile(MainDbPath, target, &failure))
        dialogs().info(QStringLiteral("备份成功！"));
    else
        dialogs().error(
            Db::sentence(QStringLiteral("备份失败：") +
                         CopyFailureReason(failure, MainDbPath, QStringLiteral("备份文件"))));
}

void RunRestore(QWidget *owner)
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
    QString error;
    const RestoreStepsRun run = [owner](const QString &caption,
                                        const QList<BackgroundStep> &steps) {
        RunStepsWithProgress(owner, caption, steps, 0);
    };
    if (RestoreDatabaseFrom(source, &error, run))
        dialogs().info(QStringLiteral("更新成功！"));
    else
        dialogs().warning(error);
}
