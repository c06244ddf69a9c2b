#include "ui/StoppableRead.h"

#include "platform/db/ThreadConnections.h"
#include "ui/ProgramEnd.h"
#include "ui/WorkerWait.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <functional>

namespace stoppableread_detail {

// The modal window of a read that takes long. Closing it only asks the read to stop: it stays
// until the read has ended, so nothing else of the program can be touched meanwhile.
class ProgressWindow : public QDialog
{
public:
    ProgressWindow(QWidget *parent, std::atomic<bool> &stop, const QElapsedTimer &running)
        : QDialog(parent)
        , m_stop(stop)
        , m_running(running)
    {
        setObjectName(QStringLiteral("StoppableReadProgress"));
        setWindowTitle(parent ? parent->windowTitle() : QString());
        setWindowModality(Qt::ApplicationModal);
        m_caption = new QLabel(QStringLiteral("正在统计，请稍候……"), this);
        m_seconds = new QLabel(this);
        auto *bar = new QProgressBar(this);
        bar->setRange(0, 0); // busy: how long the read takes is not known
        bar->setTextVisible(false);
        m_stopButton = new QPushButton(QStringLiteral("停止"), this);
        m_stopButton->setObjectName(QStringLiteral("StopButton"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(m_caption);
        layout->addWidget(m_seconds);
        layout->addWidget(bar);
        layout->addWidget(m_stopButton, 0, Qt::AlignHCenter);
        setMinimumWidth(280);
        connect(m_stopButton, &QPushButton::clicked, this, [this] { askStop(); });
        auto *tick = new QTimer(this);
        connect(tick, &QTimer::timeout, this, [this] { showSeconds(); });
        tick->start(250);
        showSeconds();
    }

    void reject() override { askStop(); }

    void askStop()
    {
        m_stop = true;
        m_stopButton->setEnabled(false);
        m_caption->setText(QStringLiteral("正在停止……"));
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        askStop();
    }

private:
    void showSeconds()
    {
        m_seconds->setText(QStringLiteral("已用时 %1 秒").arg(m_running.elapsed() / 1000));
    }

    std::atomic<bool> &m_stop;
    const QElapsedTimer &m_running;
    QLabel *m_caption = nullptr;
    QLabel *m_seconds = nullptr;
    QPushButton *m_stopButton = nullptr;
};

// Watches what happens around a run. The window and every widget it stands in (its frame, the
// work area, the main window): a deletion asked for during the run is held, and asked again
// when the watch goes, after the run; a deletion made at once is seen as it happens. Either
// way the window is gone for the run. The application: told to quit, it first asks every window
// to close, and stops at a modal window that refuses, as the progress window does; so the
// read is stopped and its window put away as the quit comes.
class RunWatch : public QObject
{
public:
    RunWatch(QWidget *window, std::function<void()> gone, std::function<void()> quitAsked)
        : m_gone(std::move(gone))
        , m_quitAsked(std::move(quitAsked))
    {
        for (QWidget *widget = window; widget; widget = widget->parentWidget())
            m_chain.append(widget);
        if (window)
            connect(window, &QObject::destroyed, this, [this] { noteGone(); });
        // Sees the events of every object, those of the chain and the application's own.
        QCoreApplication::instance()->installEventFilter(this);
    }

    ~RunWatch() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        // Taken up once the caller is back in its event loop.
        for (const QPointer<QObject> &held : std::as_const(m_held)) {
            if (held)
                held->deleteLater();
        }
    }

    bool isGone() const { return m_isGone; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
            m_quitAsked();
            return false;
        }
        if (event->type() != QEvent::DeferredDelete || !inChain(watched))
            return false;
        m_held.append(watched);
        noteGone();
        return true;
    }

private:
    bool inChain(const QObject *object) const
    {
        return std::any_of(
            m_chain.cbegin(), m_chain.cend(),
            [object](const QPointer<QWidget> &widget) { return widget.data() == object; });
    }

    void noteGone()
    {
        if (m_isGone)
            return;
        m_isGone = true;
        m_gone();
    }

    std::function<void()> m_gone;
    std::function<void()> m_quitAsked;
    QList<QPointer<QWidget>> m_chain;
    QList<QPointer<QObject>> m_held;
    bool m_isGone = false;
};

} // namespace stoppableread_detail

ReadEnd RunStoppableRead(QWidget *window, const std::function<void()> &read, int showAfterMs)
{
    using namespace stoppableread_detail;
    const ProgramEnd &programEnd = ProgramEnd::instance();
    if (programEnd.isEnding())
        return ReadEnd::WindowGone;
    // Taken here: the program's connections and their names belong to this thread.
    const QList<Db::ConnectionFile> files = Db::openConnectionFiles();
    QElapsedTimer running;
    running.start();
    WorkerWait work([&](WorkerWait &self) {
        Db::ThreadOwnConnections own(files, &self.stop(), Db::KeepReaders::Yes);
        read();
    });
    std::atomic<bool> &stop = work.stop();

    QPointer<ProgressWindow> progress; // goes with the window when that is deleted at once
    // The program is quitting or ending: the read stops and its window is put away.
    const auto stopForTheEnd = [&] {
        stop = true;
        if (progress)
            progress->hide();
    };
    const RunWatch watch(
        window,
        [&] {
            stop = true;
            if (progress)
                progress->askStop();
            work.wake();
        },
        stopForTheEnd);
    // The end may begin inside an event loop nested in this one (the exit question): this loop
    // ends once that one has returned.
    QObject::connect(&programEnd, &ProgramEnd::begun, &work.loop(), [&] {
        stopForTheEnd();
        work.wake();
    });
    bool dueToShow = false;
    QTimer::singleShot(showAfterMs, &work.loop(), [&] {
        dueToShow = true;
        work.wake();
    });
    // A short read: the window paints, but takes no clicks or keys until the read is done.
    QEventLoop::ProcessEventsFlags events = QEventLoop::ExcludeUserInputEvents;
    bool shown = false;
    bool ending = false;
    while (!work.finished()) {
        // Once the program is ending even a read that has just ended gives nothing.
        if (!work.wait(events) || programEnd.isEnding()) {
            ending = true;
            break;
        }
        if (dueToShow && !shown && !work.finished() && !watch.isGone()) {
            shown = true;
            progress = new ProgressWindow(window, stop, running);
            progress->show();
            events = QEventLoop::AllEvents;
        }
    }
    delete progress.data();
    if (ending)
        stop = true; // interrupted at once, so the wait below is short
    work.join();
    if (ending || watch.isGone())
        return ReadEnd::WindowGone;
    if (stop)
        return ReadEnd::Stopped;
    if (work.failure())
        std::rethrow_exception(work.failure());
    return ReadEnd::Done;
}
