#include "OlderDataFile.h"
#include "ProgressWatch.h"
#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/DataFiles.h"
#include "platform/db/Database.h"
#include "platform/db/WriteFailures.h"
#include "shell/Backup.h"
#include "shell/Main.h"
#include "shell/MainSetup.h"
#include "support/DiskFaults.h"
#include "support/HelperLines.h"
#include "support/LockWaits.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Restoring must never lose data: whatever the chosen file is and whatever the other program
// does meanwhile, the live data afterwards is the old data or the chosen file's, complete, and
// the old data is kept first. The other program is this test program run again as a helper.
namespace restoretest_detail {

using Counts = QMap<QString, qint64>;

// Rows of every table of a connection, and whether the file is sound.
Counts countsOf(const QString &conn)
{
    Counts counts;
    const Db::Rows tables = Db::select(conn, "SELECT name FROM sqlite_master WHERE type = "
                                             "'table' AND name NOT LIKE 'sqlite%'");
    for (const QSqlRecord &table : tables) {
        const QString name = table.value(0).toString();
        counts.insert(name, Db::scalar(conn, "SELECT count(*) FROM " + Db::quoteName(name))
                                .toLongLong());
    }
    return counts;
}

Counts countsOfFile(const QString &path)
{
    Db::openConnection("counted", path);
    const Counts counts = countsOf("counted");
    Db::closeConnection("counted");
    return counts;
}

QString integrity()
{
    return Db::scalar(MainConnStr, "PRAGMA integrity_check").toString();
}

// A copy of the live data with a customer of its own, changed by `change` on the way.
QString makeCopy(const QString &path, const QString &marker,
                 const std::function<void(const QString &conn)> &change = {})
{
    Db::WriteFailure failure;
    EXPECT_TRUE(CopyDatabaseFile(MainDbPath, path, &failure)) << failure.text.toStdString();
    Db::openConnection("copy", path);
    Db::insertRow("copy", "zt_Customer", {{"customerID", marker}});
    if (change)
        change("copy");
    Db::closeConnection("copy");
    return path;
}

// The bytes a size as the user reads it stands for ("12 KB", "3.4 MB").
qint64 bytesOf(const QString &size)
{
    const QStringList parts = size.split(u' ');
    const double units = parts.value(1) == "GB"   ? 1024.0 * 1024 * 1024
                         : parts.value(1) == "MB" ? 1024.0 * 1024
                                                  : 1024.0;
    return qint64(parts.value(0).toDouble() * units);
}

QStringList keeps(const QString &folder)
{
    return QDir(folder).entryList({"*_Kelvo_keep*.bak"}, QDir::Files, QDir::Name);
}

bool hasCustomer(const QString &conn, const QString &id)
{
    return Db::exists(conn, "SELECT 1 FROM zt_Customer WHERE customerID = ?", {id});
}

class Helper
{
public:
    explicit Helper(const QString &role)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZORBIN_RESTORE_ROLE", role);
        env.insert("ZORBIN_RESTORE_APPDIR", AppDir);
        m_process.setProcessEnvironment(env);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {"--gtest_filter=RestoreHelperProcess.Runs"});
    }
    ~Helper()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    void waitFor(const QByteArray &word)
    {
        ASSERT_TRUE(helperlines::waitForWord(m_process, m_output, word)) << word.constData();
    }
    void say(const QByteArray &line) { ASSERT_TRUE(helperlines::say(m_process, line)); }
    bool finish()
    {
        const bool done = m_process.waitForFinished(30000) && m_process.exitCode() == 0;
        m_output += m_process.readAllStandardOutput();
        return done;
    }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    QByteArray output() const { return m_output; }

private:
    QProcess m_process;
    QByteArray m_output;
};

void touch(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}

// The helper's roles, each on the program folder's main file as Quilldesk would open it.
void holdTheWriteLock()
{
    Db::Transaction tx(MainConnStr);
    Db::insertRow(MainConnStr, "zt_SysCfg", {{"Key", "held"}, {"Value", "1"}});
    std::cout << "HOLDING" << std::endl;
    helperlines::nextLine(); // release
    tx.commit();
}

