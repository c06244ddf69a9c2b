#include "Watchdog.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/db/Statements.h"
#include "platform/db/ThreadConnections.h"
#include "support/LongReads.h"
#include "support/TestProgramFolder.h"
#include "ui/ProgramEnd.h"
#include "ui/StoppableRead.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>

// The read of a report runs in a thread of its own while the window paints; a long read shows
// a progress window whose 停止 interrupts it.
namespace stoppableread_test {

using testkit::EndlessCount;
using testkit::ShownReadProgress;

// A read that runs until it is stopped and notes when its thread has left it.
std::function<void()> endlessRead(std::atomic<bool> &ended)
{
    return [&ended] {
        const auto leaving = qScopeGuard([&ended] { ended = true; });
        Db::scalar("data", EndlessCount);
    };
}

// Does `act` to the progress window as soon as it shows; counts the windows seen.
class WhenShown : public QObject
{
public:
    explicit WhenShown(std::function<void(QWidget *)> act)
        : m_act(std::move(act))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (QWidget *window = ShownReadProgress(); window && !m_done) {
                m_done = true;
                ++seen;
                m_act(window);
            }
        });
        m_poll.start(10);
    }
    std::atomic<int> seen = 0;

private:
    std::function<void(QWidget *)> m_act;
    QTimer m_poll;
    bool m_done = false;
};

class StoppableReadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = dir.filePath("data.db");
        QFile(path).open(QIODevice::WriteOnly);
        Db::openConnection("data", path);
        Db::exec("data", "CREATE TABLE t (k TEXT)");
        Db::exec("data", "INSERT INTO t VALUES ('a'), ('b')");
        window.setWindowTitle("统计");
    }
    void TearDown() override { Db::closeConnection("data"); }

    QTemporaryDir dir;
    QWidget window;
};

} // namespace stoppableread_test

using stoppableread_test::StoppableReadTest;

TEST_F(StoppableReadTest, AQuickReadGivesItsResultWithoutAWindow)
{
    stoppableread_test::WhenShown watch([](QWidget *) {});
    const std::optional<int> count =
        StoppableRead(&window, [] { return Db::scalar("data", "SELECT count(*) FROM t").toInt(); });
    EXPECT_EQ(count, 2);
    EXPECT_EQ(watch.seen, 0);
    // What the read throws comes back in this thread, as it was thrown.
    EXPECT_THROW(StoppableRead(&window, [] { return Db::scalar("data", "SELECT * FROM nowhere"); }),
                 Db::SqlError);
    EXPECT_THROW(RunStoppableRead(&window, [] { throw std::domain_error("bad value"); }),
                 std::domain_error);
}

// 停止, closing the progress window and Esc each interrupt the running statement at once; the
// read gives nothing, and the program's connection goes on.
TEST_F(StoppableReadTest, StoppingALongReadGivesNothing)
{
    const struct
    {
        const char *how;
        std::function<void(QWidget *)> stop;
    } cases[] = {
        {"停止", [](QWidget *w) { w->findChild<QPushButton *>("StopButton")->click(); }},
        {"closed", [](QWidget *w) { w->close(); }},
        {"Esc", [](QWidget *w) { QMetaObject::invokeMethod(w, "reject"); }},
    };
    for (const auto &c : cases) {
        stoppableread_test::WhenShown watch(c.stop);
        QElapsedTimer timer;
        timer.start();
        const auto count = StoppableRead(
            &window, [] { return Db::scalar("data", stoppableread_test::EndlessCount).toInt(); },
            0);
        EXPECT_EQ(count, std::nullopt) << c.how;
        EXPECT_FALSE(count.windowGone()) << c.how;
        EXPECT_EQ(watch.seen, 1) << c.how;
        EXPECT_LT(timer.elapsed(), 5000) << c.how;
        EXPECT_EQ(stoppableread_test::ShownReadProgress(), nullptr) << c.how;
    }
    EXPECT_EQ(Db::scalar("data", "SELECT count(*) FROM t").toInt(), 2);
}

