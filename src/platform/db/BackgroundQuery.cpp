/*
 * Runs one SQL query on a thread and a database handle of its own and keeps the first row or the
 * error text. The constructor starts the thread; it stores the outcome under the mutex, wakes the
 * waiters and then queues the callback to the context's thread. The destructor raises the cancel
 * flag and joins, which keeps the shared state alive for as long as the thread uses it.
 */
#include "platform/db/BackgroundQuery.h"

#include "platform/db/Database.h"
#include "platform/db/Statements.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <sqlite3.h>

namespace Db {

struct BackgroundScalar::State
{
    // Atomic because it is set and read without the mutex; the worker's database handle is given
    // its address too.
    std::atomic<bool> cancelled = false;
    std::mutex mutex;
    std::condition_variable finishedChanged;
    bool finished = false;
    // Empty both before the end and after a failure, so `finished` has to be read with it. A query
    // that ran but found no row leaves an empty list here.
    std::optional<QVariantList> row;
    QString error;
    std::thread thread;
};

namespace backgroundquery_detail {

std::optional<QVariantList> runQuery(BackgroundScalar::State &state, const QString &filePath,
                                 const QString &sql, const QVariantList &values, QString *error)
{
    try {
        sqlite3 *handle = detail::openWorkerHandle(filePath, &state.cancelled);
        // Made before `run`, so it is destroyed after it: the handle closes last, also when bind
        // or step throws.
        struct Close
        {
            sqlite3 *handle;
            ~Close() { sqlite3_close_v2(handle); }
        } close{handle};
        detail::Run run(handle, sql);
        run.bind(values);
        return run.step() ? run.values() : QVariantList();
    } catch (const SqlError &e) {
        *error = e.driverMessage();
        return std::nullopt;
    }
}

} // namespace backgroundquery_detail

BackgroundScalar::BackgroundScalar(const QString &filePath, const QString &sql,
                                   const QVariantList &values, QObject *context,
                                   std::function<void()> done)
    : m_state(std::make_shared<State>())
{
    // The thread holds a plain pointer to the state, not a share in it, so the join in the
    // destructor must stay.
    m_state->thread = std::thread(
        [state = m_state.get(), filePath, sql, values, receiver = context, done = std::move(done)] {
            QString error;
            std::optional<QVariantList> row =
                backgroundquery_detail::runQuery(*state, filePath, sql, values, &error);
            {
                // Row, error and flag change under one lock, so whoever sees `finished` also sees
                // the outcome that belongs to it.
                std::lock_guard lock(state->mutex);
                state->row = std::move(row);
                state->error = error;
                state->finished = true;
            }
            state->finishedChanged.notify_all();
            // The owner waits for this thread before it goes, so the receiver is still there.
            if (!state->cancelled && receiver)
                QMetaObject::invokeMethod(receiver, done, Qt::QueuedConnection);
        });
}

BackgroundScalar::~BackgroundScalar()
{
    m_state->cancelled = true;
    if (m_state->thread.joinable())
        m_state->thread.join();
}

bool BackgroundScalar::isFinished() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->finished;
}

std::optional<QVariant> BackgroundScalar::wait()
{
    const std::optional<QVariantList> row = waitRow();
    if (!row)
        return std::nullopt;
    // value(0) of an empty list is an invalid QVariant, which keeps "no row" apart from the
    // nullopt of a failure.
    return row->value(0);
}

std::optional<QVariantList> BackgroundScalar::waitRow()
{
    std::unique_lock lock(m_state->mutex);
    // The flag is tested before sleeping, so a call after the end returns at once, and the row is
    // copied out, so it can be asked for again.
    m_state->finishedChanged.wait(lock, [this] { return m_state->finished; });
    return m_state->row;
}

QString BackgroundScalar::error() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->error;
}

} // namespace Db
