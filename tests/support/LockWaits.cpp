#include "support/LockWaits.h"

#include "platform/db/Database.h"
#include "platform/db/FileLayer.h"
#include "support/OtherProgram.h"

#include <QElapsedTimer>

#include <atomic>
#include <mutex>
#include <stdexcept>

#include <sqlite3.h>

namespace lockwaits_detail {

struct Watching
{
    std::mutex mutex;
    std::function<void()> onWait;
    std::atomic<int> waits = 0;
    bool skipSleeps = false;
    sqlite3_vfs *original = nullptr;
    // The default layer with its sleep replaced. It stays alive after the watch: a connection
    // opened under it keeps using it until it closes.
    sqlite3_vfs layer = {};
    bool active = false;
};

Watching &watching()
{
    static Watching state;
    return state;
}

int sleepCounted(sqlite3_vfs *vfs, int microseconds)
{
    Watching &state = watching();
    std::function<void()> hook;
    bool skip = false;
    {
        std::lock_guard lock(state.mutex);
        ++state.waits;
        hook = state.onWait;
        skip = state.skipSleeps;
    }
    if (hook)
        hook();
    // SQLite counts the time-out by the sleeps it asked for, not by the clock.
    return skip ? microseconds : state.original->xSleep(vfs, microseconds);
}

const char *const LayerName = "zorbin-lock-wait-watch";

} // namespace lockwaits_detail

LockWaitWatch::LockWaitWatch(std::function<void()> onWait, Sleeps sleeps)
{
    using namespace lockwaits_detail;
    Watching &state = watching();
    std::lock_guard lock(state.mutex);
    if (state.active)
        throw std::logic_error("one lock wait watch at a time");
    if (!state.original) {
        // Over the program's own layer, which a watch made first would otherwise leave out.
        Db::useFileLayer();
        state.original = sqlite3_vfs_find(nullptr);
        state.layer = *state.original;
        state.layer.zName = LayerName;
        state.layer.xSleep = sleepCounted;
    }
    state.onWait = std::move(onWait);
    state.skipSleeps = sleeps == Sleeps::Skipped;
    state.waits = 0;
    state.active = true;
    sqlite3_vfs_register(&state.layer, 1);
}

LockWaitWatch::~LockWaitWatch()
{
    using namespace lockwaits_detail;
    Watching &state = watching();
    std::lock_guard lock(state.mutex);
    // The original becomes the default again; connections still open on the layer go on
    // through it, without a hook.
    sqlite3_vfs_register(state.original, 1);
    sqlite3_vfs_unregister(&state.layer);
    state.onWait = nullptr;
    state.skipSleeps = false;
    state.active = false;
}

int LockWaitWatch::waits() const
{
    return lockwaits_detail::watching().waits;
}

int BusyTimeoutOf(const QString &connName)
{
    return Db::scalar(connName, QStringLiteral("PRAGMA busy_timeout")).toInt();
}

void SetBusyTimeout(const QString &connName, int milliseconds)
{
    // A pragma takes no bound value; the number is the program's own.
    Db::scalar(connName, QStringLiteral("PRAGMA busy_timeout = ") + QString::number(milliseconds));
}

HeldLockWait WaitUnderHeldWriteLock(const QString &connName, const QString &dbFile,
                                    const std::function<void()> &action)
{
    HeldLockWait wait;
    if (const int own = BusyTimeoutOf(connName); own != 10000) {
        wait.problem = QStringLiteral("the program's busy time-out is %1 ms").arg(own);
        return wait;
    }
    SetBusyTimeout(connName, 1000);
    wait.timeout = BusyTimeoutOf(connName);
    OtherProgramHoldingWriteLock otherProgram(dbFile);
    if (!otherProgram.holding()) {
        wait.problem = otherProgram.problem();
        return wait;
    }
    QElapsedTimer clock;
    clock.start();
    action();
    wait.waited = clock.elapsed();
    return wait;
}
