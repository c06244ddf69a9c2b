#include "core/AppGlobals.h"
#include "platform/dialogs/UserDialogs.h"
#include "shell/Backup.h"
#include "shell/Kelvo.h"
#include "shell/Main.h"
#include "shell/TrayIcon.h"
#include "statistics/StatisticsCommands.h"
#include "statistics/sta_customerorder.h"
#include "support/HelperLines.h"
#include "support/LongReads.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

// 退出 while a report is read: the read stops and writes nothing, and the program ends after its
// exit backup, its connections closed, however 退出 comes and however long the question waits.
namespace statisticsexittest {

const char *const FolderVariable = "ZORBIN_EXIT_DURING_READ_FOLDER";
// "shown", or how many milliseconds into the read 退出 is picked.
const char *const MomentVariable = "ZORBIN_EXIT_DURING_READ_MOMENT";
// How many milliseconds the exit question waits for its answer.
const char *const AnswerVariable = "ZORBIN_EXIT_DURING_READ_ANSWER";

struct Case
{
    const char *moment;
    int answerAfterMs;
};

// Waits for the helper's `word`, as helperlines::waitForWord does, for `ms` at most; `before`
// takes what the helper wrote before the word.
bool waitForWordWithin(QProcess &helper, QByteArray &output, const QByteArray &word, int ms,
                       QByteArray *before = nullptr)
{
    QElapsedTimer waiting;
    waiting.start();
    output += helper.readAllStandardOutput();
    while (!output.contains(word)) {
        const qint64 left = ms - waiting.elapsed();
        if (left <= 0 || !helper.waitForReadyRead(int(left)))
            return false;
        output += helper.readAllStandardOutput();
    }
    if (before)
        *before = output.left(output.indexOf(word));
    output.remove(0, output.indexOf(word) + word.size());
    return true;
}

} // namespace statisticsexittest

using namespace statisticsexittest;

// Kelvo on the test's program folder, in a process of its own: once the program is up it ranks
// the customers (a read of a few seconds) and picks 退出 from the tray menu: at the moment the
// test names, as the queued call a desktop panel's click arrives as, or, "shown", at once when
// the read's progress window shows. The question is answered OK after the test's delay. It says
// EXIT as 退出 is picked, BACKUP as the exit backup begins and STOPPED when the run of the
// ranking has returned.
TEST(StatisticsExitHelperProcess, Runs)
{
    const QString folderPath = qEnvironmentVariable(FolderVariable);
    if (folderPath.isEmpty())
        GTEST_SKIP() << "runs as a helper of StatisticsExitTest";
    const QString moment = qEnvironmentVariable(MomentVariable);
    const bool whileShown = moment == QLatin1String("shown");
    const int answerAfterMs = qEnvironmentVariableIntValue(AnswerVariable);
    TestProgramFolder::Options options;
    options.withDataFiles = false;
    options.start = false;
    TestProgramFolder own(options);

    QTimer poll;
    bool progressAtExit = false;
    const auto exitNow = [&](Qt::ConnectionType how) {
        progressAtExit = testkit::ShownReadProgress() != nullptr;
        std::cout << "EXIT" << std::endl;
        own.dialogs().answerAfter(answerAfterMs, UserDialogs::Answer::Ok); // 确定退出系统吗？
        QMetaObject::invokeMethod(MainWindow()->trayIcon()->exitAction, &QAction::trigger, how);
    };
    std::function<void()> rankOnceUp = [&] {
        TForm_main *main = MainWindow();
        // Up once its first show has opened the navigation page.
        if (!main || main->childWindows().isEmpty()) {
            QTimer::singleShot(10, rankOnceUp);
            return;
        }
        main->setExitBackup([] {
            std::cout << "BACKUP" << std::endl;
            return AutoBackupOnExit();
        });
        main->runMenuCommand(QStringLiteral("N38"));
        auto *ranking = qobject_cast<TForm_sta_customerorder *>(main->activeChild());
        ASSERT_NE(ranking, nullptr);
        if (whileShown) {
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (testkit::ShownReadProgress()) {
                    poll.stop();
                    exitNow(Qt::DirectConnection);
                }
            });
            poll.start(10);
        } else {
            QTimer::singleShot(moment.toInt(), [&] { exitNow(Qt::QueuedConnection); });
        }
        ranking->suiButton1->click();
        // The window's own copy of its scratch table holds what the run wrote.
        std::cout
            << "STOPPED "
            << Db::scalar(LocalConnStr, QStringLiteral("SELECT count(*) FROM sta_Customer")).toInt()
            << " rows" << std::endl;
    };
    QTimer::singleShot(0, rankOnceUp);
    const int result =
        RunKelvo(*qApp, RegisterStatisticsCommands, QDir(folderPath).filePath("kelvo"));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(progressAtExit, whileShown);
    EXPECT_TRUE(own.dialogs().texts().contains(QStringLiteral("确定退出系统吗？")));
}

