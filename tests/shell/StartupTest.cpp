#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/settings/Settings.h"
#include "shell/Kelvo.h"
#include "shell/Startup.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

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
