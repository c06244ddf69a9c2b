#include "platform/db/Database.h"
#include "ui/BackgroundSteps.h"
#include "ui/Importprocess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>

// Work the program waits on (an older file brought up to date at start-up) runs in a thread of
// its own that may write the file, while a progress window counts its steps.
namespace backgroundsteps_test {

// The progress window shown, or none.
TForm_Importprocess *shownProgress()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *progress = qobject_cast<TForm_Importprocess *>(widget);
            progress && progress->isVisible())
            return progress;
    }
    return nullptr;
}

class BackgroundStepsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = dir.filePath("data.db");
        QFile(path).open(QIODevice::WriteOnly);
        Db::openConnection("data", path);
        Db::exec("data", "PRAGMA journal_mode=WAL");
        Db::exec("data", "CREATE TABLE t (k INTEGER)");
    }
    void TearDown() override { Db::closeConnection("data"); }

    QStringList rows() const
    {
        QStringList out;
        for (const QSqlRecord &row : Db::select("data", "SELECT k FROM t ORDER BY rowid"))
            out << row.value(0).toString();
        return out;
    }

    QTemporaryDir dir;
};

// A step that writes row `k` in a transaction of its own, in the thread it runs in.
BackgroundStep writes(int k, std::atomic<bool> *onThisThread = nullptr)
{
    const QThread *caller = QThread::currentThread();
    return {QStringLiteral("正在写入 %1").arg(k), [k, caller, onThisThread] {
        if (onThisThread)
            *onThisThread = QThread::currentThread() == caller;
        Db::Transaction tx("data");
        Db::exec("data", "INSERT INTO t VALUES (?)", {k});
        tx.commit();
    }};
}

} // namespace backgroundsteps_test

using namespace backgroundsteps_test;

// Quick steps: each writes, in order, in another thread; nothing shows.
TEST_F(BackgroundStepsTest, QuickStepsWriteInTheirOrderWithoutAWindow)
{
    std::atomic<bool> onCallersThread = true;
    int shown = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { shown += shownProgress() ? 1 : 0; });
    watch.start(5);
    RunStepsWithProgress(nullptr, "升级", {writes(1, &onCallersThread), writes(2), writes(3)},
                         5000);
    EXPECT_EQ(rows(), QStringList({"1", "2", "3"}));
    EXPECT_FALSE(onCallersThread);
    EXPECT_EQ(shown, 0);
    RunStepsWithProgress(nullptr, "升级", {}); // nothing to do
}

// Steps that take long: the window shows at once with its caption, says which step runs and
// counts the steps done while the next one runs, over a busy bar; it goes when the last has
// ended. It is wide enough for its text and for its caption as the window system shows it, with
// the program's name after it.
TEST_F(BackgroundStepsTest, LongStepsShowTheWindowSayingWhatRuns)
{
    const QString name = QApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName("Zorbin(个人版)2.3");
    std::atomic<bool> release = false;
    QString caption;
    QString text;
    int maximum = -1;
    int width = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        TForm_Importprocess *progress = shownProgress();
        if (!progress || release)
            return;
        caption = progress->windowTitle();
        text = progress->StaticText1->isVisible() ? progress->StaticText1->text() : QString();
        maximum = progress->ProgressBar1->maximum();
        width = progress->width();
        if (text.endsWith("（2/3）"))
            release = true;
    });
    watch.start(5);
    const BackgroundStep waitsForTheWindow = {"正在建立索引 zt_Trade_CodID_PostID", [&release] {
                                                  while (!release)
                                                      QThread::msleep(2);
                                              }};
    RunStepsWithProgress(nullptr, "正在升级数据文件...   请耐心等待",
                         {writes(1), waitsForTheWindow, writes(2)}, 0);
    QApplication::setApplicationDisplayName(name);
    EXPECT_EQ(caption, "正在升级数据文件...   请耐心等待");
    EXPECT_EQ(text, "正在建立索引 zt_Trade_CodID_PostID（2/3）");
    EXPECT_EQ(maximum, 0) << "a busy bar";
    // The caption as a title bar draws it, in bold, with room for the title bar's buttons.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    EXPECT_GE(width,
              QFontMetrics(titleFont).horizontalAdvance(caption + " — Zorbin(个人版)2.3") + 100);
    EXPECT_GT(width, QFontMetrics(QApplication::font()).horizontalAdvance(text) + 16);
    EXPECT_LE(width, 1366);
    EXPECT_EQ(rows(), QStringList({"1", "2"}));
    EXPECT_EQ(shownProgress(), nullptr);
}

// One step that runs for minutes (a kept table made from a large shop's lines): the bar moves
// while it runs, so that the window cannot be taken for a program that hangs.
TEST_F(BackgroundStepsTest, TheBarMovesWhileASingleStepRuns)
{
    std::atomic<bool> release = false;
    QImage first;
    bool moved = false;
    QElapsedTimer sinceFirst;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        TForm_Importprocess *progress = shownProgress();
        if (!progress || release)
            return;
        const QImage bar = progress->ProgressBar1->grab().toImage();
        if (first.isNull()) {
            first = bar;
            sinceFirst.start();
            return;
        }
        moved = moved || bar != first;
        // Long enough for a few frames of the bar, yet quick.
        if (moved || sinceFirst.elapsed() > 3000)
            release = true;
    });
    watch.start(50);
    const BackgroundStep longStep = {"正在建立数据表 zt_Trade_days", [&release] {
                                         while (!release)
                                             QThread::msleep(2);
                                     }};
    RunStepsWithProgress(nullptr, "正在升级数据文件...   请耐心等待", {longStep}, 0);
    ASSERT_FALSE(first.isNull()) << "the window was never shown";
    EXPECT_TRUE(moved) << "the bar looked the same for 3 s while the step ran";
}

// A failing step: its transaction rolls back, what it threw comes back here, the steps after it
// do not run; the program's own connection goes on.
TEST_F(BackgroundStepsTest, AFailingStepStopsTheRun)
{
    const BackgroundStep fails = {"正在出错", [] {
                                      Db::Transaction tx("data");
                                      Db::exec("data", "INSERT INTO t VALUES (9)");
                                      Db::exec("data", "INSERT INTO nowhere VALUES (1)");
                                      tx.commit();
                                  }};
    EXPECT_THROW(RunStepsWithProgress(nullptr, "升级", {writes(1), fails, writes(2)}),
                 Db::SqlError);
    EXPECT_EQ(rows(), QStringList({"1"}));
    EXPECT_THROW(RunStepsWithProgress(nullptr, "升级", {{"正在出错", [] { throw std::domain_error("x"); }}}),
                 std::domain_error);
    Db::exec("data", "INSERT INTO t VALUES (3)");
    EXPECT_EQ(rows(), QStringList({"1", "3"}));
}
