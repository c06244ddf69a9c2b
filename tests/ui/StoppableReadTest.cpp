#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/db/Statements.h"
#include "platform/db/ThreadConnections.h"
#include "support/TestProgramFolder.h"
#include "ui/StoppableRead.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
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

const QString Endless = QStringLiteral(
    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000000000) "
    "SELECT count(*) FROM n");

QWidget *progressWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "StoppableReadProgress" && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Does `act` to the progress window as soon as it shows; counts the windows seen.
class WhenShown : public QObject
{
public:
    explicit WhenShown(std::function<void(QWidget *)> act)
        : m_act(std::move(act))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (QWidget *window = progressWindow(); window && !m_done) {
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
    const std::optional<int> count = StoppableRead(&window, [] {
        return Db::scalar("data", "SELECT count(*) FROM t").toInt();
    });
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
        const std::optional<int> count =
            StoppableRead(&window, [] { return Db::scalar("data", stoppableread_test::Endless).toInt(); }, 0);
        EXPECT_EQ(count, std::nullopt) << c.how;
        EXPECT_EQ(watch.seen, 1) << c.how;
        EXPECT_LT(timer.elapsed(), 5000) << c.how;
        EXPECT_EQ(stoppableread_test::progressWindow(), nullptr) << c.how;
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
    EXPECT_EQ(stoppableread_test::progressWindow(), nullptr);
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
