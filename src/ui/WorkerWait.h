#pragma once

#include <QEventLoop>

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

// Work on a thread of its own while this thread waits in an event loop, turn by turn: the
// windows paint meanwhile, and the waiting side looks at what happened after each turn. A turn
// ends with wake() (from this thread) or wakeFromWorker() (from the work), and when the work has
// ended. A turn that ends without any of them was ended by the application beginning to quit:
// from then on every event loop of this thread returns at once, so wait() says so rather than
// spin.
//
//     WorkerWait work([&](WorkerWait &self) { ...; self.wakeFromWorker(); ... });
//     while (!work.finished()) {
//         if (!work.wait(QEventLoop::ExcludeUserInputEvents)) { work.stop() = true; break; }
//         ...
//     }
//     work.join();
class WorkerWait
{
public:
    // Starts `work` on its thread at once. What it throws is kept (failure()).
    explicit WorkerWait(std::function<void(WorkerWait &)> work);
    // Stops a work still running (stop()) and waits for its thread.
    ~WorkerWait();
    WorkerWait(const WorkerWait &) = delete;
    WorkerWait &operator=(const WorkerWait &) = delete;

    // Asks the work to stop (a connection of Db::ThreadOwnConnections interrupts its statement).
    std::atomic<bool> &stop() { return m_stop; }
    // The loop the turns run in: a context for timers and connections that end a turn.
    QEventLoop &loop() { return m_loop; }

    // Ends the turn running now; from this thread.
    void wake();
    // Ends the turn the waiting thread is in, or its next one; from the work. Dropped once the
    // waiting side has gone.
    void wakeFromWorker();
    // One turn of the event loop with `flags`: true when it was ended by a wake-up or the work's
    // end, false when the application is quitting.
    bool wait(QEventLoop::ProcessEventsFlags flags);
    // The work has ended, as seen by this thread (after a turn).
    bool finished() const { return m_finished; }
    // Waits for the work's thread to end.
    void join();
    // What the work threw, if it threw.
    std::exception_ptr failure() const { return m_failure; }

private:
    QEventLoop m_loop;
    std::atomic<bool> m_stop = false;
    std::exception_ptr m_failure;
    bool m_finished = false;
    bool m_woken = false;
    std::thread m_worker;
};
