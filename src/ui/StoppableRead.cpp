#include "ui/StoppableRead.h"

#include "platform/db/ThreadConnections.h"

#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <exception>
#include <thread>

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

protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        askStop();
    }

private:
    void askStop()
    {
        m_stop = true;
        m_stopButton->setEnabled(false);
        m_caption->setText(QStringLiteral("正在停止……"));
    }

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

} // namespace stoppableread_detail

bool RunStoppableRead(QWidget *window, const std::function<void()> &read, int showAfterMs)
{
    // Taken here: the program's connections and their names belong to this thread.
    const QList<Db::ConnectionFile> files = Db::openConnectionFiles();
    QElapsedTimer running;
    running.start();
    std::atomic<bool> stop = false;
    std::exception_ptr failure;
    bool finished = false;
    QEventLoop loop;
    std::thread worker([&] {
        try {
            Db::ThreadOwnConnections own(files, &stop, Db::KeepReaders::Yes);
            read();
        } catch (...) {
            failure = std::current_exception();
        }
        // Runs in the loop below; dropped with the loop if the caller has already left.
        QMetaObject::invokeMethod(
            &loop,
            [&] {
                finished = true;
                loop.quit();
            },
            Qt::QueuedConnection);
    });
    struct Join
    {
        std::thread &worker;
        std::atomic<bool> &stop;
        ~Join()
        {
            // Only when this thread failed before the read ended: stop it and wait.
            if (worker.joinable()) {
                stop = true;
                worker.join();
            }
        }
    } join{worker, stop};

    // A short read: the window paints, but takes no clicks or keys until the read is done.
    QTimer::singleShot(showAfterMs, &loop, [&loop] { loop.quit(); });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        stoppableread_detail::ProgressWindow progress(window, stop, running);
        progress.show();
        while (!finished)
            loop.exec();
    }
    worker.join();
    if (stop)
        return false;
    if (failure)
        std::rethrow_exception(failure);
    return true;
}
