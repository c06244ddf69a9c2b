#include "platform/dialogs/UserDialogs.h"
#include "shell/Kelvo.h"
#include "shell/Main.h"
#include "shell/TrayIcon.h"
#include "statistics/StatisticsCommands.h"
#include "statistics/sta_customerorder.h"
#include "support/HelperLines.h"
#include "support/LongReads.h"
#include "support/TestProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

// 退出 while a report is read: the read stops and the program ends at once, its connections
// closed, whether the read's progress window shows yet or not.
namespace statisticsexittest {

const char *const FolderVariable = "ZORBIN_EXIT_DURING_READ_FOLDER";
const char *const MomentVariable = "ZORBIN_EXIT_DURING_READ_MOMENT";

} // namespace statisticsexittest

using namespace statisticsexittest;

// Kelvo on the test's program folder, in a process of its own: once the program is up it ranks
// the customers (a read that runs until it is stopped) and, at the moment the test names, picks
// 退出 from the tray menu and confirms it. It says EXIT as it picks 退出 and STOPPED when the run
// of the ranking has returned.
TEST(StatisticsExitHelperProcess, Runs)
{
    const QString folderPath = qEnvironmentVariable(FolderVariable);
    if (folderPath.isEmpty())
        GTEST_SKIP() << "runs as a helper of StatisticsExitTest";
    const bool whileShown = qEnvironmentVariable(MomentVariable) == QLatin1String("shown");
    TestProgramFolder::Options options;
    options.withDataFiles = false;
    options.start = false;
    TestProgramFolder own(options);

    QTimer moment;
    bool progressAtExit = false;
    const auto exitNow = [&] {
        moment.stop();
        progressAtExit = testkit::ShownReadProgress() != nullptr;
        std::cout << "EXIT" << std::endl;
        own.dialogs().answer(UserDialogs::Answer::Ok); // 确定退出系统吗？
        MainWindow()->trayIcon()->exitAction->trigger();
    };
    std::function<void()> rankOnceUp = [&] {
        TForm_main *main = MainWindow();
        // Up once its first show has opened the navigation page.
        if (!main || main->childWindows().isEmpty()) {
            QTimer::singleShot(10, rankOnceUp);
            return;
        }
        main->runMenuCommand(QStringLiteral("N38"));
        auto *ranking = qobject_cast<TForm_sta_customerorder *>(main->activeChild());
        ASSERT_NE(ranking, nullptr);
        if (whileShown) {
            QObject::connect(&moment, &QTimer::timeout, [&] {
                if (testkit::ShownReadProgress())
                    exitNow();
            });
            moment.start(10);
        } else {
            moment.setSingleShot(true);
            QObject::connect(&moment, &QTimer::timeout, exitNow);
            moment.start(100);
        }
        ranking->suiButton1->click();
        std::cout << "STOPPED" << std::endl;
    };
    QTimer::singleShot(0, rankOnceUp);
    const int result =
        RunKelvo(*qApp, RegisterStatisticsCommands, QDir(folderPath).filePath("kelvo"));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(progressAtExit, whileShown);
    EXPECT_TRUE(own.dialogs().texts().contains(QStringLiteral("确定退出系统吗？")));
}

// 退出 100 ms into the read (before its progress window shows) or while the progress window
// shows: the run of the ranking returns within a second, the program ends within a second of
// that, and the data file is left without its log and shared index.
TEST(StatisticsExitTest, ExitDuringAReadEndsTheProgramAtOnceAndLeavesNoLog)
{
    for (const char *moment : {"early", "shown"}) {
        SCOPED_TRACE(moment);
        TestProgramFolder folder;
        const QDir pages(TestProgramFolder::sourceDataDir() + QStringLiteral("/navigation"));
        QDir().mkpath(folder.filePath(QStringLiteral("navigation")));
        for (const QString &name : pages.entryList(QDir::Files))
            QFile::copy(pages.filePath(name),
                        folder.filePath(QStringLiteral("navigation/") + name));
        testkit::MakeCustomerReadsEndless(MainConnStr);
        Db::closeAllConnections();

        QProcess kelvo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(FolderVariable, folder.path());
        env.insert(MomentVariable, moment);
        kelvo.setProcessEnvironment(env);
        kelvo.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=StatisticsExitHelperProcess.Runs")});
        QByteArray output;
        const auto ends = qScopeGuard([&kelvo] {
            if (kelvo.state() != QProcess::NotRunning) {
                kelvo.kill();
                kelvo.waitForFinished(5000);
            }
        });
        ASSERT_TRUE(helperlines::waitForWord(kelvo, output, "EXIT")) << output.constData();
        QElapsedTimer sinceExit;
        sinceExit.start();
        ASSERT_TRUE(helperlines::waitForWord(kelvo, output, "STOPPED"))
            << "the read's run did not return: " << output.constData();
        const qint64 stoppedAfter = sinceExit.elapsed();
        QElapsedTimer sinceStopped;
        sinceStopped.start();
        ASSERT_TRUE(kelvo.waitForFinished(10000)) << "Kelvo did not end";
        const qint64 endedAfter = sinceStopped.elapsed();
        output += kelvo.readAllStandardOutput();

        EXPECT_EQ(kelvo.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(kelvo.exitCode(), 0) << output.constData();
        EXPECT_LT(stoppedAfter, 1000);
        EXPECT_LT(endedAfter, 1000);
        for (const char *companion : {"db23.db-wal", "db23.db-shm"})
            EXPECT_FALSE(QFile::exists(folder.filePath(QString::fromLatin1(companion))))
                << companion;
    }
}
