// A backup never lands on, and a restore never reads, a data file the programs are using, by
// whatever name the user gives it: the data stays as it was, byte for byte, and the process keeps
// SQLite's locks on its files (closing a descriptor of such a file would drop them).

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "shell/Backup.h"
#include "support/FileLocks.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

namespace backuplivefiles {

const char *const DataFiles[] = {"db23.db", "Local.db", "init.db"};
const char *const Companions[] = {"", "-wal", "-shm", "-journal"};

// Every name of the three data files, companions included.
QStringList liveNames(const TestProgramFolder &folder)
{
    QStringList names;
    for (const char *file : DataFiles) {
        for (const char *companion : Companions)
            names << folder.filePath(QString::fromLatin1(file) + QLatin1String(companion));
    }
    return names;
}

// The program folder in use: a read on each file, so SQLite holds its locks.
void readEveryFile()
{
    for (const QString &conn : {MainConnStr, LocalConnStr, InitConnStr})
        Db::scalar(conn, QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

QStringList lockedFiles(const TestProgramFolder &folder)
{
    QStringList files;
    for (const char *file : DataFiles) {
        files << folder.filePath(QString::fromLatin1(file))
              << folder.filePath(QString::fromLatin1(file) + QStringLiteral("-shm"));
    }
    return files;
}

// Other names of db23.db: a symbolic link, a hard link, a path through "..", a linked folder.
QStringList otherNames(const TestProgramFolder &folder, const QTemporaryDir &outside)
{
    const QString db = folder.filePath(QStringLiteral("db23.db"));
    EXPECT_TRUE(QFile::link(db, outside.filePath(QStringLiteral("link.db"))));
    EXPECT_EQ(::link(QFile::encodeName(db).constData(),
                     QFile::encodeName(outside.filePath(QStringLiteral("hard.db"))).constData()),
              0);
    EXPECT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("sub")));
    EXPECT_TRUE(QFile::link(folder.path(), outside.filePath(QStringLiteral("program"))));
    return {outside.filePath(QStringLiteral("link.db")),
            outside.filePath(QStringLiteral("hard.db")),
            folder.filePath(QStringLiteral("sub/../db23.db")),
            outside.filePath(QStringLiteral("program/db23.db-wal"))};
}

} // namespace backuplivefiles

using namespace backuplivefiles;

TEST(BackupLiveFilesTest, BackupOntoADataFileInUseIsRefusedAndChangesNothing)
{
    TestProgramFolder folder;
    readEveryFile();
    AutoBackupFolder(); // the backup reads its settings: that read is made before the hashes
    QTemporaryDir outside;
    const QStringList names = liveNames(folder);
    const QStringList targets = names + otherNames(folder, outside);
    const QStringList before = HashesFromOutside(names);
    for (const QString &file : lockedFiles(folder))
        ASSERT_GT(LocksHeldOn(file), 0) << file.toStdString();

    for (const QString &target : targets) {
        folder.dialogs().clear();
        folder.dialogs().answerText(target);
        RunManualBackup();
        EXPECT_EQ(folder.dialogs().lastText(), LiveBackupTargetMessage(target))
            << target.toStdString();
        EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part"))) << target.toStdString();
        Db::WriteFailure failure;
        EXPECT_FALSE(CopyDatabaseFile(MainDbPath, target, &failure)) << target.toStdString();
        EXPECT_EQ(failure.text, LiveBackupTargetMessage(target));
    }
    EXPECT_EQ(HashesFromOutside(names), before);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("db23.db-journal"))));
    for (const QString &file : lockedFiles(folder))
        EXPECT_GT(LocksHeldOn(file), 0) << file.toStdString();
}

TEST(BackupLiveFilesTest, RestoreFromADataFileInUseIsRefusedBeforeItIsRead)
{
    TestProgramFolder folder;
    readEveryFile();
    AutoBackupFolder();
    QTemporaryDir outside;
    const QStringList names = liveNames(folder);
    const QStringList sources = names + otherNames(folder, outside);
    const QStringList before = HashesFromOutside(names);

    for (const QString &source : sources) {
        QString error;
        EXPECT_FALSE(RestoreDatabaseFrom(source, &error)) << source.toStdString();
        EXPECT_EQ(error, LiveRestoreSourceMessage(source));
        EXPECT_EQ(CheckRestoreFile(source), LiveRestoreSourceMessage(source));
    }
    // Through the command, as the user chooses the file.
    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    folder.dialogs().answerText(MainDbPath);
    RunRestore();
    EXPECT_EQ(folder.dialogs().lastText(), LiveRestoreSourceMessage(MainDbPath));

    EXPECT_EQ(HashesFromOutside(names), before);
    EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("databak")))
                    .entryList({QStringLiteral("*_Kelvo_keep*")}, QDir::Files)
                    .isEmpty());
    for (const QString &file : lockedFiles(folder))
        EXPECT_GT(LocksHeldOn(file), 0) << file.toStdString();
}

// The save dialog proposes today's file in the backup folder, never beside the data files; the
// copy is made where the user confirms.
TEST(BackupLiveFilesTest, ManualBackupProposesTodaysFileInTheBackupFolder)
{
    TestProgramFolder folder;
    const QString proposed = folder.filePath(QStringLiteral("databak/2012-03-19.db"));
    folder.dialogs().answerText(proposed);
    RunManualBackup();
    ASSERT_FALSE(folder.dialogs().shown().isEmpty());
    EXPECT_EQ(folder.dialogs().shown().first().kind, ScriptedDialogs::Kind::SaveFile);
    EXPECT_EQ(folder.dialogs().shown().first().initial, proposed);
    EXPECT_EQ(folder.dialogs().lastText(), QStringLiteral("备份成功！"));
    EXPECT_TRUE(QFile::exists(proposed));

    // A backup folder of the user's own.
    const QString own = folder.filePath(QStringLiteral("copies"));
    ASSERT_TRUE(QDir().mkpath(own));
    Db::exec(MainConnStr, QStringLiteral("UPDATE zt_baseInfo SET bakPath = ?"), {own + u'/'});
    if (!Db::exists(MainConnStr, QStringLiteral("SELECT 1 FROM zt_baseInfo")))
        Db::insertRow(MainConnStr, QStringLiteral("zt_baseInfo"),
                      {{QStringLiteral("bakPath"), own + u'/'}});
    folder.dialogs().clear();
    RunManualBackup();
    ASSERT_FALSE(folder.dialogs().shown().isEmpty());
    EXPECT_EQ(folder.dialogs().shown().first().initial,
              QDir(own).filePath(QStringLiteral("2012-03-19.db")));
}

// The day's automatic copy whose name leads to the data file is refused; the data stays.
TEST(BackupLiveFilesTest, AutomaticCopyNeverLandsOnADataFileInUse)
{
    TestProgramFolder folder;
    readEveryFile();
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("databak"))));
    ASSERT_TRUE(QFile::link(MainDbPath, AutoBackupTarget()));
    const QStringList names = liveNames(folder);
    const QStringList before = HashesFromOutside(names);
    EXPECT_FALSE(AutoBackupOnExit().made);
    EXPECT_EQ(HashesFromOutside(names), before);
    EXPECT_EQ(QFileInfo(AutoBackupTarget()).symLinkTarget(), MainDbPath);
    EXPECT_GT(LocksHeldOn(MainDbPath), 0);
}
