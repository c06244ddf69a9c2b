#include "MainWindowFixture.h"
#include "OlderDataFile.h"
#include "ProgressWatch.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/settings/Settings.h"
#include "shell/Kelvo.h"
#include "shell/Startup.h"
#include "platform/db/RawDb.h"
#include "support/DiskFaults.h"
#include "support/LockWaits.h"
#include "support/TestProgramFolder.h"
#include "ui/Guarded.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>

TEST(StartupTest, MissingMainFileStopsWithTheMessageButWritesTheSettings)
{
    TestProgramFolder::Options options;
    options.withDataFiles = false;
    options.start = false;
    TestProgramFolder folder(options);

    const AppEnvironment environment = InitAppEnvironment(folder.programFile());
    EXPECT_FALSE(environment.ready);
    EXPECT_EQ(environment.message, "数据文件不存在！");
    // The start-up only answers; the program's run tells the user.
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    EXPECT_EQ(Settings::value("Ver").toString(), "2.3");
    EXPECT_TRUE(Settings::value("Path").toString().endsWith("kelvo"));
    EXPECT_FALSE(Db::hasConnection(MainConnStr));

    // Kelvo's run shows the message once and ends before any window or message loop.
    bool registered = false;
    const int code = RunKelvo(*qApp, [&](TForm_main &) { registered = true; },
                              folder.programFile());
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(registered);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"数据文件不存在！"});
    EXPECT_FALSE(Db::hasConnection(MainConnStr));
}

TEST(StartupTest, ReadOnlyMainFileBecomesWritable)
{
    TestProgramFolder::Options options;
    options.start = false;
    TestProgramFolder folder(options);
    const QString db = folder.filePath("db23.db");
    QFile::setPermissions(db, QFile::ReadOwner);
    ASSERT_FALSE(QFile::permissions(db) & QFile::WriteOwner);

    EXPECT_TRUE(InitAppEnvironment(folder.programFile()).ready);
    EXPECT_TRUE(QFile::permissions(db) & QFile::WriteOwner);
    Db::exec(MainConnStr, "INSERT INTO zt_SysCfg (\"Key\", \"Value\") VALUES ('a', 'b')");
}

