#pragma once

#include "platform/db/WriteFailures.h"
#include "ui/BackgroundSteps.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// Safety copies of db23.db: the automatic copy at every confirmed exit, the manual copy and
// the restore of the system menu. Copies are made with SQLite's backup API, so a copy taken
// while Quilldesk writes is still a consistent database.

// Folder of the automatic copies: bakPath of zt_baseInfo, or AppDir/databak when it is empty
// or blank.
QString AutoBackupFolder();

// The automatic copy of today: <folder>/yyyymmdd_Kelvo.bak.
QString AutoBackupTarget();

// What the automatic copy at exit did, and what the user is to be told of it.
struct ExitBackupOutcome
{
    bool made = false; // the copy was made
    // Why no copy was made, or why a copy made was not logged, where the cause is known (a full
    // or read-only disk, folder or file, the other program's write lock, the other program
    // writing the same copy); empty otherwise, and a copy not made is then told as the wrong
    // backup path it most likely is.
    QString message;
};

// The automatic copy at exit: replaces today's copy, logs it in zt_BakLog and removes copies
// logged more than 10 days ago (only files in the backup folder that carry a backup name, once
// the log no longer names them), and the keeps of restores made more than 10 days ago. Not made
// when no copy could be made; today's earlier copy is then left as it was. A log that cannot be
// written for another cause than the disk's or the other program's throws.
ExitBackupOutcome AutoBackupOnExit();

// Removes what a killed backup or restore left in the backup folder and the keep folder
// (BackupFiles::removeLeftovers); run at start and before each backup.
void RemoveBackupLeftovers();

// What the user is told when a backup would land on, or a restore would read, `path`, a data
// file the programs are using (Db::isLiveDataFile).
QString LiveBackupTargetMessage(const QString &path);
QString LiveRestoreSourceMessage(const QString &path);

// Copies the database file `sourcePath` to `targetPath` (readable by its owner only) through
// a temporary file that is renamed over the target in one step, so a failed or killed copy
// never destroys an existing target. A target that is a live data file is refused before
// anything is made or opened, with LiveBackupTargetMessage as the failure's text. False with
// *failure set: the file that could not be made, read or written, and why.
bool CopyDatabaseFile(const QString &sourcePath, const QString &targetPath,
                      Db::WriteFailure *failure);

// Why a copy of the data file `sourcePath` failed, for the user (Db::writeFailureReason): the
// data file is spoken of as such, the copy as `copyRole`; a full disk says about the room the
// copy needs, the size of the data file, with `alsoNeeded` for what must lie beside it.
QString CopyFailureReason(const Db::WriteFailure &failure, const QString &sourcePath,
                          const QString &copyRole, qint64 alsoNeeded = 0);

// Runs the long work of a restore (copying, checking, bringing an older copy up to date,
// writing), each step in turn: the command runs it behind a progress window captioned `caption`
// (RunStepsWithProgress). Unset: at once, in the caller's thread.
using RestoreStepsRun =
    std::function<void(const QString &caption, const QList<BackgroundStep> &steps)>;
// The caption of the restore's progress window; an older copy is brought up to date under the
// caption of the start's upgrade (SchemaUpgradeCaption).
inline const QString RestoreCaption = QStringLiteral("正在恢复数据...   请耐心等待");

// Empty when `path` can be restored: not a live data file (refused before it is read at all,
// with LiveRestoreSourceMessage), a Zorbin business database, undamaged, that holds every
// table, view and column of the program's schema once the start-up's upgrade has brought an
// older shape up to date (in a copy; the file itself is never changed). Otherwise the message;
// for a copy the upgrade could not bring up to date, the steps it could not do with their
// reasons (SchemaUpgradeFailureLines).
QString CheckRestoreFile(const QString &path, const RestoreStepsRun &run = {});

// Replaces the content of db23.db by the database `path` after checking it as above, in one
// transaction of the live file, so the other program sees the old data or the new, never a
// mix, and a file of another page size restores as well. The current data is kept first in
// the keep folder (see BackupFiles::newKeepFile), under a name no earlier keep has. Waits a few
// seconds at most for the other program's write to end; then nothing is changed. False with
// the message for the user in *error.
bool RestoreDatabaseFrom(const QString &path, QString *error, const RestoreStepsRun &run = {});

// The two commands of the system menu, without the main window's status-bar work. The manual
// backup proposes today's file in the backup folder (BackupFiles::keepFolder); the restore's long
// work runs behind progress windows owned by `owner`.
void RunManualBackup();
void RunRestore(QWidget *owner = nullptr);
