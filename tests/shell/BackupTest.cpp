/*
 * Tests the backup taken when the program exits, the pruning of old copies, the plain database
 * copy beneath it and the restore from such a copy. Each test first builds a TestProgramFolder,
 * then works through MainConnStr and files below that folder. A successful exit backup leaves two
 * traces, a file in the backup folder and a row in zt_BakLog, and the tests check one against the
 * other. The expected names carry the fixed day 20120319, so the ages in the tests count from
 * there.
 */
#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/RawDb.h"
#include "shell/Backup.h"
#include "support/DiskFaults.h"
#include "support/LockWaits.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sqlite3.h>

#include <functional>
#include <memory>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

int logRows()
{
    return Db::scalar(MainConnStr, "SELECT count(*) FROM zt_BakLog").toInt();
}

// Opens the file on a connection of its own, so the count comes from the copy on disk and not from
// the live data. The table text is pasted unquoted after FROM, which lets callers append a WHERE
// clause. The connection name is fixed, so it has to be closed before the next call.
int countIn(const QString &dbFile, const QString &table)
{
    Db::openConnection("check", dbFile);
    const int n = Db::scalar("check", "SELECT count(*) FROM " + table).toInt();
    Db::closeConnection("check");
    return n;
}

} // namespace

TEST(BackupTest, OneCopyAndOneLogRowPerDay)
{
    TestProgramFolder folder;
    ASSERT_TRUE(AutoBackupOnExit().made);
    const QString target = folder.filePath("databak/20120319_Kelvo.bak");
    EXPECT_EQ(AutoBackupTarget(), target);
    EXPECT_TRUE(QFile::exists(target));

    // Name, file count and log count are the same after one exit or two; only this extra row tells
    // the second copy from the first.
    Db::exec(MainConnStr, "INSERT INTO zt_SysCfg (\"Key\", \"Value\") VALUES ('later', 'x')");
    ASSERT_TRUE(AutoBackupOnExit().made);
    EXPECT_EQ(logRows(), 1);
    EXPECT_EQ(QDir(folder.filePath("databak")).entryList(QDir::Files).size(), 1);
    // The later exit's content replaced the earlier copy.
    EXPECT_EQ(countIn(target, "zt_SysCfg WHERE \"Key\" = 'later'"), 1);
}

TEST(BackupTest, PrunesOnlyCopiesLoggedMoreThanTenDaysAgo)
{
    TestProgramFolder folder;
    const QString dir = folder.filePath("databak");
    QDir().mkpath(dir);
    // Counted from 2012-03-19, 03-09 is exactly ten days old and stays, while 03-08 is eleven days
    // old and goes, file and log row together.
    const struct
    {
        const char *day;
        bool kept;
    } cases[] = {{"2012-03-09", true}, {"2012-03-08", false}, {"2012-02-01", false}};
    for (const auto &c : cases) {
        const QString file =
            dir + "/" + QDate::fromString(c.day, "yyyy-MM-dd").toString("yyyyMMdd") + "_Kelvo.bak";
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        Db::insertRow(MainConnStr, "zt_BakLog", {{"bakDate", c.day}, {"fileName", file}});
    }
    // A log row that points outside the backup folder never deletes that file.
    const QString foreign = folder.filePath("important.txt");
    // The temporary QFile creates the empty file and closes it at the end of the statement.
    QFile(foreign).open(QIODevice::WriteOnly);
    Db::insertRow(MainConnStr, "zt_BakLog", {{"bakDate", "2012-01-01"}, {"fileName", foreign}});

    ASSERT_TRUE(AutoBackupOnExit().made);
    for (const auto &c : cases) {
        const QString file =
            dir + "/" + QDate::fromString(c.day, "yyyy-MM-dd").toString("yyyyMMdd") + "_Kelvo.bak";
        EXPECT_EQ(QFile::exists(file), c.kept) << c.day;
        EXPECT_EQ(Db::exists(MainConnStr, "SELECT 1 FROM zt_BakLog WHERE bakDate = ?", {c.day}),
                  c.kept)
            << c.day;
    }
    EXPECT_TRUE(QFile::exists(foreign));
    // Four rows were inserted and today's backup adds a fifth. Two left means that the row for
    // important.txt is dropped although its file stays.
    EXPECT_EQ(logRows(), 2); // 2012-03-09 and today
}

TEST(BackupTest, FailedCopyKeepsTheDaysEarlierCopy)
{
    TestProgramFolder folder;
    ASSERT_TRUE(AutoBackupOnExit().made);
    const QString target = AutoBackupTarget();
    // A failed copy must neither truncate nor replace the target, so its size is taken before the
    // attempt.
    const qint64 size = QFileInfo(target).size();

    Db::WriteFailure failure;
    EXPECT_FALSE(CopyDatabaseFile(folder.filePath("missing.db"), target, &failure));
    EXPECT_EQ(QFileInfo(target).size(), size);

    // The UPDATE changes nothing while zt_baseInfo is empty; in that case the row is inserted with
    // the same path.
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET bakPath = ?", {folder.filePath("nowhere/")});
    if (!Db::exists(MainConnStr, "SELECT 1 FROM zt_baseInfo"))
        Db::insertRow(MainConnStr, "zt_baseInfo", {{"bakPath", folder.filePath("nowhere/")}});
    const ExitBackupOutcome outcome = AutoBackupOnExit();
    EXPECT_FALSE(outcome.made);
    EXPECT_EQ(outcome.message, "") << "told as the wrong backup path it is";
    // A configured folder that is missing is not created by the backup.
    EXPECT_FALSE(QDir(folder.filePath("nowhere")).exists());
}

