#include "platform/db/Database.h"
#include "support/LockWaits.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace transactionguard_detail {

class TransactionGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath("data.db");
        QFile(path).open(QIODevice::WriteOnly);
        Db::openConnection("guard", path);
        Db::exec("guard", "CREATE TABLE t (k TEXT, n INTEGER)");
        Db::exec("guard", "INSERT INTO t VALUES ('a', 0)");
    }
    void TearDown() override { Db::closeConnection("guard"); }

    int n() { return Db::scalar("guard", "SELECT n FROM t WHERE k = 'a'").toInt(); }

    QTemporaryDir dir;
    QString path;
};

} // namespace transactionguard_detail

using transactionguard_detail::TransactionGuardTest;

// The other program holds the write lock; a group that reads and then writes waits for it
// instead of failing with "database is locked". The other commits only once the group is
// waiting, so the group must have waited to get through.
TEST_F(TransactionGuardTest, AWritingGroupWaitsForTheOtherWriter)
{
    // The group's connection is opened again under the watch, which sees its waits.
    Db::closeConnection("guard");
    LockWaitWatch watch;
    Db::openConnection("guard", path);

    std::atomic<bool> holding = false;
    std::atomic<bool> groupEnded = false;
    std::thread other([&] {
        Db::openConnection("other", path);
        {
            Db::Transaction tx("other");
            Db::exec("other", "UPDATE t SET n = n + 100");
            holding = true;
            while (watch.waits() == 0 && !groupEnded)
                std::this_thread::yield();
            tx.commit();
        }
        Db::closeConnection("other");
    });
    while (!holding)
        std::this_thread::yield();

    EXPECT_NO_THROW({
        Db::Transaction tx("guard");
        const int before = n();
        Db::exec("guard", "UPDATE t SET n = ? WHERE k = 'a'", {before + 1});
        tx.commit();
    });
    groupEnded = true;
    other.join();
    EXPECT_GT(watch.waits(), 0);
    EXPECT_EQ(n(), 101); // read after the other's commit, so nothing of it was lost
}

// The other program keeps the write lock past the busy time-out: every kind of write says in
// plain words that another program is writing, and writes nothing.
TEST_F(TransactionGuardTest, AWriteLockHeldElsewhereIsToldAsTheOtherProgramWriting)
{
    Db::closeConnection("guard");
    LockWaitWatch watch({}, LockWaitWatch::Sleeps::Skipped);
    Db::openConnection("guard", path);
    Db::openConnection("other", path);
    auto holding = std::make_unique<Db::Transaction>("other");
    Db::exec("other", "UPDATE t SET n = 50");

    const struct
    {
        const char *what;
        std::function<void()> write;
    } writes[] = {
        {"statement", [] { Db::exec("guard", "UPDATE t SET n = 1"); }},
        {"new row", [] { Db::insertRow("guard", "t", {{"k", "b"}, {"n", 2}}); }},
        {"group",
         [] {
             Db::Transaction tx("guard");
             Db::exec("guard", "UPDATE t SET n = 3");
             tx.commit();
         }},
    };
    for (const auto &each : writes) {
        SCOPED_TRACE(each.what);
        try {
            each.write();
            ADD_FAILURE() << "the write went through";
        } catch (const Db::SqlError &e) {
            EXPECT_TRUE(e.isOtherProgramWriting());
            EXPECT_EQ(QString::fromUtf8(e.what()), Db::OtherProgramWritingMessage);
            EXPECT_EQ(QString::fromUtf8(e.what()), "另一个程序正在写入数据，请稍后再试。");
        }
        EXPECT_FALSE(Db::inTransaction("guard"));
    }
    EXPECT_GT(watch.waits(), 0);
    holding.reset();
    Db::closeConnection("other");
    EXPECT_EQ(n(), 0);
    EXPECT_EQ(Db::scalar("guard", "SELECT count(*) FROM t").toInt(), 1);
    // Other failures keep the database's own words and the statement.
    try {
        Db::exec("guard", "UPDATE nowhere SET n = 1");
        ADD_FAILURE();
    } catch (const Db::SqlError &e) {
        EXPECT_FALSE(e.isOtherProgramWriting());
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("no such table"));
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("[UPDATE nowhere SET n = 1]"));
    }
}

TEST_F(TransactionGuardTest, AReadGroupRefusesWrites)
{
    {
        Db::ReadTransaction reading("guard");
        EXPECT_EQ(n(), 0);
        EXPECT_THROW(Db::exec("guard", "UPDATE t SET n = 5"), Db::SqlError);
        // A writing group cannot start inside it: it could not take the write lock there.
        EXPECT_THROW(Db::Transaction("guard"), Db::SqlError);
        {
            Db::ReadTransaction nested("guard");
            EXPECT_EQ(n(), 0);
        }
        EXPECT_THROW(Db::exec("guard", "UPDATE t SET n = 6"), Db::SqlError);
    }
    // Afterwards the connection writes again, and a read group inside a writing one reads
    // within it without spoiling it.
    Db::exec("guard", "UPDATE t SET n = 7");
    {
        Db::Transaction tx("guard");
        Db::exec("guard", "UPDATE t SET n = 8");
        {
            Db::ReadTransaction reading("guard");
            EXPECT_EQ(n(), 8);
        }
        Db::exec("guard", "UPDATE t SET n = n + 1");
        tx.commit();
    }
    EXPECT_EQ(n(), 9);
}
