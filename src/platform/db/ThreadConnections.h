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

// Lets a worker thread read under the program's connection names on connections of its own,
// each opened on first use on the file given for its name and closed when this goes. While it
// lives, every call of this thread with a connection name (select, scalar, filePathOf,
// hasConnection, inTransaction, ReadTransaction, ...) uses these connections only: a name not
// given is not open here, whatever the main thread has open. The connections refuse every
// write and see the committed data of the files, as the other program would. While `*stop` is
// true (when given), every statement ends at once with a SqlError. Made and destroyed in the
// worker thread; the main thread's connections must not be opened or closed from it.
class ThreadOwnConnections
{
public:
    explicit ThreadOwnConnections(const QList<ConnectionFile> &files,
                                  const std::atomic<bool> *stop = nullptr);
    ~ThreadOwnConnections();
    ThreadOwnConnections(const ThreadOwnConnections &) = delete;
    ThreadOwnConnections &operator=(const ThreadOwnConnections &) = delete;

private:
    std::unique_ptr<detail::OwnConnections> m_own;
};

} // namespace Db
