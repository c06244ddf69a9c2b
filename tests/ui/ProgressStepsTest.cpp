#include "ui/Importprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// A progress window stepped once per row of a long run is painted a few times a second, not
// once per row, still shows its end, and lets a cancel in between its rows.
namespace progresssteps_test {

// Counts the paints of a widget and the value the bar showed at the last one.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QProgressBar *bar)
        : m_bar(bar)
    {
        bar->installEventFilter(this);
    }

    int paints = 0;
    int lastShown = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_bar && event->type() == QEvent::Paint) {
            ++paints;
            lastShown = m_bar->value();
        }
        return false;
    }

private:
    QProgressBar *m_bar;
};

} // namespace progresssteps_test

TEST(ProgressStepsTest, ALongRunIsPaintedByTimeAndShowsItsEnd)
{
    using progresssteps_test::PaintCounter;
    constexpr int Rows = 5000;
    const struct
    {
        const char *how;
        std::function<void(TForm_Importprocess &)> step;
    } cases[] = {
        {"step", [](TForm_Importprocess &p) { p.step(); }},
        {"stepHeld", [](TForm_Importprocess &p) { p.stepHeld(); }},
    };
    for (const auto &c : cases) {
        const auto progress = ShowImportProgress(nullptr, Rows);
        QCoreApplication::processEvents(); // the window's first paint, before the run
        PaintCounter counter(progress->ProgressBar1);
        QElapsedTimer running;
        running.start();
        for (int row = 0; row < Rows; ++row)
            c.step(*progress);
        const qint64 elapsed = running.elapsed();
        // The first step, one paint per interval gone, and the end (which the bar paints of
        // itself as its value reaches it, and again).
        EXPECT_LE(counter.paints, 3 + elapsed / TForm_Importprocess::RepaintEveryMs) << c.how;
        EXPECT_GE(counter.paints, 1) << c.how;
        EXPECT_EQ(progress->ProgressBar1->value(), Rows) << c.how;
        EXPECT_EQ(counter.lastShown, Rows) << c.how;
    }
}

// A bar that is not shown takes each step at once; an empty range stays empty; a value the
// caller sets starts the count anew, the steps not yet shown forgotten.
TEST(ProgressStepsTest, TheBarCountsFromWhatTheCallerSet)
{
    TForm_Importprocess hidden;
    hidden.ProgressBar1->setRange(0, 10);
    hidden.step();
    hidden.stepHeld();
    EXPECT_EQ(hidden.ProgressBar1->value(), 2);
    hidden.ProgressBar1->setRange(0, 0);
    hidden.step();
    EXPECT_EQ(hidden.ProgressBar1->value(), 0);

    const auto shown = ShowImportProgress(nullptr, 100);
    for (int i = 0; i < 10; ++i)
        shown->stepHeld();
    shown->ProgressBar1->setValue(0); // the caller counts again
    for (int i = 0; i < 99; ++i)
        shown->stepHeld();
    EXPECT_LT(shown->ProgressBar1->value(), 100);
    shown->stepHeld();
    EXPECT_EQ(shown->ProgressBar1->value(), 100);
}

// A loop that stops on a cancel (a timer of the program, say) still sees it between its rows.
TEST(ProgressStepsTest, ACancelComesInBetweenTheRows)
{
    const auto progress = ShowImportProgress(nullptr, 100000000);
    bool cancelled = false;
    QTimer::singleShot(2 * TForm_Importprocess::RepaintEveryMs, [&cancelled] { cancelled = true; });
    QElapsedTimer running;
    running.start();
    int rows = 0;
    while (!cancelled && rows < 100000000) {
        progress->step();
        ++rows;
    }
    EXPECT_TRUE(cancelled);
    EXPECT_LT(rows, 100000000);
    EXPECT_GE(running.elapsed(), 2 * TForm_Importprocess::RepaintEveryMs);
    EXPECT_LT(running.elapsed(), 5000);
}