// 退出 0, 100 or 300 ms into a read, before its progress window shows, answered at once or
// after 600 ms (while the progress window falls due), or while the progress window shows: the
// run of the ranking returns within a second of the confirmation, having written nothing, and
// the program ends within a second of that, after its exit backup and with exit code 0, its
// data files without their logs and shared indexes. A program that does not end is killed and
// fails the case.
TEST(StatisticsExitTest, ExitDuringAReadEndsTheProgramAfterItsBackupAndWritesNothing)
{
    const Case cases[] = {
        {"0", 0}, {"100", 0}, {"300", 0}, {"0", 600}, {"100", 600}, {"300", 600}, {"shown", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("退出 at ") + c.moment + ", answered after " +
                     std::to_string(c.answerAfterMs) + " ms");
        TestProgramFolder folder;
        const QDir pages(TestProgramFolder::sourceDataDir() + QStringLiteral("/navigation"));
        QDir().mkpath(folder.filePath(QStringLiteral("navigation")));
        for (const QString &name : pages.entryList(QDir::Files))
            QFile::copy(pages.filePath(name),
                        folder.filePath(QStringLiteral("navigation/") + name));
        rows::customer("a").times(2).add();
        rows::customer("b").times(1).add();
        // Long enough to outlast the question, short enough that a read let run writes its
        // ranking while the test still watches.
        testkit::MakeCustomerReadsCount(MainConnStr, testkit::CountForMs(MainConnStr, 3000));
        Db::closeAllConnections();

        QProcess kelvo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(FolderVariable, folder.path());
        env.insert(MomentVariable, c.moment);
        env.insert(AnswerVariable, QString::number(c.answerAfterMs));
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
        [&] {
            ASSERT_TRUE(helperlines::waitForWord(kelvo, output, "EXIT")) << output.constData();
            ASSERT_TRUE(waitForWordWithin(kelvo, output, "BACKUP", 2000 + c.answerAfterMs))
                << "no exit backup: " << output.constData();
            QElapsedTimer sinceBackup;
            sinceBackup.start();
            QByteArray ranked;
            ASSERT_TRUE(waitForWordWithin(kelvo, output, "STOPPED", 5000) &&
                        waitForWordWithin(kelvo, output, "rows", 1000, &ranked))
                << "the read's run did not return: " << output.constData();
            EXPECT_LT(sinceBackup.elapsed(), 1000);
            EXPECT_EQ(ranked.trimmed().toStdString(), "0")
                << "the ranking was written after the exit backup";
            QElapsedTimer sinceStopped;
            sinceStopped.start();
            ASSERT_TRUE(kelvo.waitForFinished(3000)) << "Kelvo did not end";
            EXPECT_LT(sinceStopped.elapsed(), 1000);
            output += kelvo.readAllStandardOutput();
            EXPECT_EQ(kelvo.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(kelvo.exitCode(), 0) << output.constData();
        }();
        if (kelvo.state() != QProcess::NotRunning) {
            ADD_FAILURE() << "Kelvo still runs: killed";
            kelvo.kill();
            kelvo.waitForFinished(5000);
        }
        EXPECT_FALSE(QDir(folder.filePath(QStringLiteral("databak")))
                         .entryList({QStringLiteral("*_Kelvo.bak")})
                         .isEmpty());
        for (const char *file : {"db23.db", "Local.db", "init.db"}) {
            for (const char *companion : {"-wal", "-shm"}) {
                const QString name = QString::fromLatin1(file) + QLatin1String(companion);
                EXPECT_FALSE(QFile::exists(folder.filePath(name))) << name.toStdString();
            }
        }
    }
}
