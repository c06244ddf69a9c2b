#include "ui/WorkerWait.h"

WorkerWait::WorkerWait(std::function<void(WorkerWait &)> work)
{
    m_worker = std::thread([this, work = std::move(work)] {
        try {
            work(*this);
        } catch (...) {
            m_failure = std::current_exception();
        }
        // Runs in the loop; dropped with the loop if the waiting side has already left.
        QMetaObject::invokeMethod(
            &m_loop,
            [this] {
                m_finished = true;
                wake();
            },
            Qt::QueuedConnection);
    });
}

WorkerWait::~WorkerWait()
{
    // Only when the waiting side left before the work ended: stop it and wait.
    if (m_worker.joinable()) {
        m_stop = true;
        m_worker.join();
    }
}

void WorkerWait::wake()
{
    m_woken = true;
    m_loop.quit();
}

void WorkerWait::wakeFromWorker()
{
    QMetaObject::invokeMethod(&m_loop, [this] { wake(); }, Qt::QueuedConnection);
}

bool WorkerWait::wait(QEventLoop::ProcessEventsFlags flags)
{
    m_woken = false;
    m_loop.exec(flags);
    return m_woken;
}

void WorkerWait::join()
{
    if (m_worker.joinable())
        m_worker.join();
}
