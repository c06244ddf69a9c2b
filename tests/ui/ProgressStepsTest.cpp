#include "ui/Importprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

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

// The two ways of stepping: letting paint and timer events in, or none.
const struct
{
    const char *how;
    void (TForm_Importprocess::*step)();
} Steppings[] = {
    {"step", &TForm_Importprocess::step},
    {"stepHeld", &TForm_Importprocess::stepHeld},
};

} // namespace progresssteps_test

TEST(ProgressStepsTest, ALongRunIsPaintedByTimeAndShowsItsEnd)
{
    using progresssteps_test::PaintCounter;
    constexpr int Rows = 5000;
    for (const auto &c : progresssteps_test::Steppings) {
        const auto progress = ShowImportProgress(nullptr, Rows);
        QCoreApplication::processEvents(); // the window's first paint, before the run
        PaintCounter counter(progress->ProgressBar1);
        QElapsedTimer running;
        running.start();
        for (int row = 0; row < Rows; ++row)
            (progress.get()->*c.step)();
        const qint64 elapsed = running.elapsed();
        // The first step, one paint per interval gone, and the end (which the bar paints of
        // itself as its value reaches it).
        EXPECT_LE(counter.paints, 3 + elapsed / TForm_Importprocess::RepaintEveryMs) << c.how;
        EXPECT_GE(counter.paints, 1) << c.how;
        EXPECT_EQ(progress->ProgressBar1->value(), Rows) << c.how;
        EXPECT_EQ(counter.lastShown, Rows) << c.how;
    }
}

// Each due step paints the bar once: the bar paints itself as its new value shows, and is not
// painted a second time after it. Each step here moves the bar by more than a chunk of it, so
// every due step shows.
TEST(ProgressStepsTest, EachDueStepPaintsTheBarOnce)
{
    using progresssteps_test::PaintCounter;
    constexpr int Rows = 20;
    constexpr int Pause = TForm_Importprocess::RepaintEveryMs / 5;
    for (const auto &c : progresssteps_test::Steppings) {
        SCOPED_TRACE(c.how);
        const auto progress = ShowImportProgress(nullptr, Rows);
        QCoreApplication::processEvents();
        PaintCounter counter(progress->ProgressBar1);
        int mostInOneStep = 0;
        QElapsedTimer running;
        running.start();
        for (int row = 0; row < Rows; ++row) {
            QThread::msleep(Pause);
            const int before = counter.paints;
            (progress.get()->*c.step)();
            mostInOneStep = std::max(mostInOneStep, counter.paints - before);
        }
        const qint64 intervals = running.elapsed() / TForm_Importprocess::RepaintEveryMs;
        EXPECT_EQ(mostInOneStep, 1);
        // One paint an interval, besides the first step and the end.
        EXPECT_GE(counter.paints, intervals);
        EXPECT_LE(counter.paints, intervals + 2);
        EXPECT_EQ(counter.lastShown, Rows);
    }
}

// A due step whose value does not show in the bar paints nothing, unless the bar has not been
// painted since it was shown: in a loop that lets no event in, that step paints it.
TEST(ProgressStepsTest, AStepThatDoesNotShowPaintsOnlyABarNotYetPainted)
{
    using progresssteps_test::PaintCounter;
    const auto progress = ShowImportProgress(nullptr, 10000000);
    QCoreApplication::processEvents(); // the window's first paint
    PaintCounter counter(progress->ProgressBar1);
    const auto dueStep = [&progress] {
        QThread::msleep(TForm_Importprocess::RepaintEveryMs);
        progress->stepHeld();
    };
    dueStep();
    EXPECT_EQ(counter.paints, 0);
    progress->ProgressBar1->hide();
    progress->ProgressBar1->show();
    dueStep();
    EXPECT_EQ(counter.paints, 1);
    dueStep();
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(progress->ProgressBar1->value(), 3);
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

// The text over the bar is shown whole: its line is as tall as the Chinese in it, drawn in a
// taller font than the window's own, and the bar stands below it. Cut to the window's font, the
// line lost its lower part, the underscores of a table's name among it.
TEST(ProgressStepsTest, TheTextOverTheBarIsShownWhole)
{
    const auto progress = ShowImportProgress(nullptr, 19);
    progress->setText(QStringLiteral("正在建立数据表 zt_Trade_days（2/19）"));
    const QLabel *text = progress->StaticText1;
    EXPECT_GE(text->height(), text->sizeHint().height());
    EXPECT_GE(text->width(), text->sizeHint().width());
    EXPECT_GT(progress->ProgressBar1->geometry().top(), text->geometry().bottom());
}