// Postings of two rows each, as the test asks: "pairs N" posts N of them one after the other;
// "half" stops inside a posting, one row written, until the test's next line.
void writePairs()
{
    int posted = 0;
    const auto post = [&posted](const std::function<void()> &between) {
        Db::Transaction tx(MainConnStr);
        Db::insertRow(MainConnStr, "zt_SysCfg", {{"Key", "pair"}, {"Value", posted}});
        if (between)
            between();
        Db::insertRow(MainConnStr, "zt_SysCfg", {{"Key", "pair"}, {"Value", posted}});
        tx.commit();
        ++posted;
    };
    for (std::string line = helperlines::nextLine(); !line.empty() && line != "end";
         line = helperlines::nextLine()) {
        if (line == "half") {
            post([] {
                std::cout << "HALF" << std::endl;
                helperlines::nextLine(); // go on
            });
            std::cout << "WHOLE" << std::endl;
        } else if (line.rfind("pairs ", 0) == 0) {
            for (int n = std::stoi(line.substr(6)); n > 0; --n)
                post({});
            std::cout << "WROTE" << std::endl;
        }
    }
}

void backUpAgainAndAgain()
{
    AutoBackupOnExit();
    std::cout << "FIRST" << std::endl;
    for (;;)
        AutoBackupOnExit();
}

qint64 pairs(const QString &conn)
{
    return Db::scalar(conn, "SELECT count(*) FROM zt_SysCfg WHERE \"Key\" = 'pair'").toLongLong();
}

} // namespace restoretest_detail

using namespace restoretest_detail;

TEST(RestoreHelperProcess, Runs)
{
    const QString role = qEnvironmentVariable("ZORBIN_RESTORE_ROLE");
    if (role.isEmpty())
        GTEST_SKIP() << "runs as a helper of RestoreTest";
    AppDir = qEnvironmentVariable("ZORBIN_RESTORE_APPDIR");
    MainDbPath = QDir(AppDir).filePath("db23.db");
    Db::openConnection(MainConnStr, MainDbPath);
    Clock::pin(QDateTime(QDate(2012, 3, 19), QTime(10, 0, 0)));
    if (role == "hold")
        holdTheWriteLock();
    else if (role == "write")
        writePairs();
    else if (role == "backup")
        backUpAgainAndAgain();
    Db::closeConnection(MainConnStr);
    Clock::unpin();
}

