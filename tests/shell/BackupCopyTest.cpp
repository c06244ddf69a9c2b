#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "shell/Backup.h"
#include "shell/BackupFiles.h"
#include "support/HelperLines.h"
#include "support/LockWaits.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <iostream>

// The backup copies the file in large blocks; what it copies must still be one committed state
// while the other program writes documents with their lines.
namespace backupcopytest_detail {

// One order with its lines, in one transaction.
void writeOrder(int i)
{
    {
        Db::Transaction tx(MainConnStr);
        const QString id = QStringLiteral("W%1").arg(i);
        double total = 0;
        for (int line = 1; line <= 1 + i % 4; ++line) {
            const double amount = line * 1.25 + i % 7;
            total += amount;
            rows::line("G1", line)
                .name(QStringLiteral("写入%1号商品").arg(line))
                .total(amount)
                .addTo(id);
        }
        rows::order(id).customerName(QStringLiteral("写入者%1").arg(i)).total(total).add();
        tx.commit();
    }
}

// The helper writes orders as the test asks: "orders N" writes N of them; "run" writes one after
// the other, saying so after the first, until the stop file is there.
void writeOrders(const QString &stopFile)
{
    int i = 0;
    for (std::string line = helperlines::nextLine(); !line.empty() && line != "end";
         line = helperlines::nextLine()) {
        if (line == "run") {
            writeOrder(i++);
            std::cout << "RUNNING" << std::endl;
            while (!QFile::exists(stopFile))
                writeOrder(i++);
            std::cout << "STOPPED" << std::endl;
        } else if (line.rfind("orders ", 0) == 0) {
            for (int n = std::stoi(line.substr(7)); n > 0; --n)
                writeOrder(i++);
            std::cout << "WROTE" << std::endl;
        }
    }
}

// Each order's total is the sum of its lines, the file is sound and so is its text index.
void expectConsistent(const QString &conn)
{
    EXPECT_EQ(Db::scalar(conn, "PRAGMA integrity_check").toString(), "ok");
    EXPECT_GT(Db::scalar(conn, "SELECT count(*) FROM zt_Trade WHERE ID LIKE 'W%'").toInt(), 30);
    EXPECT_EQ(Db::scalar(conn, "SELECT count(*) FROM zt_Trade t WHERE ID LIKE 'W%' AND "
                               "abs(Total - (SELECT coalesce(sum(Total), 0) FROM zt_TradeGoods l "
                               "WHERE l.TradeID = t.ID)) > 0.0001")
                  .toInt(),
              0);
    EXPECT_EQ(Db::scalar(conn, "SELECT count(*) FROM zt_TradeGoods l WHERE NOT EXISTS "
                               "(SELECT 1 FROM zt_Trade t WHERE t.ID = l.TradeID)")
                  .toInt(),
              0);
    EXPECT_NO_THROW(
        Db::exec(conn, "INSERT INTO zt_Trade_search(zt_Trade_search) VALUES('integrity-check')"));
    EXPECT_EQ(Db::scalar(conn, "SELECT count(*) FROM zt_Trade_search").toInt(),
              Db::scalar(conn, "SELECT count(*) FROM zt_Trade").toInt());
}

} // namespace backupcopytest_detail

using namespace backupcopytest_detail;

TEST(BackupCopyHelperProcess, Writes)
{
    const QString appDir = qEnvironmentVariable("ZORBIN_BACKUPCOPY_APPDIR");
    if (appDir.isEmpty())
        GTEST_SKIP() << "runs as a helper of BackupCopyTest";
    Db::openConnection(MainConnStr, QDir(appDir).filePath("db23.db"));
    writeOrders(QDir(appDir).filePath("stop"));
    Db::closeConnection(MainConnStr);
}