TEST(StartupTest, FolderWithBlanksAndChineseOpensAllFiles)
{
    TestProgramFolder::Options options;
    options.folderName = QStringLiteral("我的 店铺/Zorbin 2.3");
    TestProgramFolder folder(options);

    EXPECT_EQ(AppDir, folder.path());
    EXPECT_FALSE(AppDir.endsWith('/'));
    EXPECT_EQ(MainConnStr, AuxConnStr);
    EXPECT_EQ(MainDbPath, DbFilePath);
    EXPECT_EQ(Db::filePathOf(MainConnStr), folder.filePath("db23.db"));
    EXPECT_TRUE(Db::tableExists(MainConnStr, "zt_SysCfg"));
    EXPECT_TRUE(Db::tableExists(LocalConnStr, "Adr_povince"));
    EXPECT_TRUE(Db::tableExists(InitConnStr, "defaultGrid"));
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST(StartupTest, LoginGateReadsThePasswordRow)
{
    TestProgramFolder folder;
    EXPECT_TRUE(StoredLoginPassword().isEmpty());
    Db::exec(MainConnStr, "INSERT INTO zt_SysCfg (\"Key\", \"Value\") VALUES ('LoginPWD', '')");
    EXPECT_TRUE(StoredLoginPassword().isEmpty());
    Db::exec(MainConnStr, "UPDATE zt_SysCfg SET \"Value\" = 'x' WHERE \"Key\" = 'loginpwd'");
    EXPECT_EQ(StoredLoginPassword(), "x");
}

// A data folder that cannot be written, or a disk without room for the index of the log beside
// the data file: the start says why in Chinese, once, and ends before any window, leaving no
// connection open; once mended, the next start opens the files.
TEST(StartupTest, AFolderThatCannotBeWrittenOrAFullDiskEndsTheStartSayingWhy)
{
    const QString tail = "本程序无法启动，请排除这个问题后再启动。";
    const struct
    {
        const char *what;
        std::function<void(DiskFaults &)> fault;
        std::function<void(DiskFaults &)> mend;
        QString message; // %1 the program folder
        bool exact;      // else a pattern
    } cases[] = {
        {"a read-only folder", [](DiskFaults &faults) { faults.makeFoldersReadOnly(); },
         [](DiskFaults &faults) { faults.makeFoldersReadOnly(false); },
         "数据文件所在的文件夹“%1”是只读的，不能写入。" + tail, true},
        {"a full disk", [](DiskFaults &faults) { faults.leaveRoom(4 * 1024); },
         [](DiskFaults &faults) { faults.leaveRoom(-1); },
         "磁盘空间不足：数据文件所在的磁盘只剩 [0-9.]+ [KMG]B 可用，约需 4\\.[0-9] MB。" + tail,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DiskFaults faults;
        TestProgramFolder::Options options;
        options.start = false;
        TestProgramFolder folder(options);
        c.fault(faults);

        bool registered = false;
        EXPECT_EQ(RunKelvo(
                      *qApp, [&](TForm_main &) { registered = true; }, folder.programFile()),
                  0);
        EXPECT_FALSE(registered);
        const QStringList told = folder.dialogs().texts();
        ASSERT_EQ(told.size(), 1) << told.join('\n').toStdString();
        if (c.exact)
            EXPECT_EQ(told.first(), QString(c.message).replace("%1", folder.path()));
        else
            EXPECT_TRUE(QRegularExpression("^" + c.message + "$").match(told.first()).hasMatch())
                << told.first().toStdString();
        EXPECT_FALSE(Db::hasConnection(MainConnStr));

        c.mend(faults);
        ASSERT_TRUE(InitAppEnvironment(folder.programFile()).ready);
        Db::exec(MainConnStr, "INSERT INTO zt_SysCfg (\"Key\", \"Value\") VALUES ('a', 'b')");
    }
}

// A data file that can be read but not written (one the user may not change): the session only
// reads. Once the main window stands it says so once, instead of an upgrade failing step by step,
// "出现异常" and the exit question; a change refused later says why in Chinese, and so does the
// exit's backup, which copies the data but cannot log the copy.
TEST(StartupTest, ADataFileThatCannotBeWrittenIsSaidOnceAndTheSessionOnlyReads)
{
    const QString readOnly = "数据文件或它所在的文件夹是只读的，不能写入";
    DiskFaults faults;
    MainWindowFixture fixture;
    makeFileOlderThanItsSums();
    Db::closeAllConnections();
    faults.makeFileReadOnly(fixture.folder.filePath("db23.db"));
    ScriptedDialogs &dialogs = fixture.folder.dialogs();

    ProgressWatch watch;
    KelvoWindows windows;
    ASSERT_TRUE(StartKelvo(windows, {}, fixture.folder.programFile()).started);
    QCoreApplication::processEvents();
    EXPECT_TRUE(watch.shown.isEmpty()) << "no upgrade is tried";
    ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(dialogs.shown().first().title, "数据文件不能写入");
    EXPECT_EQ(dialogs.shown().first().text,
              readOnly + "。\n本次只能查看数据，所做的修改都不能保存，数据文件也不能升级。"
                         "请把它改为可写后重新启动本程序。");
    EXPECT_TRUE(windows.main->isVisible());
    EXPECT_EQ(windows.main->statusPanelText(2), " 欢迎您使用。");

    dialogs.clear();
    RunGuarded([] {
        Db::exec(MainConnStr, "INSERT INTO zt_SysCfg (\"Key\", \"Value\") VALUES ('a', 'b')");
    });
    EXPECT_EQ(dialogs.texts(), QStringList{readOnly + "。"});

    dialogs.clear();
    dialogs.answer(UserDialogs::Answer::Ok);
    windows.main->runMenuCommand("N151");
    EXPECT_FALSE(windows.main->isVisible());
    const QString copy = QDir(fixture.folder.filePath("databak")).filePath("20120319_Kelvo.bak");
    EXPECT_EQ(dialogs.texts(),
              QStringList({"确定退出系统吗？", "数据已备份到“" + copy +
                                                   "”，但没有记入备份记录，十天后也不会自动删除：" +
                                                   readOnly + "。"}));
    EXPECT_TRUE(QFileInfo::exists(copy));
}

// The other program holds the write lock all through the start of an older file: the upgrade's
// message names it for each step not made, and nothing more is said of it (the day's stamp is
// kept from being written by the same lock); the window stands without "出现异常" or the exit
// question.
TEST(StartupTest, TheOtherProgramsWriteLockAtTheStartIsSaidOnce)
{
    MainWindowFixture fixture;
    makeFileOlderThanItsSums();
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET initDate = '2012-03-18'");
    Db::closeAllConnections();
    // Each wait for the lock ends at once, as after the whole busy time-out.
    const LockWaitWatch waits({}, LockWaitWatch::Sleeps::Skipped);
    Db::RawDb other(fixture.folder.filePath("db23.db"), SQLITE_OPEN_READWRITE);
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));

    KelvoWindows windows;
    ASSERT_TRUE(StartKelvo(windows, {}, fixture.folder.programFile()).started);
    QCoreApplication::processEvents();
    other.exec("ROLLBACK");
    const ScriptedDialogs &dialogs = fixture.folder.dialogs();
    ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(dialogs.shown().first().title, "数据文件升级未完成");
    const QStringList lines = dialogs.shown().first().text.split('\n');
    ASSERT_GT(lines.size(), 3);
    for (const QString &line : lines.mid(1, lines.size() - 3)) {
        EXPECT_TRUE(line.endsWith("：另一个程序正在写入数据，请稍后再试") ||
                    line.contains("没有建立"))
            << line.toStdString();
    }
    EXPECT_TRUE(windows.main->isVisible());
    EXPECT_EQ(windows.main->statusPanelText(2), " 欢迎您使用。");
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT initDate FROM zt_baseInfo").toString(), "2012-03-18");
}