// The disk or the other program stops the backup at exit: a full disk, a read-only backup
// folder, a data file that cannot be written, the write lock the other program holds. One
// Chinese message names the cause; a copy not made leaves the day's earlier copy as it was and
// nothing half-written beside it; a copy made but not logged holds the data whole.
TEST(BackupTest, TheExitsBackupSaysWhatStoppedIt)
{
    // Shared start of the message for the two cases where the copy succeeds but its log row cannot
    // be written. %2 is filled in at the comparison.
    const QString notLogged = "数据已备份到“%2”，但没有记入备份记录，十天后也不会自动删除：";
    // A handle keeps the access it was opened with, so the connection is opened anew to meet the
    // condition just set, and again once it is lifted.
    const auto reopen = [] {
        Db::closeConnection(MainConnStr);
        Db::openConnection(MainConnStr, MainDbPath);
    };
    // Filled by the last case's lambda and released by the loop, so they have to outlive the call
    // that sets the fault.
    std::unique_ptr<Db::RawDb> other;
    std::unique_ptr<LockWaitWatch> waits;
    const struct
    {
        const char *what;
        std::function<void(DiskFaults &)> fault;
        bool made;
        QString message; // %1 the backup folder, %2 the copy
        bool exact;      // else a pattern
    } cases[] = {
        {"a full disk", [](DiskFaults &faults) { faults.leaveRoom(16 * 1024); }, false,
         "数据备份失败：磁盘空间不足：备份文件所在的磁盘只剩 [0-9.]+ [KMG]B 可用，"
         "约需 [0-9.]+ [KMG]B。",
         false},
        {"a read-only backup folder", [](DiskFaults &faults) { faults.makeFoldersReadOnly(); },
         false, "数据备份失败：备份文件所在的文件夹“%1”是只读的，不能写入。", true},
        {"a data file that cannot be written",
         [&](DiskFaults &faults) {
             faults.makeFileReadOnly(MainDbPath);
             reopen();
         },
         true, notLogged + "数据文件或它所在的文件夹是只读的，不能写入。", true},
        {"the other program writing",
         [&](DiskFaults &) {
             // The wait for the lock ends at once, as after the whole busy time-out.
             waits = std::make_unique<LockWaitWatch>(std::function<void()>(),
                                                     LockWaitWatch::Sleeps::Skipped);
             reopen();
             other = std::make_unique<Db::RawDb>(MainDbPath, SQLITE_OPEN_READWRITE);
             // BEGIN IMMEDIATE takes SQLite's write lock but still lets others read. The copy can
             // therefore be made, and only the insert into the log fails.
             ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
         },
         true, notLogged + "另一个程序正在写入数据，请稍后再试。", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DiskFaults faults;
        TestProgramFolder folder;
        ASSERT_TRUE(AutoBackupOnExit().made); // the day's earlier copy
        const QString copy = AutoBackupTarget();
        QFile earlierFile(copy);
        // These bytes are read before the fault is set; a backup that fails must leave exactly
        // them.
        ASSERT_TRUE(earlierFile.open(QIODevice::ReadOnly));
        const QByteArray earlier = earlierFile.readAll();
        earlierFile.close();
        Db::exec(MainConnStr, "INSERT INTO zt_SysCfg (\"Key\", \"Value\") VALUES ('later', 'x')");
        // Moves the new row from the write-ahead log into the data file and empties the log before
        // the fault is put on.
        Db::exec(MainConnStr, "PRAGMA wal_checkpoint(TRUNCATE)");
        c.fault(faults);

        const ExitBackupOutcome outcome = AutoBackupOnExit();
        EXPECT_EQ(outcome.made, c.made);
        const QString bak = folder.filePath("databak");
        if (c.exact)
            EXPECT_EQ(outcome.message, QString(c.message).replace("%1", bak).replace("%2", copy));
        else
            EXPECT_TRUE(QRegularExpression("^" + c.message + "$").match(outcome.message).hasMatch())
                << outcome.message.toStdString();

        // The order matters: give back the write lock, drop the second handle and the lock watch,
        // undo the disk faults, and only then reopen, because the checks below need an ordinary
        // connection.
        if (other)
            other->exec("ROLLBACK");
        other.reset();
        waits.reset();
        faults.leaveRoom(-1);
        faults.makeFoldersReadOnly(false);
        faults.makeFileReadOnly(QString());
        reopen();
        EXPECT_EQ(QDir(bak).entryList(QDir::Files), QStringList{"20120319_Kelvo.bak"});
        // This is the row of the first backup, which a failed or unlogged second one must not
        // remove.
        EXPECT_EQ(logRows(), 1);
        if (c.made) {
            EXPECT_EQ(countIn(copy, "zt_SysCfg WHERE \"Key\" = 'later'"), 1);
        } else {
            QFile file(copy);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), earlier) << "the earlier copy is left as it was";
        }
    }
}

