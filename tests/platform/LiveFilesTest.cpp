#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/db/LiveFiles.h"
#include "platform/db/RawDb.h"
#include "support/FileLocks.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <unistd.h>

#include <gtest/gtest.h>

// Every name of a data file the process has open through SQLite is known as live, however the
// path is written, and only while a connection is open on it; telling so never opens the file.
TEST(LiveFilesTest, EveryNameOfAnOpenDataFileIsLive)
{
    TestProgramFolder folder;
    for (const QString &conn : {MainConnStr, LocalConnStr, InitConnStr})
        Db::scalar(conn, "SELECT count(*) FROM sqlite_master");
    const int locksBefore = LocksHeldOn(folder.filePath("db23.db"));
    ASSERT_GT(locksBefore, 0);

    QTemporaryDir outside;
    const QString db = folder.filePath("db23.db");
    ASSERT_TRUE(QFile::link(db, outside.filePath("link.db")));
    ASSERT_EQ(::link(QFile::encodeName(db).constData(),
                     QFile::encodeName(outside.filePath("hard.db")).constData()),
              0);
    // A link to the log before it is made, and the program folder under another name.
    ASSERT_TRUE(QFile::link(folder.filePath("db23.db-journal"), outside.filePath("journal")));
    ASSERT_TRUE(QFile::link(folder.path(), outside.filePath("program")));
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    QFile other(folder.filePath("other.db"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    for (const char *base : {"db23.db", "Local.db", "init.db"}) {
        for (const char *companion : {"", "-wal", "-shm", "-journal"}) {
            const QString name = QString::fromLatin1(base) + QLatin1String(companion);
            EXPECT_TRUE(Db::isLiveDataFile(folder.filePath(name))) << name.toStdString();
        }
    }
    const struct
    {
        QString path;
        bool live;
    } cases[] = {
        {outside.filePath("link.db"), true},
        {outside.filePath("hard.db"), true},
        {outside.filePath("journal"), true},
        {outside.filePath("program/db23.db-wal"), true},
        {folder.filePath("sub/../db23.db"), true},
        {folder.filePath("sub/../Local.db-shm"), true},
        {QDir(folder.path()).relativeFilePath(db), false}, // relative to the working folder
        {folder.filePath("other.db"), false},
        {folder.filePath("db23.db.bak"), false},
        {folder.filePath("db23"), false},
        {folder.filePath("sub"), false},
        {folder.path(), false},
        {QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Db::isLiveDataFile(c.path), c.live) << c.path.toStdString();
    // A path relative to the working folder names the file when the working folder is its own.
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    EXPECT_TRUE(Db::isLiveDataFile("db23.db-wal"));
    QDir::setCurrent(working);
    EXPECT_EQ(LocksHeldOn(folder.filePath("db23.db")), locksBefore);

    // Live while a connection is open on it, of either kind.
    EXPECT_FALSE(Db::isLiveDataFile(folder.filePath("other.db")));
    Db::openConnection("other", folder.filePath("other.db"));
    EXPECT_TRUE(Db::isLiveDataFile(folder.filePath("other.db-wal")));
    Db::closeConnection("other");
    EXPECT_FALSE(Db::isLiveDataFile(folder.filePath("other.db")));
    {
        const Db::RawDb raw(folder.filePath("other.db"), SQLITE_OPEN_READONLY);
        EXPECT_TRUE(Db::isLiveDataFile(folder.filePath("other.db")));
    }
    EXPECT_FALSE(Db::isLiveDataFile(folder.filePath("other.db")));
    // The program's own files stay live while another connection on one of them comes and goes.
    Db::openConnection("second", db);
    Db::closeConnection("second");
    EXPECT_TRUE(Db::isLiveDataFile(db));
}
