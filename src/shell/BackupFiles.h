#pragma once

#include "platform/db/WriteFailures.h"

#include <QDate>
#include <QString>

#include <memory>

class QFile;
class QLockFile;

// File work shared by the backup and the restore: consistent copies, atomic replacement and
// the keeps made before a restore.
namespace BackupFiles {

// Copies the database `source` (its committed state, even while the other program writes)
// into `target`, an empty file that exists already, as one self-contained file, synced once at
// the end. When the file can be caught with its log folded in, it is copied whole under a read
// transaction (by the kernel, else in large blocks); a file the other program keeps writing is
// copied page by page by SQLite's backup instead. `inBlocks`, when given, tells whether it was
// copied whole. False with *failure set: the file (source or target) and what kept it from being
// read or written.
bool copyDatabase(const QString &source, const QString &target, Db::WriteFailure *failure,
                  bool *inBlocks = nullptr);

// Moves `from` over `to` in one step: a reader (or a kill) sees the old file or the new one,
// never none.
bool replaceFile(const QString &from, const QString &to, Db::WriteFailure *failure);

// Copies what is left to read of `from` into `to`, an empty file that exists already, synced at
// the end; false with *failure set.
bool copyPlainFile(QFile &from, const QString &to, Db::WriteFailure *failure);

// The folder of the keeps: the backup folder when it exists (the default one is made), else
// the default folder AppDir/databak.
QString keepFolder(const QString &backupFolder);

// A new, empty, user-only file for a keep of the current data in `folder`, named after the
// current time (yyyyMMdd_HHmmss_Kelvo_keep.bak, then _2, _3, ... when that is taken), so a keep
// never replaces an earlier one. Empty with *failure set when none can be made.
QString newKeepFile(const QString &folder, Db::WriteFailure *failure);

// Removes the keeps in `folder` made more than ten days before `today`, as the day's
// backups are; other files are left alone.
void pruneKeeps(const QString &folder, const QDate &today);

// Marks a file being written (a backup's partial copy, a restore's staging copy) as in use
// while it lives, through a lock file beside it ("<file>.lock") that the system frees when the
// program ends, however it ends.
class WorkInProgress
{
public:
    explicit WorkInProgress(const QString &path);
    ~WorkInProgress();
    WorkInProgress(const WorkInProgress &) = delete;
    WorkInProgress &operator=(const WorkInProgress &) = delete;

    // False when another program (or another part of this one) is writing that file now, or
    // when the lock file could not be made.
    bool held() const;
    // errno of a lock file that could not be made (a read-only folder, a full disk); 0 when
    // held, or held elsewhere.
    int systemError() const { return m_systemError; }

private:
    std::unique_ptr<QLockFile> m_lock;
    int m_systemError = 0;
};

// Removes what a killed backup or restore left in `folder`: the partial copies of the day's
// backups ("yyyymmdd_Kelvo.bak.part") and the staging copies of restores ("restore-*.tmp" with
// their journals). A file a running program is still writing (a WorkInProgress holds it) is no
// leftover and stays; other files are left alone.
void removeLeftovers(const QString &folder);

} // namespace BackupFiles
