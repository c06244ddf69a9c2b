#include "platform/db/Database.h"
#include "platform/db/Statements.h"
#include "platform/db/ThreadConnections.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

// A worker thread reads under the program's connection names on connections of its own: it
// sees what is committed, never the main thread's connections, and stops when asked.
namespace threadconnections_detail {

const QString Endless = QStringLiteral(
    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000000000) "
    "SELECT count(*) FROM n");

// The descriptors this process holds open on `file` (the file itself, not its log).
QSet<int> descriptorsOn(const QString &file)
{
    QSet<int> found;
    const QString target = QFileInfo(file).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System)) {
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target)
            found.insert(fd.toInt());
    }
    return found;
}

// The statements the worker's connection `connName` has kept prepared.
int preparedOn(const QString &connName)
{
    return int(Db::detail::connection(connName).statements.size());
}

class ThreadConnectionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath("data.db");
        otherPath = dir.filePath("other.db");
        for (const QString &file : {path, otherPath})
            QFile(file).open(QIODevice::WriteOnly);
        Db::openConnection("data", path);
        Db::openConnection("writer", path);
        Db::openConnection("other", otherPath);
        Db::exec("data", "CREATE TABLE t (k TEXT)");
        Db::exec("data", "INSERT INTO t VALUES ('committed')");
        Db::exec("other", "CREATE TABLE o (k TEXT)");
        Db::exec("other", "INSERT INTO o VALUES ('other file')");
    }
    void TearDown() override
    {
        for (const char *name : {"data", "writer", "other"})
            Db::closeConnection(name);
    }

    // Runs `work` in a thread of its own with connections of its own for `files`; what it
    // throws comes back as the error's text.
    static QString inWorker(const QList<Db::ConnectionFile> &files,
                            const std::function<void()> &work,
                            const std::atomic<bool> *stop = nullptr,
                            Db::KeepReaders keep = Db::KeepReaders::No)
    {
        QString failure;
        std::thread worker([&] {
            try {
                Db::ThreadOwnConnections own(files, stop, keep);
                work();
            } catch (const Db::SqlError &e) {
                failure = e.driverMessage();
            }
        });
        worker.join();
        return failure;
    }

    QTemporaryDir dir;
    QString path;
    QString otherPath;
};

} // namespace threadconnections_detail

using threadconnections_detail::ThreadConnectionsTest;

TEST_F(ThreadConnectionsTest, AWorkerReadsCommittedRowsUnderTheSameNames)
{
    const QList<Db::ConnectionFile> files = Db::openConnectionFiles();
    ASSERT_EQ(files.size(), 3);
    // Another connection of the program writes a row it has not committed yet.
    Db::Transaction open("writer");
    Db::exec("writer", "INSERT INTO t VALUES ('uncommitted')");
    ASSERT_TRUE(Db::inTransaction("writer"));

    QStringList seen;
    bool hasData = false, hasAbsent = true, writerInTransaction = true;
    QString filePath, otherText;
    const QString failure = inWorker(files, [&] {
        for (const QSqlRecord &row : Db::select("data", "SELECT k FROM t ORDER BY rowid"))
            seen << row.value(0).toString();
        hasData = Db::hasConnection("data");
        hasAbsent = Db::hasConnection("absent");
        filePath = Db::filePathOf("data");
        writerInTransaction = Db::inTransaction("writer");
        otherText = Db::scalar("other", "SELECT k FROM o").toString();
        {
            Db::ReadTransaction oneState("data");
            EXPECT_EQ(Db::scalar("data", "SELECT count(*) FROM t").toInt(), 1);
        }
        // The worker's connections refuse writes, after a read group as before it.
        EXPECT_THROW(Db::exec("data", "INSERT INTO t VALUES ('from the worker')"), Db::SqlError);
    });
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(seen, QStringList{"committed"});
    EXPECT_TRUE(hasData);
    EXPECT_FALSE(hasAbsent);
    EXPECT_EQ(filePath, path);
    EXPECT_FALSE(writerInTransaction); // the worker's own "writer" has nothing open
    EXPECT_EQ(otherText, "other file");
    open.commit();
    EXPECT_EQ(Db::scalar("data", "SELECT count(*) FROM t").toInt(), 2);
}