// A read that ends while its progress window shows gives its result; the window goes.
TEST_F(StoppableReadTest, ALongReadThatEndsGivesItsResult)
{
    stoppableread_test::WhenShown watch([](QWidget *) {});
    const std::optional<int> count = StoppableRead(
        &window,
        [&watch] {
            while (watch.seen == 0)
                std::this_thread::yield();
            return Db::scalar("data", "SELECT count(*) FROM t").toInt();
        },
        0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(watch.seen, 1);
    EXPECT_EQ(stoppableread_test::ShownReadProgress(), nullptr);
}

// However the program begins to quit while a read runs (before its progress window shows,
// while it shows, or already as the read begins; told to quit or to exit, or its last window
// closed), the read is interrupted and the run returns within a second, its thread gone, telling
// the caller that its window goes; the program's own loop then returns. Its connection closes
// as the last one on the file, which leaves no log beside it.
TEST_F(StoppableReadTest, TheProgramQuittingEndsTheRunAtOnce)
{
    enum class When { AsItBegins, Early, WhileShown };
    const struct
    {
        const char *how;
        When when;
        std::function<void(QWidget &main)> quit;
        int exitCode;
    } cases[] = {
        {"quit before the progress window shows", When::Early,
         [](QWidget &) { QCoreApplication::quit(); }, 0},
        {"quit while it shows", When::WhileShown, [](QWidget &) { QCoreApplication::quit(); }, 0},
        {"exit with a code", When::WhileShown, [](QWidget &) { QCoreApplication::exit(3); }, 3},
        {"the last window closed early", When::Early, [](QWidget &main) { main.close(); }, 0},
        {"the last window closed while it shows", When::WhileShown,
         [](QWidget &main) { main.close(); }, 0},
        {"quitting as the read begins", When::AsItBegins,
         [](QWidget &) { QCoreApplication::quit(); }, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        const Watchdog watchdog(c.how);
        QWidget main; // the program's main window, the read's window in it
        QWidget *report = new QWidget(&main);
        main.show();
        int shownWindows = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            shownWindows += top->isVisible() ? 1 : 0;
        ASSERT_EQ(shownWindows, 1) << "closing the main window must quit the program";
        std::atomic<bool> ended = false;
        std::optional<ReadEnd> end;
        QElapsedTimer sinceQuit;
        qint64 returnedAfter = -1;
        bool shownAtReturn = true;
        const auto quit = [&] {
            sinceQuit.start();
            c.quit(main);
        };
        stoppableread_test::WhenShown watch([&](QWidget *) {
            if (c.when == When::WhileShown)
                quit();
        });
        QTimer::singleShot(0, &watch, [&] {
            if (c.when == When::AsItBegins)
                quit();
            if (c.when == When::Early)
                QTimer::singleShot(100, &watch, quit);
            end = RunStoppableRead(report, stoppableread_test::endlessRead(ended),
                                   c.when == When::WhileShown ? 0 : 400);
            returnedAfter = sinceQuit.elapsed();
            shownAtReturn = stoppableread_test::ShownReadProgress() != nullptr;
        });
        EXPECT_EQ(QApplication::exec(), c.exitCode);
        EXPECT_EQ(end, ReadEnd::WindowGone);
        EXPECT_TRUE(ended);
        EXPECT_GE(returnedAfter, 0);
        EXPECT_LT(returnedAfter, 1000);
        EXPECT_EQ(watch.seen, c.when == When::WhileShown ? 1 : 0);
        EXPECT_FALSE(shownAtReturn);
    }
    Db::closeConnection("data");
    EXPECT_FALSE(QFile::exists(dir.filePath("data.db-wal")));
}

// The program's end (退出 confirmed) begun in a box opened during a read, once the read's
// progress window has fallen due there or once the read has ended there, or begun before the
// read: the run gives nothing and tells the caller to touch nothing, within a second and with the
// read's thread gone, and no progress window shows; a read asked for once the end has begun does
// not run.
TEST_F(StoppableReadTest, TheProgramEndingGivesNothing)
{
    enum class When { ProgressDueInABox, ReadEndedInABox, Before };
    const struct
    {
        const char *how;
        When when;
    } cases[] = {
        {"the progress window fell due while the box was open", When::ProgressDueInABox},
        {"the read ended while the box was open", When::ReadEndedInABox},
        {"the end begun before the read", When::Before},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        const Watchdog watchdog(c.how);
        const auto cleared = qScopeGuard([] { ProgramEnd::instance().clear(); });
        std::atomic<bool> boxOpen = false;
        std::atomic<bool> ran = false;
        std::atomic<bool> ended = false;
        const auto read = [&] {
            ran = true;
            const auto leaving = qScopeGuard([&ended] { ended = true; });
            if (c.when == When::ProgressDueInABox)
                Db::scalar("data", stoppableread_test::EndlessCount);
            while (!boxOpen)
                std::this_thread::yield();
        };
        QElapsedTimer sinceEnd;
        QObject scope;
        if (c.when == When::Before) {
            ProgramEnd::instance().begin();
        } else {
            QTimer::singleShot(0, &scope, [&] {
                boxOpen = true;
                QEventLoop box; // the exit question, answered 300 ms later
                QTimer::singleShot(300, &box, &QEventLoop::quit);
                box.exec();
                sinceEnd.start();
                ProgramEnd::instance().begin();
            });
        }
        const stoppableread_test::WhenShown watch([](QWidget *) {});
        const ReadEnd end = RunStoppableRead(&window, read, 50);
        EXPECT_EQ(end, ReadEnd::WindowGone);
        EXPECT_EQ(ran, c.when != When::Before);
        EXPECT_EQ(ended, ran);
        EXPECT_EQ(watch.seen, 0);
        if (sinceEnd.isValid())
            EXPECT_LT(sinceEnd.elapsed(), 1000);
    }
}

// A window that goes during its read, before the progress window shows or while it shows,
// stops the read: its frame closed, or it or its frame deleted, later or at once. The run
// returns within a second, its thread gone, telling the caller that the window is gone. A
// deletion asked for during the run is held until the run has returned, so the caller's window
// is still there when it learns that it goes.
TEST_F(StoppableReadTest, AWindowGoneDuringItsReadEndsTheRun)
{
    const struct
    {
        const char *how;
        std::function<void(QWidget *frame, QWidget *report)> go;
        bool held;
    } ways[] = {
        {"its frame closed", [](QWidget *frame, QWidget *) { frame->close(); }, true},
        {"deleted later", [](QWidget *, QWidget *report) { report->deleteLater(); }, true},
        {"its frame deleted later", [](QWidget *frame, QWidget *) { frame->deleteLater(); }, true},
        {"its frame deleted at once", [](QWidget *frame, QWidget *) { delete frame; }, false},
        {"deleted at once", [](QWidget *, QWidget *report) { delete report; }, false},
    };
    for (const auto &way : ways) {
        for (const bool whileShown : {false, true}) {
            SCOPED_TRACE(std::string(way.how) + (whileShown ? ", while shown" : ", early"));
            QPointer<QWidget> frame = new QWidget;
            frame->setAttribute(Qt::WA_DeleteOnClose);
            QPointer<QWidget> report = new QWidget(frame);
            frame->show();
            std::atomic<bool> ended = false;
            QElapsedTimer sinceGone;
            const auto go = [&] {
                sinceGone.start();
                way.go(frame, report);
            };
            stoppableread_test::WhenShown watch([&](QWidget *) {
                if (whileShown)
                    go();
            });
            if (!whileShown)
                QTimer::singleShot(100, &watch, go);
            const ReadEnd end = RunStoppableRead(report, stoppableread_test::endlessRead(ended),
                                                 whileShown ? 0 : 400);
            EXPECT_LT(sinceGone.elapsed(), 1000);
            EXPECT_EQ(end, ReadEnd::WindowGone);
            EXPECT_TRUE(ended);
            EXPECT_EQ(watch.seen, whileShown ? 1 : 0);
            EXPECT_EQ(stoppableread_test::ShownReadProgress(), nullptr);
            EXPECT_EQ(!report.isNull(), way.held);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(report.isNull());
            delete frame.data();
        }
    }
    // The connection goes on for the next read.
    EXPECT_EQ(
        StoppableRead(&window, [] { return Db::scalar("data", "SELECT count(*) FROM t").toInt(); }),
        2);
}

// The reads of the program folder's reports keep their connections from run to run: the second
// run finds the first one's statement prepared (the same connection, its cache warm), sees what
// another connection committed in between, and the kept connection closes with the program's, so
// the data file's log goes at the last close.
TEST(StoppableReadKeptTest, TheNextRunReadsOnTheSameConnectionUntilTheProgramCloses)
{
    TestProgramFolder folder;
    QWidget window;
    const QString dataFile = folder.filePath("db23.db");
    Db::openConnection("other", dataFile);
    const auto run = [&window] {
        return StoppableRead(&window, [] {
            const int prepared = int(Db::detail::connection(MainConnStr).statements.size());
            const int shops = Db::scalar(MainConnStr, "SELECT count(*) FROM zt_Shop").toInt();
            return std::pair{prepared, shops};
        });
    };
    const std::optional<std::pair<int, int>> first = run();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->first, 0);
    EXPECT_EQ(Db::keptReaderCount(), 1);

    Db::insertRow("other", "zt_Shop", {{"Name", "新店"}});
    const std::optional<std::pair<int, int>> second = run();
    ASSERT_TRUE(second);
    EXPECT_GE(second->first, 1);
    EXPECT_EQ(second->second, first->second + 1);

    Db::closeAllConnections();
    EXPECT_EQ(Db::keptReaderCount(), 0);
    EXPECT_FALSE(QFile::exists(dataFile + "-wal"));
}