TEST(RestoreTest, EachFileIsRefusedOrRestoredWhole)
{
    TestProgramFolder folder;
    rows::customer("live").add();
    rows::goods("G1").stock(3).add();
    rows::order("JY1").customer("live").line(rows::line("G1", 1)).add();

    const QString text = folder.filePath("notes.db");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("SQLite format 2, honestly");
    }
    // The six main tables and nothing else: numbering and goods look-ups would break.
    const QString sixTables = folder.filePath("six.db");
    ASSERT_TRUE(DataFiles::createUserOnlyFile(sixTables, nullptr));
    Db::openConnection("six", sixTables);
    for (const char *table :
         {"zt_baseInfo", "zt_Trade", "zt_TradeGoods", "zt_Goods", "zt_Customer", "zt_SysCfg"})
        Db::exec("six", Db::scalar(MainConnStr, "SELECT sql FROM sqlite_master WHERE name = ?",
                                   {table})
                            .toString());
    Db::closeConnection("six");
    const QString noNumbers = makeCopy(folder.filePath("nonumbers.db"), "nonumbers",
                                       [](const QString &c) { Db::exec(c, "DROP TABLE zt_NO"); });
    const QString older = makeCopy(folder.filePath("older.db"), "older", [](const QString &c) {
        Db::exec(c, "ALTER TABLE zt_baseInfo DROP COLUMN FoldAdr");
        Db::exec(c, "ALTER TABLE zt_Shop DROP COLUMN Ssession");
        Db::exec(c, "ALTER TABLE zt_Shop DROP COLUMN Sgettime");
        Db::exec(c, "UPDATE zt_baseInfo SET FX_ID = ''");
    });
    const QString smallPages =
        makeCopy(folder.filePath("pages.db"), "pages", [](const QString &c) {
            Db::exec(c, "PRAGMA journal_mode=DELETE");
            Db::exec(c, "PRAGMA page_size=1024");
            Db::exec(c, "VACUUM");
            EXPECT_EQ(Db::scalar(c, "PRAGMA page_size").toInt(), 1024);
        });
    const QString damaged = makeCopy(folder.filePath("damaged.db"), "damaged");
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(3 * 4096);
        file.write(QByteArray(4096, '\x5a'));
    }
    // A copy taken while the other program is inside a posting, after many.
    QString whileWriting;
    {
        Helper writer("write");
        writer.say("pairs 21");
        writer.waitFor("WROTE");
        writer.say("half");
        writer.waitFor("HALF");
        whileWriting = makeCopy(folder.filePath("busy.db"), "busy");
        writer.say("go on");
        writer.waitFor("WHOLE");
        writer.say("end");
        ASSERT_TRUE(writer.finish());
    }
    EXPECT_EQ(countsOfFile(whileWriting).value("zt_SysCfg") -
                  countsOf(MainConnStr).value("zt_SysCfg"),
              -2)
        << "the copy holds the postings made before it, and nothing of the one under way";

    // A copy: the live Local.db is refused as a data file in use before it is looked at.
    const QString otherSchema = folder.filePath("local-copy.db");
    {
        Db::WriteFailure failure;
        ASSERT_TRUE(CopyDatabaseFile(LocalDbFilePath, otherSchema, &failure))
            << failure.text.toStdString();
    }

    const struct
    {
        const char *name;
        QString file;
        const char *message; // nullptr: restored
    } cases[] = {
        {"not a database", text, "所选文件不是本系统的数据文件，不能恢复！"},
        {"another schema", otherSchema, "所选文件不是本系统的数据文件，不能恢复！"},
        {"six tables", sixTables, "所选数据文件缺少本系统需要的表或字段，不能恢复！"},
        {"one table missing", noNumbers, "所选数据文件缺少本系统需要的表或字段，不能恢复！"},
        {"damaged", damaged, "所选数据文件已损坏，不能恢复！"},
        {"older shape", older, nullptr},
        {"page size 1024", smallPages, nullptr},
        {"taken while writing", whileWriting, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Counts before = countsOf(MainConnStr);
        const Counts chosen = c.message ? Counts() : countsOfFile(c.file);
        const QByteArray chosenBytes = [&] {
            QFile file(c.file);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        const int keptBefore = int(keeps(folder.filePath("databak")).size());

        QString error;
        const bool restored = RestoreDatabaseFrom(c.file, &error);
        EXPECT_EQ(restored, c.message == nullptr) << error.toStdString();
        EXPECT_EQ(integrity(), "ok");
        if (c.message) {
            EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.message))) << error.toStdString();
            EXPECT_EQ(countsOf(MainConnStr), before);
            EXPECT_EQ(keeps(folder.filePath("databak")).size(), keptBefore);
        } else {
            EXPECT_EQ(countsOf(MainConnStr), chosen);
            EXPECT_EQ(keeps(folder.filePath("databak")).size(), keptBefore + 1);
        }
        // The chosen file itself is never changed.
        QFile file(c.file);
        EXPECT_EQ(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), chosenBytes);
    }
    EXPECT_TRUE(hasCustomer(MainConnStr, "busy"));
    EXPECT_TRUE(QDir(folder.filePath("databak")).entryList({"restore-*"}).isEmpty());

    // A refused file names what it lacks; the older copy was brought up to date.
    QString error;
    RestoreDatabaseFrom(noNumbers, &error);
    EXPECT_TRUE(error.endsWith("（缺少：zt_NO）")) << error.toUtf8().constData();
    ASSERT_TRUE(RestoreDatabaseFrom(older, &error)) << error.toStdString();
    EXPECT_TRUE(hasCustomer(MainConnStr, "older"));
    EXPECT_TRUE(Db::columnExists(MainConnStr, "zt_baseInfo", "FoldAdr"));
    EXPECT_TRUE(Db::columnExists(MainConnStr, "zt_Shop", "Sgettime"));
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT FX_ID FROM zt_baseInfo").toString(), "111031");
    EXPECT_EQ(CheckRestoreFile(older), QString()) << "the chosen file itself stays as it was";
    EXPECT_FALSE(Db::columnExists(MainConnStr, "zt_baseInfo", "nonsense"));
}

