/*
 * Drives runOnFirstShow through a small window that calls it from its show event and counts how
 * often the callback runs. Comparing the count right after show() with the count after
 * processEvents() tells immediate work from deferred work. The second test lets the deferred work
 * throw and then destroys a window before its work came up.
 */
#include "support/TestProgramFolder.h"
#include "ui/Guarded.h"

#include <QApplication>
#include <QShowEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

enum class ShowKind { Plain, AskedShowsOnly, AfterEventLoop };

// A window whose first show counts its runs, with the option under test.
class ShowCounter : public QWidget
{
public:
    explicit ShowCounter(ShowKind kind, bool fail = false)
        : m_kind(kind)
        , m_fail(fail)
    {}

    int runs = 0;

protected:
    // This runs on each show, and runOnFirstShow is called each time; the flag m_shown, kept by
    // the window, is what holds the callback to one run.
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        FirstShowOptions options;
        if (m_kind == ShowKind::AskedShowsOnly)
            options.askedShowsOnly = event;
        if (m_kind == ShowKind::AfterEventLoop)
            options.afterEventLoopOf = this;
        runOnFirstShow(
            m_shown,
            [this] {
                // Counted before the throw, so a run that fails still shows up as one.
                ++runs;
                if (m_fail)
                    throw std::runtime_error("读取失败");
            },
            options);
    }

private:
    ShowKind m_kind;
    bool m_fail = false;
    bool m_shown = false;
};

} // namespace

TEST(FirstShowTest, EachKindRunsOnceAndAtItsTime)
{
    TestProgramFolder folder;
    const struct
    {
        const char *name;
        ShowKind kind;
        int runsAtShow; // before the event loop runs again
    } cases[] = {
        {"plain", ShowKind::Plain, 1},
        {"asked shows only", ShowKind::AskedShowsOnly, 1},
        {"after the event loop", ShowKind::AfterEventLoop, 0},
    };
    for (const auto &c : cases) {
        ShowCounter window(c.kind);
        window.show();
        EXPECT_EQ(window.runs, c.runsAtShow) << c.name;
        QApplication::processEvents();
        EXPECT_EQ(window.runs, 1) << c.name;
        window.hide();
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(window.runs, 1) << c.name;
    }
}

TEST(FirstShowTest, DeferredWorkIsGuardedAndGoesWithItsWindow)
{
    TestProgramFolder folder;
    {
        ShowCounter window(ShowKind::AfterEventLoop, true);
        window.show();
        EXPECT_TRUE(folder.dialogs().shown().isEmpty());
        QApplication::processEvents();
        EXPECT_EQ(window.runs, 1);
        EXPECT_EQ(folder.dialogs().texts(), QStringList{"读取失败"});
    }
    // A window closed before the event loop runs again takes its pending work with it.
    auto window = std::make_unique<ShowCounter>(ShowKind::AfterEventLoop);
    window->show();
    // The window dies between show() and the next turn of the event loop. A callback that still
    // ran would write to the destroyed counter, and the dialog list must keep just the message
    // from the first window.
    window.reset();
    QApplication::processEvents();
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"读取失败"});
}