// The page cache follows the file's size, between 64 MB and 512 MB, on the program's
// connections and on a worker's alike.
TEST_F(ThreadConnectionsTest, ThePageCacheFollowsTheFilesSize)
{
    constexpr qint64 MB = 1024 * 1024;
    const struct
    {
        qint64 fileBytes;
        const char *pragma;
    } cases[] = {{0, "PRAGMA cache_size=-65536"},
                 {1024 * MB, "PRAGMA cache_size=-65536"},
                 {3 * 1024 * MB, "PRAGMA cache_size=-196608"},
                 {6 * 1024 * MB, "PRAGMA cache_size=-393216"},
                 {64 * 1024 * MB, "PRAGMA cache_size=-524288"}};
    for (const auto &c : cases)
        EXPECT_EQ(Db::detail::PageCachePragma(c.fileBytes), QString::fromLatin1(c.pragma))
            << c.fileBytes;

    EXPECT_EQ(Db::scalar("data", "PRAGMA cache_size").toInt(), -65536);
    int workerCache = 0;
    const QString failure = inWorker(Db::openConnectionFiles(), [&] {
        workerCache = Db::scalar("data", "PRAGMA cache_size").toInt();
    });
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(workerCache, -65536);
}

// A name the worker was not given is not open there, though the main thread has it open; nor
// may the worker open or close the program's connections.
TEST_F(ThreadConnectionsTest, ANameNotGivenIsNotOpenInTheWorker)
{
    const QList<Db::ConnectionFile> files = {{"data", path}};
    const struct
    {
        const char *what;
        std::function<void()> work;
        const char *message;
    } cases[] = {
        {"read", [] { Db::scalar("other", "SELECT 1"); }, "数据库连接未打开：other"},
        {"file path", [] { Db::filePathOf("other"); }, "数据库连接未打开：other"},
        {"open", [this] { Db::openConnection("data", path); }, "cannot open or close"},
        {"close", [] { Db::closeConnection("data"); }, "cannot open or close"},
        {"nested", [&files] { Db::ThreadOwnConnections again(files); }, "already has"},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(inWorker(files, c.work).contains(QString::fromUtf8(c.message))) << c.what;
    // A file that is not there is not made.
    EXPECT_FALSE(inWorker({{"data", dir.filePath("missing.db")}}, [] {
                     Db::scalar("data", "SELECT 1");
                 }).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.db")));
    // The main thread's connections are as they were.
    EXPECT_EQ(Db::scalar("other", "SELECT k FROM o").toString(), "other file");
    EXPECT_TRUE(Db::hasConnection("data"));
}

TEST_F(ThreadConnectionsTest, StopInterruptsALongStatementAtOnce)
{
    std::atomic<bool> stop = false;
    std::atomic<bool> started = false;
    QElapsedTimer timer;
    QString failure;
    std::thread asker([&] {
        while (!started)
            std::this_thread::yield();
        timer.start();
        stop = true;
    });
    failure = inWorker(
        Db::openConnectionFiles(),
        [&] {
            Db::scalar("data", "SELECT 1"); // the connection is open before the clock runs
            started = true;
            Db::scalar("data", threadconnections_detail::Endless);
        },
        &stop);
    asker.join();
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_TRUE(failure.contains("interrupt")) << failure.toStdString();
    // The program's own connection on the same file goes on.
    EXPECT_EQ(Db::scalar("data", "SELECT k FROM t").toString(), "committed");
}

// A worker that keeps its readers hands them to the next one: the same connection, its
// statements still prepared and its cache warm, with no new descriptor on the file; it sees
// what was committed since, and is closed with the program's connections, the log with it.
TEST_F(ThreadConnectionsTest, KeptReadersServeTheNextWorkerUntilTheConnectionsClose)
{
    using threadconnections_detail::descriptorsOn;
    using threadconnections_detail::preparedOn;
    const QList<Db::ConnectionFile> files = Db::openConnectionFiles();
    const auto read = [&](int *prepared, int *rows) {
        return inWorker(
            files,
            [&] {
                *prepared = preparedOn("data");
                *rows = Db::scalar("data", "SELECT count(*) FROM t").toInt();
            },
            nullptr, Db::KeepReaders::Yes);
    };
    int prepared = -1, rows = 0;
    ASSERT_EQ(read(&prepared, &rows), QString());
    EXPECT_EQ(prepared, 0); // a new connection
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(Db::keptReaderCount(), 1);
    const QSet<int> heldAfterFirst = descriptorsOn(path);
    EXPECT_EQ(heldAfterFirst.size(), 3); // the program's two ("data", "writer") and the kept reader

    // Another connection commits a row between the runs.
    Db::exec("writer", "INSERT INTO t VALUES ('between the runs')");
    ASSERT_EQ(read(&prepared, &rows), QString());
    EXPECT_GE(prepared, 1); // the first run's statement is still there
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(descriptorsOn(path), heldAfterFirst);
    EXPECT_EQ(Db::keptReaderCount(), 1);

    // A worker that does not keep its readers opens its own and closes them.
    ASSERT_EQ(inWorker(files, [&] { prepared = preparedOn("data"); }), QString());
    EXPECT_EQ(prepared, 0);
    EXPECT_EQ(Db::keptReaderCount(), 1);

    Db::closeAllConnections();
    EXPECT_EQ(Db::keptReaderCount(), 0);
    EXPECT_TRUE(descriptorsOn(path).isEmpty());
    EXPECT_FALSE(QFile::exists(path + "-wal"));
    EXPECT_FALSE(QFile::exists(path + "-shm"));
}

// A kept reader is never handed on for another file: closing the name closes it, and a name
// opened again on another file gets a reader of that file.
TEST_F(ThreadConnectionsTest, AKeptReaderGoesWithItsConnection)
{
    const auto countOf = [this](const QString &sql) {
        int count = -1;
        const QString failure = inWorker(
            Db::openConnectionFiles(), [&] { count = Db::scalar("data", sql).toInt(); }, nullptr,
            Db::KeepReaders::Yes);
        EXPECT_EQ(failure, QString());
        return count;
    };
    EXPECT_EQ(countOf("SELECT count(*) FROM t"), 1);
    EXPECT_EQ(Db::keptReaderCount(), 1);
    Db::closeConnection("data");
    EXPECT_EQ(Db::keptReaderCount(), 0);

    Db::openConnection("data", otherPath);
    EXPECT_EQ(countOf("SELECT count(*) FROM o"), 1);
    // Opened on the first file again without a close between: the reader of the other file is
    // not handed on, and goes.
    Db::openConnection("data", path);
    EXPECT_EQ(countOf("SELECT count(*) FROM t"), 1);
    EXPECT_EQ(Db::keptReaderCount(), 1);
    int prepared = 0;
    EXPECT_EQ(inWorker(
                  Db::openConnectionFiles(),
                  [&] { prepared = threadconnections_detail::preparedOn("data"); }, nullptr,
                  Db::KeepReaders::Yes),
              QString());
    EXPECT_GE(prepared, 1); // the reader of the first file is the one kept
}

// A stopped read leaves its connection kept, and the next worker's read runs on it to its end:
// the stop of the last worker does not follow the connection.
TEST_F(ThreadConnectionsTest, AKeptReaderForgetsTheLastWorkersStop)
{
    std::atomic<bool> stopped = true;
    const QString failure = inWorker(
        Db::openConnectionFiles(), [] { Db::scalar("data", threadconnections_detail::Endless); },
        &stopped, Db::KeepReaders::Yes);
    EXPECT_TRUE(failure.contains("interrupt")) << failure.toStdString();
    EXPECT_EQ(Db::keptReaderCount(), 1);

    std::atomic<bool> going = false;
    int count = 0;
    EXPECT_EQ(inWorker(
                  Db::openConnectionFiles(),
                  [&] {
                      EXPECT_GE(threadconnections_detail::preparedOn("data"), 1);
                      count = Db::scalar("data", "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL "
                                                 "SELECT x + 1 FROM n WHERE x < 100000) "
                                                 "SELECT count(*) FROM n")
                                  .toInt();
                  },
                  &going, Db::KeepReaders::Yes),
              QString());
    EXPECT_EQ(count, 100000);
    Db::closeAllConnections();
}
