#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// Tells a test the moment a connection of this process starts waiting for a lock that another
// connection (or the other program) holds, so the test can let the holder go on exactly then
// instead of guessing how long the waiting side needs to get there.
//
// SQLite's busy time-out sleeps between its tries through the file system layer of the
// connection; while a watch lives, connections opened after it get a layer over the default
// one that counts those sleeps and calls the watch's hook at each. Connections opened before it
// are not watched.
//
//     LockWaitWatch watch([&] { holder.say("commit"); });  // runs in the waiting thread
class LockWaitWatch
{
public:
    // Whether a watched connection really sleeps between its tries. Skipped sleeps still count
    // towards the busy time-out, so a lock that is never let go fails at once, as it would
    // after the whole time-out.
    enum class Sleeps { Real, Skipped };

    // `onWait` runs in the waiting connection's thread each time it is about to sleep.
    explicit LockWaitWatch(std::function<void()> onWait = {}, Sleeps sleeps = Sleeps::Real);
    ~LockWaitWatch();
    LockWaitWatch(const LockWaitWatch &) = delete;
    LockWaitWatch &operator=(const LockWaitWatch &) = delete;

    // How often a watched connection has slept waiting for a lock so far.
    int waits() const;
};

// The busy time-out in force on the connection `connName`, in milliseconds.
int BusyTimeoutOf(const QString &connName);
// Sets it for the rest of the connection's life: a test that waits the whole time-out shortens
// it for speed, having checked the program's own first.
void SetBusyTimeout(const QString &connName, int milliseconds);

// How long an action waited with the other program holding the write lock, and the busy
// time-out that was in force.
struct HeldLockWait
{
    QString problem; // why the other program could not take the lock; empty when it did
    qint64 waited = 0;
    int timeout = 0;

    // Told once the time-out had passed, after one wait, not several.
    bool afterOneTimeOut() const { return waited >= timeout * 9 / 10 && waited <= timeout + 1000; }
};

// Runs `action` while the other program, a process of its own, holds the write lock of
// `dbFile`. The busy time-out of `connName` is shortened to a second for speed; the program's
// own must be 10 s (checked into `problem`).
HeldLockWait WaitUnderHeldWriteLock(const QString &connName, const QString &dbFile,
                                    const std::function<void()> &action);