TEST(BackupCopyTest, CopiesTakenWhileTheOtherProgramWritesRestoreConsistently)
{
    TestProgramFolder folder;
    rows::order("before").customerName("王小明").line(rows::line("G1", 1).total(3)).total(3).add();

    QProcess writer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZORBIN_BACKUPCOPY_APPDIR", AppDir);
    writer.setProcessEnvironment(env);
    writer.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=BackupCopyHelperProcess.Writes"});
    QByteArray output;
    const auto waitFor = [&](const QByteArray &word) {
        ASSERT_TRUE(helperlines::waitForWord(writer, output, word)) << word.constData();
    };
    ASSERT_TRUE(helperlines::say(writer, "orders 31"));
    waitFor("WROTE");

    // Every other copy is taken while the other program writes one order after the other, from
    // before the copy begins until it has ended; the others of a file at rest.
    const QString stop = QDir(AppDir).filePath("stop");
    const auto startWriting = [&] {
        QFile::remove(stop);
        ASSERT_TRUE(helperlines::say(writer, "run"));
        waitFor("RUNNING");
    };
    const auto stopWriting = [&] {
        QFile(stop).open(QIODevice::WriteOnly);
        waitFor("STOPPED");
    };
    QStringList copies;
    int inBlocks = 0;
    for (int i = 0; i < 6; ++i) {
        const bool whileWriting = i % 2 == 1;
        if (whileWriting)
            startWriting();
        const QString copy = folder.filePath(QStringLiteral("copy%1.db").arg(i));
        QFile::remove(copy);
        Db::WriteFailure failure;
        bool blocks = false;
        const QString part = copy + ".part";
        QFile(part).open(QIODevice::WriteOnly);
        ASSERT_TRUE(BackupFiles::copyDatabase(MainDbPath, part, &failure, &blocks))
            << failure.text.toStdString();
        ASSERT_TRUE(BackupFiles::replaceFile(part, copy, &failure));
        if (whileWriting)
            stopWriting();
        inBlocks += blocks ? 1 : 0;
        copies << copy;
    }
    // The day's backup on exit goes the same way; the other program stops when the backup
    // waits to note itself in the log (the main connection is opened again to be watched).
    Db::closeConnection(MainConnStr);
    {
        LockWaitWatch watch([&] { QFile(stop).open(QIODevice::WriteOnly); });
        Db::openConnection(MainConnStr, MainDbPath);
        startWriting();
        ASSERT_TRUE(AutoBackupOnExit().made);
        stopWriting();
    }
    copies << AutoBackupTarget();
    ASSERT_TRUE(helperlines::say(writer, "end"));
    ASSERT_TRUE(writer.waitForFinished(30000));
    EXPECT_EQ(writer.exitCode(), 0);
    EXPECT_GT(inBlocks, 0) << "every copy fell back to the page-by-page backup";

    for (const QString &copy : copies) {
        SCOPED_TRACE(copy.toStdString());
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray header = file.read(20);
        file.close();
        EXPECT_EQ(header.at(18), 1) << "the copy needs no write-ahead log";
        EXPECT_EQ(CheckRestoreFile(copy), QString());
        Db::openConnection("copy", copy);
        expectConsistent("copy");
        EXPECT_TRUE(Db::exists("copy", "SELECT 1 FROM zt_Trade WHERE ID = 'before'"));
        Db::closeConnection("copy");
    }
    QString error;
    ASSERT_TRUE(RestoreDatabaseFrom(copies.at(2), &error)) << error.toStdString();
    expectConsistent(MainConnStr);
    const BoundSql found = {"RecID IN (SELECT rowid FROM zt_Trade_search WHERE zt_Trade_search "
                            "MATCH ?) AND CustomerName LIKE ?",
                            {"{CustomerName} : \"写入者1\"", "%写入者1%"}};
    EXPECT_EQ(
        Db::scalar(MainConnStr, "SELECT count(*) FROM zt_Trade WHERE " + found.sql, found.values)
            .toInt(),
        Db::scalar(MainConnStr, "SELECT count(*) FROM zt_Trade WHERE CustomerName LIKE '%写入者1%'")
            .toInt());
}

TEST(BackupCopyTest, AStillFileIsCopiedInBlocksAsItStands)
{
    TestProgramFolder folder;
    rows::customer("保存的").add();
    Db::exec(MainConnStr, "PRAGMA wal_checkpoint(TRUNCATE)");
    rows::customer("只在日志里").add(); // committed, but still in the write-ahead log
    const QString copy = folder.filePath("still.db");
    QFile(copy).open(QIODevice::WriteOnly);
    Db::WriteFailure failure;
    bool blocks = false;
    ASSERT_TRUE(BackupFiles::copyDatabase(MainDbPath, copy, &failure, &blocks))
        << failure.text.toStdString();
    EXPECT_TRUE(blocks);
    EXPECT_FALSE(QFile::exists(copy + "-wal"));
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(20).mid(18), QByteArray("\x01\x01", 2)); // no write-ahead log
    file.close();
    Db::openConnection("copy", copy);
    EXPECT_EQ(Db::scalar("copy", "PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(Db::scalar("copy", "SELECT count(*) FROM zt_Customer WHERE customerID IN "
                                 "('保存的', '只在日志里')")
                  .toInt(),
              2);
    Db::closeConnection("copy");
}
