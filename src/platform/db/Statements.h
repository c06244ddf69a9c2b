#pragma once

#include "platform/db/Database.h"

#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

// Inside the data layer: the SQLite handle under each open connection, its prepared
// statements kept per SQL text, and the binding and reading of values as the Qt driver does
// them, so that a statement run here gives exactly the rows Qt would give.
namespace Db::detail {

// The columns of a statement's result as the Qt driver names and types them.
struct Shape
{
    QStringList names;               // double quotes removed, as the driver does
    QStringList tables;              // the table each column comes from, where it comes from one
    QHash<QString, int> firstByName; // case-folded name -> first column of that name
    QSqlRecord record;               // the fields, without values
    // Columns without a declared type take their field type from the first row's value.
    QList<int> looseColumns;
    QList<int> looseTypes;
    // Names, tables and declared types of the columns as SQLite gives them, to tell whether a
    // re-prepared statement (after a schema change, or a new LIKE binding) still has these.
    QByteArray signature;

    // The column a name finds in a QSqlRecord of these columns, or -1.
    int indexOf(const QString &name) const;
};

struct CachedStatement
{
    sqlite3_stmt *stmt = nullptr;
    bool busy = false;
    quint64 lastUse = 0;
    int reprepares = 0; // SQLite re-prepares a statement by itself after a schema change
    std::shared_ptr<const Shape> shape;
};

struct TransactionState
{
    int depth = 0;
    bool failed = false;
    bool readOnly = false; // the outermost guard is a ReadTransaction
};

struct QStringHasher
{
    size_t operator()(const QString &text) const { return qHash(text); }
};

struct Connection
{
    sqlite3 *handle = nullptr;
    std::unordered_map<QString, std::unique_ptr<CachedStatement>, QStringHasher> statements;
    quint64 uses = 0;
    TransactionState transaction;
    // A worker's own connection refuses every write for all its life (openWorkerHandle).
    bool alwaysReadOnly = false;
};

// The page cache of a data connection on a file of `fileBytes`: a sixteenth of the file, at
// least 64 MB and at most 512 MB. Statistics and long lists walk indexes of tens of megabytes,
// looking up a row of another index for each of theirs, and the customer statistics read the
// whole customer table: with SQLite's default cache of 2 MB every walk read those pages from the
// file again, and with a fixed size a shop past it read them from the file on every run (the
// customer table of a shop twice the default no longer fit 64 MB). The cache grows only as far
// as pages are read.
QString PageCachePragma(qint64 fileBytes);

// Opens a connection of a worker thread's own on `filePath`: read-only unless `writes`, with the
// busy time-out and page cache of the program's connections. While `*stop` is true (when given)
// every statement of it ends at once with SQLITE_INTERRUPT. Throws SqlError when the file cannot
// be opened; never creates a missing file. The caller closes the handle (sqlite3_close_v2).
sqlite3 *openWorkerHandle(const QString &filePath, const std::atomic<bool> *stop,
                          bool writes = false);

// Makes every statement of `handle` end at once with SQLITE_INTERRUPT while `*stop` is true;
// a null `stop` takes that watch away.
void watchStop(sqlite3 *handle, const std::atomic<bool> *stop);

// The connections a worker thread opens for itself under the program's connection names
// (ThreadOwnConnections), each on first use.
struct OwnConnections
{
    QHash<QString, QString> files; // connection name -> file path
    const std::atomic<bool> *stop = nullptr;
    bool writes = false; // the connections may write (WorkerWrites::Yes)
    std::unordered_map<QString, Connection, QStringHasher> open;

    OwnConnections() = default;
    OwnConnections(const OwnConnections &) = delete;
    OwnConnections &operator=(const OwnConnections &) = delete;
    ~OwnConnections();
    Connection &connection(const QString &connName);
};
// This thread's own connections, or null where the thread uses the program's registry.
OwnConnections *&threadOwnConnections();

// The open connection `connName`; throws SqlError when it is not open. On a thread with
// connections of its own, only those.
Connection &connection(const QString &connName);
// Registers the connection Qt has just opened under `connName`.
void adopt(const QString &connName);
// Finalizes the connection's statements and forgets it; before Qt closes the handle.
void forget(const QString &connName);

// One run of a statement: taken from the connection's cache (prepared on first use), bound,
// stepped, and reset when it goes, so no cursor or lock outlives the call. A statement that is
// still running (a call within a call) is not shared: a second one is prepared for the time.
class Run
{
public:
    Run(Connection &connection, const QString &sql);
    // A statement of a connection outside the registry (a worker's own), never cached.
    Run(sqlite3 *handle, const QString &sql);
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    void bind(const QVariantList &values);
    void bind(const Named &values);
    // Next row: true while there is one. Throws SqlError on failure.
    bool step();

    sqlite3_stmt *statement() const { return m_stmt; }
    sqlite3 *handle() const { return m_handle; }
    const QString &sql() const { return m_sql; }
    // The result's columns; valid after the first step.
    std::shared_ptr<const Shape> shape();
    // The current row as the Qt driver gives it.
    QSqlRecord record();
    QVariant value(int column) const;
    // Every column of the current row, in order.
    QVariantList values() const;

private:
    void prepare();
    [[noreturn]] void fail(const char *driverText, bool withDatabaseText = true) const;

    sqlite3 *m_handle = nullptr;
    QString m_sql;
    sqlite3_stmt *m_stmt = nullptr;
    CachedStatement *m_cached = nullptr; // null: m_stmt is ours alone
    std::shared_ptr<const Shape> m_shape;
    bool m_stepped = false;
    bool m_rowSeen = false;
};

// The value of column `column` of the current row of `stmt`, as the Qt driver reads it.
QVariant columnValue(sqlite3_stmt *stmt, int column);

} // namespace Db::detail
