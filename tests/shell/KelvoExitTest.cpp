#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "shell/Kelvo.h"
#include "shell/Main.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

// A clean end of Kelvo closes every connection once its windows have gone: SQLite then folds
// the write-ahead log of each file into the file and removes it with the shared index, so the
// folder holds the data files alone and the other program starts on complete files.
TEST(KelvoExitTest, CleanExitClosesEveryConnectionAndLeavesNoLog)
{
    TestProgramFolder::Options options;
    options.start = false;
    TestProgramFolder folder(options);
    const QString pages = TestProgramFolder::sourceDataDir() + QStringLiteral("/navigation");
    QDir().mkpath(folder.filePath(QStringLiteral("navigation")));
    for (const QString &name : QDir(pages).entryList(QDir::Files))
        QFile::copy(QDir(pages).filePath(name),
                    folder.filePath(QStringLiteral("navigation/") + name));

    QStringList whileRunning;
    std::function<void()> exitOnceShown = [&] {
        TForm_main *main = MainWindow();
        if (!main || !main->isVisible()) {
            QTimer::singleShot(10, exitOnceShown);
            return;
        }
        // The session writes, as a day's work does.
        Db::exec(MainConnStr, QStringLiteral("INSERT INTO zt_SysCfg (\"Key\", \"Value\") "
                                             "VALUES ('exit', 'test')"));
        for (const char *file : {"db23.db-wal", "db23.db-shm"}) {
            if (QFile::exists(folder.filePath(QString::fromLatin1(file))))
                whileRunning << QString::fromLatin1(file);
        }
        // 退出, confirmed.
        folder.dialogs().answer(UserDialogs::Answer::Ok);
        main->close();
    };
    QTimer::singleShot(0, exitOnceShown);
    EXPECT_EQ(RunKelvo(*qApp, {}, folder.programFile()), 0);

    EXPECT_EQ(whileRunning, (QStringList{"db23.db-wal", "db23.db-shm"}));
    EXPECT_TRUE(folder.dialogs().texts().contains(QStringLiteral("确定退出系统吗？")));
    for (const QString &conn : {MainConnStr, LocalConnStr, InitConnStr})
        EXPECT_FALSE(Db::hasConnection(conn)) << conn.toStdString();
    for (const char *file : {"db23.db", "Local.db", "init.db"}) {
        for (const char *companion : {"-wal", "-shm"}) {
            const QString name = QString::fromLatin1(file) + QLatin1String(companion);
            EXPECT_FALSE(QFile::exists(folder.filePath(name))) << name.toStdString();
        }
    }
    // What the session wrote is in the data file itself.
    Db::openConnection(QStringLiteral("after"), folder.filePath(QStringLiteral("db23.db")));
    EXPECT_TRUE(Db::exists(QStringLiteral("after"),
                           QStringLiteral("SELECT 1 FROM zt_SysCfg WHERE \"Key\" = 'exit'")));
    Db::closeConnection(QStringLiteral("after"));
}
