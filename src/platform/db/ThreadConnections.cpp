#include "platform/db/ThreadConnections.h"

#include "platform/db/Database.h"
#include "platform/db/Statements.h"

#include <QSqlDatabase>

#include <mutex>
#include <unordered_map>

#include <sqlite3.h>

namespace Db {

namespace threadconnections_detail {

// A worker's connection kept for the next worker, with the file it is open on.
struct KeptReader
{
    QString filePath;
    detail::Connection connection;
};

struct KeptReaders
{
    std::mutex mutex;
    // Not in use, by connection name: at most one each.
    std::unordered_map<QString, KeptReader, detail::QStringHasher> idle;
    // Bumped by every closeKeptReaders: a connection lent out before it is closed when it
    // comes back, not kept.
    quint64 closings = 0;
};

KeptReaders &keptReaders()
{
    static KeptReaders kept;
    return kept;
}

// A connection is kept only as a reader ends one: nothing open on it.
bool idleNow(const detail::Connection &connection)
{
    return connection.transaction.depth == 0 && sqlite3_get_autocommit(connection.handle) != 0;
}

} // namespace threadconnections_detail

QList<ConnectionFile> openConnectionFiles()
{
    QList<ConnectionFile> files;
    if (const detail::OwnConnections *own = detail::threadOwnConnections()) {
        for (auto it = own->files.cbegin(); it != own->files.cend(); ++it)
            files.append({it.key(), it.value()});
        return files;
    }
    const QStringList names = QSqlDatabase::connectionNames();
    for (const QString &name : names) {
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            files.append({name, db.databaseName()});
    }
    return files;
}

ThreadOwnConnections::ThreadOwnConnections(const QList<ConnectionFile> &files,
                                           const std::atomic<bool> *stop, KeepReaders keep,
                                           WorkerWrites writes)
    : m_own(std::make_unique<detail::OwnConnections>())
    , m_keep(writes == WorkerWrites::Yes ? KeepReaders::No : keep)
{
    using namespace threadconnections_detail;
    if (detail::threadOwnConnections())
        throw SqlError(QString(), QStringLiteral("this thread already has connections of its own"));
    for (const ConnectionFile &file : files)
        m_own->files.insert(file.name, file.filePath);
    m_own->stop = stop;
    m_own->writes = writes == WorkerWrites::Yes;
    if (m_keep == KeepReaders::Yes) {
        // A reader kept on a file the name no longer names is closed, after the lock.
        detail::OwnConnections stale;
        KeptReaders &kept = keptReaders();
        std::lock_guard lock(kept.mutex);
        m_closings = kept.closings;
        for (const ConnectionFile &file : files) {
            const auto found = kept.idle.find(file.name);
            if (found == kept.idle.end())
                continue;
            const bool sameFile = found->second.filePath == file.filePath;
            detail::Connection &taken =
                (sameFile ? m_own->open : stale.open)
                    .emplace(file.name, std::move(found->second.connection))
                    .first->second;
            kept.idle.erase(found);
            // This worker's stop, where the last worker's was.
            if (sameFile)
                detail::watchStop(taken.handle, stop);
        }
    }
    detail::threadOwnConnections() = m_own.get();
}

ThreadOwnConnections::~ThreadOwnConnections()
{
    using namespace threadconnections_detail;
    detail::threadOwnConnections() = nullptr;
    if (m_keep != KeepReaders::Yes)
        return;
    KeptReaders &kept = keptReaders();
    std::lock_guard lock(kept.mutex);
    if (kept.closings != m_closings)
        return; // closed meanwhile: ~OwnConnections closes them
    for (auto it = m_own->open.begin(); it != m_own->open.end();) {
        detail::Connection &connection = it->second;
        if (kept.idle.count(it->first) > 0 || !idleNow(connection)) {
            ++it;
            continue;
        }
        // The stop flag belongs to this worker and goes with it.
        detail::watchStop(connection.handle, nullptr);
        kept.idle.emplace(it->first,
                          KeptReader{m_own->files.value(it->first), std::move(connection)});
        it = m_own->open.erase(it);
    }
}

void closeKeptReaders(const QString &connName)
{
    using namespace threadconnections_detail;
    // Closed outside the lock, by the destructor that closes a worker's connections.
    detail::OwnConnections closing;
    {
        KeptReaders &kept = keptReaders();
        std::lock_guard lock(kept.mutex);
        ++kept.closings;
        for (auto it = kept.idle.begin(); it != kept.idle.end();) {
            if (!connName.isEmpty() && it->first != connName) {
                ++it;
                continue;
            }
            closing.open.emplace(it->first, std::move(it->second.connection));
            it = kept.idle.erase(it);
        }
    }
}

int keptReaderCount()
{
    using namespace threadconnections_detail;
    KeptReaders &kept = keptReaders();
    std::lock_guard lock(kept.mutex);
    return int(kept.idle.size());
}

} // namespace Db
