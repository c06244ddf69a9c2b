#pragma once

#include <QList>
#include <QString>

#include <atomic>
#include <memory>

namespace Db {

namespace detail {
struct OwnConnections;
}

// A connection's name and the file it is open on.
struct ConnectionFile
{
    QString name;
    QString filePath;
};
// Every connection open on this thread, with its file: taken on the main thread for a worker
// that reads under the same names (ThreadOwnConnections).
QList<ConnectionFile> openConnectionFiles();

// Whether a worker's connections outlive it (ThreadOwnConnections).
enum class KeepReaders {
    No,
    // Each connection is kept when the worker ends, for the next worker that reads the same
    // file under the same name: its page cache and prepared statements stay warm, where a new
    // connection reads every page from the file again. Kept connections hold no transaction
    // between workers (each statement or read group of the next worker sees what is committed
    // then) and are closed by closeKeptReaders, which closeConnection and closeAllConnections
    // call.
    Yes,
};

// Whether a worker's connections may write.
enum class WorkerWrites {
    No,
    // For work the program waits on while the worker does it (the indexes an older file lacks,
    // made at start-up): the connections write as the program's own do, each group in a
    // Transaction. They are never kept for a later worker.
    Yes,
};

// Lets a worker thread read under the program's connection names on connections of its own,
// each opened on first use on the file given for its name and closed when this goes (or, with
// KeepReaders::Yes, kept for the next worker). While it lives, every call of this thread with a
// connection name (select, scalar, filePathOf, hasConnection, inTransaction, ReadTransaction,
// ...) uses these connections only: a name not given is not open here, whatever the main
// thread has open. The connections refuse every write (unless WorkerWrites::Yes) and see the
// committed data of the files, as the other program would. While `*stop` is true (when given),
// every statement ends at once with a SqlError. Made and destroyed in the worker thread; the main
// thread's connections must not be opened or closed from it.
class ThreadOwnConnections
{
public:
    explicit ThreadOwnConnections(const QList<ConnectionFile> &files,
                                  const std::atomic<bool> *stop = nullptr,
                                  KeepReaders keep = KeepReaders::No,
                                  WorkerWrites writes = WorkerWrites::No);
    ~ThreadOwnConnections();
    ThreadOwnConnections(const ThreadOwnConnections &) = delete;
    ThreadOwnConnections &operator=(const ThreadOwnConnections &) = delete;

private:
    std::unique_ptr<detail::OwnConnections> m_own;
    KeepReaders m_keep;
    quint64 m_closings = 0; // closeKeptReaders calls made before this began
};

// Closes the reader connections kept for the name `connName`, or every kept one when it is
// empty; a kept connection a worker is using is closed when that worker ends. On the main
// thread.
void closeKeptReaders(const QString &connName = QString());
// How many reader connections are kept and not in use (all names).
int keptReaderCount();

} // namespace Db
