#pragma once

#include <QString>

// Safety copies of db23.db: the automatic copy at every confirmed exit, the manual copy and
// the restore of the system menu. Copies are made with SQLite's backup API, so a copy taken
// while Quilldesk writes is still a consistent database.

// Folder of the automatic copies: bakPath of zt_baseInfo, or AppDir/databak when it is empty
// or blank.
QString AutoBackupFolder();

// The automatic copy of today: <folder>/yyyymmdd_Kelvo.bak.
QString AutoBackupTarget();

// The automatic copy at exit: replaces today's copy, logs it in zt_BakLog and removes copies
// logged more than 10 days ago (only files in the backup folder that carry a backup name).
// False when no copy could be made; today's earlier copy is then left as it was.
bool AutoBackupOnExit();

// Copies the database file `sourcePath` to `targetPath` through a temporary file that is
// renamed into place, so a failed copy never destroys an existing target.
bool CopyDatabaseFile(const QString &sourcePath, const QString &targetPath, QString *error);

// Empty when `path` is a Zorbin business database that can be restored; otherwise the reason.
QString CheckRestoreFile(const QString &path);

// Replaces db23.db by the database `path` after checking it. The current file is kept beside
// it as db23.db.<yyyyMMddHHmmss>.old. The connections are reopened on the restored file.
bool RestoreDatabaseFrom(const QString &path, QString *error);

// The two commands of the system menu, without the main window's status-bar work.
void RunManualBackup();
void RunRestore();