TEST(BackupTest, BlankBackupPathUsesTheDefaultFolder)
{
    TestProgramFolder folder;
    // Without a row the UPDATE below would change nothing, and the default folder would be found
    // without the blank path ever being tried.
    if (!Db::exists(MainConnStr, "SELECT 1 FROM zt_baseInfo"))
        Db::insertRow(MainConnStr, "zt_baseInfo", {{"flag", "OK"}});
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET bakPath = '   '");
    EXPECT_EQ(AutoBackupFolder(), folder.filePath("databak"));
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET bakPath = ?", {folder.filePath("bak") + "/"});
    // The folder is made beforehand, since the backup does not create a configured one.
    QDir().mkpath(folder.filePath("bak"));
    ASSERT_TRUE(AutoBackupOnExit().made);
    EXPECT_TRUE(QFile::exists(folder.filePath("bak/20120319_Kelvo.bak")));
}

TEST(BackupTest, CopyTakenWhileWritingRestoresConsistently)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr, "CREATE TABLE pairs (a INTEGER, b INTEGER)");
    const QString dbPath = MainDbPath;
    std::atomic<bool> stop = false;
    std::atomic<int> written = 0;
    // A second program writes pairs of rows in transactions while the copy is made.
    std::thread writer([&] {
        const QString conn = "writer";
        Db::openConnection(conn, dbPath);
        // The limit of 2000 ends the writer even if the stop flag comes late.
        for (int i = 0; !stop && i < 2000; ++i) {
            Db::Transaction tx(conn);
            Db::exec(conn, "INSERT INTO pairs VALUES (?, 1)", {i});
            Db::exec(conn, "INSERT INTO pairs VALUES (?, 2)", {i});
            tx.commit();
            // Counted after the commit, so the wait below for 20 means that 20 whole pairs are in
            // the database.
            ++written;
        }
        Db::closeConnection(conn);
    });
    // The copy begins once the writer is well under way.
    while (written < 20)
        std::this_thread::yield();
    const QString copy = folder.filePath("copy.db");
    Db::WriteFailure failure;
    const bool ok = CopyDatabaseFile(dbPath, copy, &failure);
    // Stop and join come before the first ASSERT: it returns on failure, and destroying a thread
    // that is still joinable terminates the process.
    stop = true;
    writer.join();
    ASSERT_TRUE(ok) << failure.text.toStdString();
    QString error;
    EXPECT_EQ(CheckRestoreFile(copy), QString());
    ASSERT_TRUE(RestoreDatabaseFrom(copy, &error)) << error.toStdString();
    const int rows = Db::scalar(MainConnStr, "SELECT count(*) FROM pairs").toInt();
    // Each transaction adds one row with b = 1 and one with b = 2. A copy holding 25 transactions
    // has 50 rows, 25 of them with b = 1; a copy cut inside a transaction would give an odd count.
    EXPECT_EQ(rows % 2, 0);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM pairs WHERE b = 1").toInt(), rows / 2);
}

TEST(BackupTest, RestoreRefusesFilesThatAreNotOurDatabase)
{
    TestProgramFolder folder;
    // This row shows at the end that none of the refused restores replaced the live data.
    Db::exec(MainConnStr, "INSERT INTO zt_SysCfg (\"Key\", \"Value\") VALUES ('mark', 'x')");
    const QString text = folder.filePath("notes.txt");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("hello");
    f.close();
    const QString other = folder.filePath("other.db");
    QFile(other).open(QIODevice::WriteOnly); // an empty file becomes a database on first write
    Db::openConnection("other", other);
    Db::exec("other", "CREATE TABLE x (a)");
    Db::closeConnection("other");
    QFile damaged(folder.filePath("damaged.db"));
    QFile::copy(MainDbPath, damaged.fileName());
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    // Overwrites bytes 4096 to 8191 and leaves the start of the file, where the SQLite header is,
    // intact. The file still opens like a database, so only a check beyond the header can refuse
    // it.
    damaged.seek(4096);
    damaged.write(QByteArray(4096, '\x5a'));
    damaged.close();

    // none.db is never created and stands for a missing file.
    for (const QString &path : {text, other, damaged.fileName(), folder.filePath("none.db")}) {
        QString error;
        EXPECT_FALSE(RestoreDatabaseFrom(path, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_TRUE(Db::exists(MainConnStr, "SELECT 1 FROM zt_SysCfg WHERE \"Key\" = 'mark'"));
}
