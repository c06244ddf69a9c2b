#include "ColdStart.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/db/ThreadConnections.h"
#include "support/TestProgramFolder.h"

#include <QFile>

#include <thread>

#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/vfs.h>

namespace coldstarttest_detail {

// A file system whose files live in memory keeps every page, dropped or not.
bool filesLiveInMemory(const QString &path)
{
    struct statfs system = {};
    return statfs(QFile::encodeName(path).constData(), &system) == 0 &&
           (system.f_type == TMPFS_MAGIC || system.f_type == RAMFS_MAGIC);
}

qint64 rowsRead()
{
    return Db::scalar(MainConnStr, "SELECT count(*) FROM cold_rows WHERE length(text) > 0")
        .toLongLong();
}

} // namespace coldstarttest_detail

using namespace coldstarttest_detail;

// After a cold start no page of the shop's file or its log is in memory, in the system's file
// cache or in a connection's, and a read of them reads the disk.
TEST(ColdStartTest, EmptyCachesLeavesTheDataFilesToBeReadFromTheDisk)
{
    TestProgramFolder folder;
    const QString file = Db::filePathOf(MainConnStr);
    if (filesLiveInMemory(file))
        GTEST_SKIP() << "the test folder lives in memory";
    // Some 4 MB of rows, in the file and in its log, every page read since.
    Db::exec(MainConnStr, "CREATE TABLE cold_rows (text TEXT)");
    Db::exec(MainConnStr, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                          "WHERE i < 4000) INSERT INTO cold_rows SELECT printf('%.1000c', 'x') "
                          "FROM n");
    ASSERT_EQ(rowsRead(), 4000);
    // A window's read keeps its connection for the next one.
    const QList<Db::ConnectionFile> files = Db::openConnectionFiles();
    std::thread reader([&files] {
        Db::ThreadOwnConnections own(files, nullptr, Db::KeepReaders::Yes);
        rowsRead();
    });
    reader.join();
    ASSERT_GT(Db::keptReaderCount(), 0);
    ASSERT_TRUE(QFile::exists(file + "-wal"));
    ASSERT_GT(ColdStart::residencyOf(file + "-wal").resident, 0);

    const QStringList dropped = ColdStart::emptyCaches();

    EXPECT_EQ(Db::keptReaderCount(), 0);
    EXPECT_TRUE(dropped.contains(file));
    EXPECT_TRUE(dropped.contains(file + "-wal"));
    for (const QString &path : dropped) {
        const ColdStart::Residency residency = ColdStart::residencyOf(path);
        EXPECT_GT(residency.pages, 0) << path.toStdString();
        EXPECT_EQ(residency.resident, 0) << path.toStdString();
    }
    const qint64 before = ColdStart::processReadBytes();
    if (before < 0)
        GTEST_SKIP() << "the system does not count the bytes a process reads";
    ASSERT_EQ(rowsRead(), 4000);
    EXPECT_GE(ColdStart::processReadBytes() - before, 4'000'000);

    EXPECT_NO_THROW(ColdStart::dropFromFileCache(folder.filePath("none.db")));
}