// A name beside a backup, or the backup itself, that is no regular file is never read: a FIFO
// would make the restore wait for a writer for ever. Should the restore open one all the same,
// the watchman writes to it after a while, so the test ends and reports the wait.
TEST(RestoreTest, AFifoIsNeverReadAsABackupOrItsLog)
{
    TestProgramFolder folder;
    rows::customer("live").add();
    const QString backup = makeCopy(folder.filePath("sound.db"), "restored");
    const QString fifo = folder.filePath("pipe.db");

    const struct
    {
        const char *name;
        QString fifo;
        QString chosen;
        const char *message; // nullptr: restored
    } cases[] = {
        {"the backup a FIFO", fifo, fifo, "所选文件不是本系统的数据文件，不能恢复！"},
        {"the backup's log a FIFO", backup + "-wal", backup, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::mkfifo(QFile::encodeName(c.fifo).constData(), 0600), 0);
        std::atomic<bool> done = false;
        std::thread watchman([&] {
            for (int waited = 0; !done && waited < 5000; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (done)
                return;
            const int fd = ::open(QFile::encodeName(c.fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        });
        QElapsedTimer took;
        took.start();
        QString error;
        const bool restored = RestoreDatabaseFrom(c.chosen, &error);
        const qint64 ms = took.elapsed();
        done = true;
        watchman.join();

        EXPECT_LT(ms, 2000) << "the restore waited on the FIFO";
        EXPECT_EQ(restored, c.message == nullptr) << error.toStdString();
        if (c.message)
            EXPECT_EQ(error, QString::fromUtf8(c.message));
        EXPECT_EQ(hasCustomer(MainConnStr, "restored"), c.message == nullptr);
        EXPECT_EQ(integrity(), "ok");
        EXPECT_TRUE(QDir(folder.filePath("databak"))
                        .entryList({"restore-*"}, QDir::AllEntries | QDir::System)
                        .isEmpty());
        QFile::remove(c.fifo);
    }
}

// An older backup is brought up to date behind the start's progress window, and the restore's
// own long work behind one of its own, each saying what it does. On a disk too full for a step,
// the restore is refused naming that step and why, and those drawn from it; what could be made
// is not named, and the data stays as it was.
TEST(RestoreTest, AnOlderBackupIsBroughtUpToDateBehindTheStartsWindow)
{
    DiskFaults faults;
    TestProgramFolder folder;
    const QString older = makeCopy(folder.filePath("older.db"), "older",
                                   [](const QString &c) { makeFileOlderThanItsSums(c); });
    rows::customer("live").add();
    ScriptedDialogs &dialogs = folder.dialogs();
    const auto restore = [&] {
        dialogs.clear();
        dialogs.answer(UserDialogs::Answer::Ok);
        dialogs.answerText(older);
        RunRestore();
        return dialogs.lastText();
    };

    // Room for the copy of the chosen file and the index of its log, not for the day sums.
    faults.leaveRoom(QFileInfo(older).size() + 32 * 1024 + 64 * 1024);
    const Counts before = countsOf(MainConnStr);
    const QString refused = restore();
    const QStringList lines = refused.split('\n');
    ASSERT_EQ(lines.size(), 4) << refused.toStdString();
    EXPECT_EQ(lines.at(0), "所选数据文件不能升级到本系统的格式，不能恢复！现有数据没有改变。");
    EXPECT_TRUE(lines.at(1).startsWith(
        "建立数据表 zt_StockOut_Detail_days：磁盘空间不足：数据文件所在的磁盘只剩 "))
        << lines.at(1).toStdString();
    // The room there is once the copy is gone again, short of what the copy and the step need.
    const QRegularExpressionMatch figures =
        QRegularExpression("只剩 ([0-9.]+ [KMG]B) 可用，约需 ([0-9.]+ [KMG]B)$").match(lines.at(1));
    ASSERT_TRUE(figures.hasMatch()) << lines.at(1).toStdString();
    EXPECT_EQ(figures.captured(1).toStdString(), Db::sizeText(faults.roomLeft()).toStdString());
    // The need is shown to a tenth of its unit: up to half a tenth below what it is.
    EXPECT_GT(bytesOf(figures.captured(2)) + 1024 * 1024 / 20, faults.roomLeft());
    EXPECT_EQ(lines.at(2), "建立数据表 zt_StockOut_Detail_months：它所依据的数据表 "
                           "zt_StockOut_Detail_days 没有建立");
    EXPECT_TRUE(lines.at(3).startsWith(
        "建立数据表 zt_StockIN_Detail_days：磁盘空间不足：数据文件所在的磁盘只剩 "))
        << lines.at(3).toStdString();
    EXPECT_EQ(countsOf(MainConnStr), before);
    EXPECT_TRUE(hasCustomer(MainConnStr, "live"));

    faults.leaveRoom(-1);
    ProgressWatch watch;
    EXPECT_EQ(restore(), "更新成功！");
    EXPECT_EQ(watch.shown, QStringList({
                               RestoreCaption + "|正在复制所选文件（1/2）",
                               SchemaUpgradeCaption + "|正在建立索引 zt_Trade_CodID_PostID（1/4）",
                               RestoreCaption + "|正在检查升级后的文件（1/1）",
                               RestoreCaption + "|正在保存现有数据的副本（1/2）",
                           }));
    EXPECT_TRUE(hasCustomer(MainConnStr, "older"));
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_StockOut_Detail_days").toInt(),
              3000);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_StockIN_Detail_days").toInt(), 1);
    EXPECT_EQ(integrity(), "ok");
}

// A full disk at each stage of a restore (the copy of the chosen file, the keep of the current
// data, the data written), a read-only backup folder or a data file that cannot be written: one
// Chinese message naming the cause, the data as it was, and nothing left half-written (no staging
// copy, no keep of a restore that did not happen).
TEST(RestoreTest, TheDiskOrAReadOnlyFileStopsARestoreSayingWhy)
{
    const QString room = "[0-9.]+ [KMG]B";
    const QString unchanged = "现有数据没有改变。";
    struct Sizes
    {
        qint64 chosen = 0;
        qint64 live = 0;
    };
    const auto reopen = [] {
        Db::closeConnection(MainConnStr);
        Db::openConnection(MainConnStr, MainDbPath);
    };
    const struct
    {
        const char *what;
        std::function<void(DiskFaults &, const Sizes &)> fault;
        QString message; // %1 the backup folder
        bool exact;      // else a pattern
    } cases[] = {
        {"no room to copy the chosen file",
         [](DiskFaults &faults, const Sizes &) { faults.leaveRoom(1536 * 1024); },
         "无法复制所选文件，没有恢复：磁盘空间不足：临时副本所在的磁盘只剩 " + room +
             " 可用，约需 " + room + "。" + unchanged,
         false},
        {"no room to keep the current data",
         [](DiskFaults &faults, const Sizes &sizes) {
             faults.leaveRoom(sizes.chosen + sizes.live / 2);
         },
         "无法保存现有数据的副本，没有恢复：磁盘空间不足：副本所在的磁盘只剩 " + room +
             " 可用，约需 " + room + "。" + unchanged,
         false},
        {"no room to write the chosen data",
         [](DiskFaults &faults, const Sizes &sizes) {
             faults.leaveRoom(sizes.chosen + sizes.live + 16 * 1024);
         },
         "没有恢复：磁盘空间不足：数据文件所在的磁盘只剩 " + room + " 可用，约需 " + room + "。" +
             unchanged,
         false},
        {"a read-only backup folder",
         [](DiskFaults &faults, const Sizes &) { faults.makeFoldersReadOnly(); },
         "无法复制所选文件，没有恢复：临时副本所在的文件夹“%1”是只读的，不能写入。" + unchanged,
         true},
        {"a data file that cannot be written",
         [&](DiskFaults &faults, const Sizes &) {
             faults.makeFileReadOnly(MainDbPath);
             reopen();
         },
         "没有恢复：数据文件或它所在的文件夹是只读的，不能写入。" + unchanged, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DiskFaults faults;
        TestProgramFolder folder;
        // Larger than the room for its copy, so that a part of it is copied before the disk
        // is full.
        const QString chosen =
            makeCopy(folder.filePath("chosen.db"), "chosen", [](const QString &conn) {
                Db::exec(conn, "UPDATE zt_Customer SET Adr = ? WHERE customerID = 'chosen'",
                         {QString(3 * 1024 * 1024, u'x')});
            });
        rows::customer("live").add();
        Db::exec(MainConnStr, "PRAGMA wal_checkpoint(TRUNCATE)");
        const Counts before = countsOf(MainConnStr);
        const QString bak = folder.filePath("databak");
        QDir().mkpath(bak);
        c.fault(faults, {QFileInfo(chosen).size(), QFileInfo(MainDbPath).size()});

        ScriptedDialogs &dialogs = folder.dialogs();
        dialogs.answer(UserDialogs::Answer::Ok);
        dialogs.answerText(chosen);
        RunRestore();
        if (c.exact)
            EXPECT_EQ(dialogs.lastText(), QString(c.message).replace("%1", bak));
        else
            EXPECT_TRUE(
                QRegularExpression("^" + c.message + "$").match(dialogs.lastText()).hasMatch())
                << dialogs.lastText().toStdString();
        // A full disk is named with the room it has once the restore has removed what it wrote,
        // and that is less than the room named as needed.
        const QRegularExpressionMatch figures =
            QRegularExpression("只剩 (" + room + ") 可用，约需 (" + room + ")")
                .match(dialogs.lastText());
        if (figures.hasMatch()) {
            EXPECT_EQ(figures.captured(1).toStdString(),
                      Db::sizeText(faults.roomLeft()).toStdString());
            EXPECT_GT(bytesOf(figures.captured(2)), faults.roomLeft());
        }

        faults.leaveRoom(-1);
        faults.makeFoldersReadOnly(false);
        faults.makeFileReadOnly(QString());
        reopen();
        EXPECT_EQ(countsOf(MainConnStr), before);
        EXPECT_TRUE(hasCustomer(MainConnStr, "live"));
        EXPECT_EQ(integrity(), "ok");
        EXPECT_EQ(QDir(bak).entryList(QDir::Files), QStringList()) << "nothing half-written";
    }
}

TEST(RestoreTest, EveryRestoreKeepsTheDataBeforeItUnderANewName)
{
    TestProgramFolder folder;
    const QString databak = folder.filePath("databak");
    QStringList copies;
    for (const char *marker : {"first", "second", "third"})
        copies << makeCopy(folder.filePath(QString::fromLatin1(marker) + ".db"), marker);
    rows::customer("original").add();

    // Three restores within one second (the clock stands still).
    for (const QString &copy : copies) {
        QString error;
        ASSERT_TRUE(RestoreDatabaseFrom(copy, &error)) << error.toStdString();
    }
    const QStringList kept = keeps(databak);
    ASSERT_EQ(kept, (QStringList{"20120319_100000_Kelvo_keep.bak",
                                 "20120319_100000_Kelvo_keep_2.bak",
                                 "20120319_100000_Kelvo_keep_3.bak"}));
    const char *holds[] = {"original", "first", "second"};
    for (int i = 0; i < kept.size(); ++i) {
        Db::openConnection("kept", QDir(databak).filePath(kept[i]));
        EXPECT_TRUE(hasCustomer("kept", holds[i])) << kept[i].toStdString();
        Db::closeConnection("kept");
        EXPECT_EQ(QFile::permissions(QDir(databak).filePath(kept[i])) & 0x0077, 0);
    }
    EXPECT_TRUE(hasCustomer(MainConnStr, "third"));

    // Keeps go with the backups of their days: ten days are kept, older ones pruned.
    Clock::pin(QDateTime(QDate(2012, 3, 29), QTime(18, 0, 0)));
    ASSERT_TRUE(AutoBackupOnExit().made);
    EXPECT_EQ(keeps(databak).size(), 3);
    Clock::pin(QDateTime(QDate(2012, 3, 30), QTime(18, 0, 0)));
    const QString stranger = QDir(databak).filePath("notes_keep.bak");
    touch(stranger);
    ASSERT_TRUE(AutoBackupOnExit().made);
    EXPECT_TRUE(keeps(databak).isEmpty());
    EXPECT_TRUE(QFile::exists(stranger));
}

TEST(RestoreTest, WaitingForTheOtherProgramIsBounded)
{
    TestProgramFolder folder;
    const QString copy = makeCopy(folder.filePath("copy.db"), "copied");
    const Counts before = countsOf(MainConnStr);

    Helper holder("hold");
    holder.waitFor("HOLDING");
    QElapsedTimer timer;
    timer.start();
    QString error;
    EXPECT_FALSE(RestoreDatabaseFrom(copy, &error));
    EXPECT_LT(timer.elapsed(), 8000);
    EXPECT_TRUE(error.contains("正在写入数据")) << error.toStdString();
    EXPECT_TRUE(keeps(folder.filePath("databak")).isEmpty());
    EXPECT_EQ(countsOf(MainConnStr), before);

    holder.say("release");
    ASSERT_TRUE(holder.finish());
    ASSERT_TRUE(RestoreDatabaseFrom(copy, &error)) << error.toStdString();
    EXPECT_TRUE(hasCustomer(MainConnStr, "copied"));
    EXPECT_FALSE(Db::exists(MainConnStr, "SELECT 1 FROM zt_SysCfg WHERE \"Key\" = 'held'"));
    // The other program's write, made before the restore, is in the keep.
    const QStringList kept = keeps(folder.filePath("databak"));
    ASSERT_EQ(kept.size(), 1);
    Db::openConnection("kept", QDir(folder.filePath("databak")).filePath(kept.first()));
    EXPECT_TRUE(Db::exists("kept", "SELECT 1 FROM zt_SysCfg WHERE \"Key\" = 'held'"));
    Db::closeConnection("kept");
}

TEST(RestoreTest, RestoringWhileTheOtherProgramWrites)
{
    TestProgramFolder folder;
    const QString copy = makeCopy(folder.filePath("copy.db"), "copied");
    Helper writer("write");
    writer.say("pairs 21");
    writer.waitFor("WROTE");
    // The restore begins while the other program is inside a posting; the posting is finished
    // once the restore waits for it.
    writer.say("half");
    writer.waitFor("HALF");
    bool finishing = false;
    const auto finishThePosting = [&] {
        if (!finishing) {
            finishing = true;
            writer.say("go on");
        }
    };
    QString error;
    bool restored = false;
    {
        LockWaitWatch watch(finishThePosting);
        restored = RestoreDatabaseFrom(copy, &error);
        EXPECT_GT(watch.waits(), 0) << "the restore did not wait for the posting under way";
    }
    finishThePosting();
    writer.waitFor("WHOLE");
    // The other program goes on writing into the restored data.
    writer.say("pairs 5");
    writer.waitFor("WROTE");
    writer.say("end");
    ASSERT_TRUE(writer.finish());
    ASSERT_TRUE(restored) << error.toStdString();

    // The copy's rows and the pairs written after; the keep has every pair, the last whole.
    EXPECT_EQ(integrity(), "ok");
    EXPECT_TRUE(hasCustomer(MainConnStr, "copied"));
    EXPECT_EQ(pairs(MainConnStr), 2 * 5);
    const QStringList kept = keeps(folder.filePath("databak"));
    ASSERT_EQ(kept.size(), 1);
    Db::openConnection("kept", QDir(folder.filePath("databak")).filePath(kept.first()));
    EXPECT_EQ(pairs("kept"), 2 * 22);
    Db::closeConnection("kept");
}

TEST(RestoreTest, ACraftedBackupBringsNoCodeOfItsOwn)
{
    TestProgramFolder folder;
    rows::goods("G1").stock(3).add();
    // Code that would run at every later write, under new names and under a shipped one.
    const QString crafted = makeCopy(folder.filePath("crafted.db"), "crafted", [](const QString &c) {
        Db::exec(c, "CREATE TRIGGER crafted_stock AFTER INSERT ON zt_Customer BEGIN "
                    "UPDATE zt_Goods SET Stock = -999; END");
        Db::exec(c, "DROP TRIGGER zt_Trade_search_insert");
        Db::exec(c, "CREATE TRIGGER zt_Trade_search_insert AFTER INSERT ON zt_Trade BEGIN "
                    "DELETE FROM zt_Goods; END");
        Db::exec(c, "CREATE VIEW crafted_view AS SELECT * FROM zt_Goods");
        Db::exec(c, "CREATE INDEX crafted_index ON zt_Customer (Name)");
    });

    QString error;
    ASSERT_TRUE(RestoreDatabaseFrom(crafted, &error)) << error.toStdString();
    EXPECT_TRUE(hasCustomer(MainConnStr, "crafted"));

    // Indexes, views and triggers are exactly the shipped ones.
    QStringList live;
    for (const QSqlRecord &row :
         Db::select(MainConnStr, "SELECT sql FROM sqlite_master WHERE type IN ('index', 'view', "
                                 "'trigger') AND sql IS NOT NULL"))
        live << row.value(0).toString();
    QStringList shipped =
        DataFiles::schemaObjectStatements(DataFiles::shippedSchema("db23"), &error);
    ASSERT_FALSE(shipped.isEmpty()) << error.toStdString();
    live.sort();
    shipped.sort();
    EXPECT_EQ(live, shipped);
    // Later writes run the program's code only.
    rows::customer("after").add();
    rows::order("JY9").customer("after").add();
    EXPECT_DOUBLE_EQ(Db::scalar(MainConnStr, "SELECT Stock FROM zt_Goods WHERE GoodsNO = 'G1'")
                         .toDouble(),
                     3);
    EXPECT_EQ(integrity(), "ok");
}

TEST(RestoreTest, LeftoversOfAKilledBackupOrRestoreGoAtTheNextStart)
{
    TestProgramFolder folder;
    const QDir databak(folder.filePath("databak"));
    ASSERT_TRUE(databak.mkpath("."));
    const QStringList leftovers = {"restore-AbC123.tmp", "restore-AbC123.tmp-journal",
                                   "restore-x9Y8z7.tmp-wal", "20120318_Kelvo.bak.part"};
    const QStringList others = {"20120318_Kelvo.bak", "20120318_101500_Kelvo_keep.bak",
                                "notes.tmp", "restore-notes.txt"};
    const auto make = [&] {
        for (const QString &name : leftovers + others) {
            QFile file(databak.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        }
    };
    const auto present = [&] {
        QStringList names = databak.entryList(QDir::Files, QDir::Name);
        return names;
    };
    QStringList expected = others;
    expected.sort();

    make();
    {
        TForm_main main; // the start of the program
    }
    EXPECT_EQ(present(), expected);

    // The next backup cleans up as well.
    make();
    ASSERT_TRUE(AutoBackupOnExit().made);
    QStringList afterBackup = present();
    afterBackup.removeAll(QFileInfo(AutoBackupTarget()).fileName());
    EXPECT_EQ(afterBackup, expected);
}

TEST(RestoreTest, AKilledBackupLeavesTheDaysCopy)
{
    TestProgramFolder folder;
    rows::customer("saved").add();
    const QString target = AutoBackupTarget();
    const QString part = target + ".part";
    // Killed while a new copy is being written, or just after it took the day's copy's place.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const bool whileCopying = round % 2 == 0;
        Helper backup("backup");
        backup.waitFor("FIRST");
        QFileSystemWatcher watcher({QFileInfo(target).absolutePath()});
        QEventLoop loop;
        bool sawPart = false;
        bool killed = false;
        const auto killAtThePoint = [&] {
            const bool copying = QFile::exists(part);
            sawPart = sawPart || copying;
            if (killed || (whileCopying ? !copying : !sawPart || copying))
                return;
            backup.kill();
            killed = true;
            loop.quit();
        };
        QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, killAtThePoint);
        // A bound for a backup that never comes to the point; not a wait.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        killAtThePoint();
        if (!killed)
            loop.exec();
        ASSERT_TRUE(killed) << "no copy was seen under way";
        ASSERT_TRUE(QFile::exists(target));
        Db::openConnection("copy", target);
        EXPECT_EQ(Db::scalar("copy", "PRAGMA integrity_check").toString(), "ok");
        EXPECT_TRUE(hasCustomer("copy", "saved"));
        Db::closeConnection("copy");
    }
}

TEST(RestoreTest, FilesTheProgramMakesAreTheUsersOnly)
{
    TestProgramFolder folder;
    const auto userOnly = [](const QString &path) {
        return QFileInfo::exists(path) && (QFile::permissions(path) & 0x0077) == 0;
    };
    QTemporaryDir made;
    QString error;
    ASSERT_TRUE(DataFiles::createMissing(TestProgramFolder::sourceDataDir(), made.path(), &error))
        << error.toStdString();
    for (const char *name : {"db23.db", "Local.db", "init.db"})
        EXPECT_TRUE(userOnly(QDir(made.path()).filePath(name))) << name;

    ASSERT_TRUE(AutoBackupOnExit().made);
    EXPECT_TRUE(userOnly(AutoBackupTarget()));
    const QString manual = folder.filePath("manual.db");
    Db::WriteFailure failure;
    ASSERT_TRUE(CopyDatabaseFile(MainDbPath, manual, &failure));
    EXPECT_TRUE(userOnly(manual));
    ASSERT_TRUE(RestoreDatabaseFrom(manual, &error)) << error.toStdString();
    const QStringList kept = keeps(folder.filePath("databak"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(userOnly(QDir(folder.filePath("databak")).filePath(kept.first())));
    // SQLite gives the write-ahead log the data file's rights.
    EXPECT_TRUE(userOnly(MainDbPath + "-wal"));
}
