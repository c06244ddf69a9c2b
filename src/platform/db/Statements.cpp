/*
 * Runs SQL on raw SQLite handles while giving results the field types, null values and error texts
 * of Qt's own SQLite driver. connection() finds the handle and its kept statements: in the
 * thread's own connections when it has some, else in a registry filled from the connections Qt has
 * open. A Run borrows a kept statement or prepares one, then bind(), step() and the readers are
 * called in that order, and its destructor hands the statement back reset. Bound texts and bytes
 * may be used in place, so the values must outlive the Run. Failures are thrown as SqlError, and a
 * Run must be gone before its connection is forgotten or closed.
 */
#include "platform/db/Statements.h"

#include "platform/db/FileLayer.h"
#include "platform/db/WriteFailures.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlField>
#include <QUuid>

#include <sqlite3.h>

namespace Db::detail {

namespace statements_detail {

// Statements kept per connection; the least recently used goes first beyond this.
constexpr size_t CacheLimit = 300;

// By connection name; a map whose entries stay where they are while others come and go.
std::unordered_map<QString, Connection, QStringHasher> &registry()
{
    // No lock guards this map. A thread with connections of its own is served before connection()
    // gets here.
    static std::unordered_map<QString, Connection, QStringHasher> connections;
    return connections;
}

// Gives null for a name Qt does not know, a closed connection or a driver other than SQLite; the
// callers turn that into a "not open" error. Qt keeps ownership of the handle.
sqlite3 *qtHandle(const QString &connName)
{
    if (!QSqlDatabase::contains(connName))
        return nullptr;
    // With false, Qt does not open a closed connection as a side effect of the lookup, so the test
    // below sees its real state.
    const QSqlDatabase db = QSqlDatabase::database(connName, false);
    if (!db.isOpen())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // Another driver's handle has another type, and the cast below would read it as a wrong
    // pointer; the type name is the check.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// SQLite replaces its message at later calls on the handle, so this has to run before the failed
// statement is finalized, as prepare() does.
QString errorText(sqlite3 *handle, const char *driverText, bool withDatabaseText)
{
    // As QSqlError::text() puts the driver's report: the database's message, then ours.
    const QString ours = QCoreApplication::translate("QSQLiteResult", driverText);
    if (!withDatabaseText)
        return ours;
    const QString database = QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(handle)));
    return database.isEmpty() ? ours : database + u' ' + ours;
}

// The error a failed call of `handle` raises: the write lock held elsewhere past the busy
// time-out is told as such (nothing was written), every other failure with the database's text.
SqlError failure(sqlite3 *handle, const QString &sql, const char *driverText,
                 bool withDatabaseText)
{
    // Without the database's text the failure was found by this code, as with a wrong number of
    // values; the handle may then still hold the code of some earlier call, so it is not asked.
    const int extended = withDatabaseText ? sqlite3_extended_errcode(handle) : 0;
    // The low byte of an extended code is the primary one: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff is 5, SQLITE_BUSY, so the variants of "busy" are told alike.
    SqlError error =
        (extended & 0xff) == SQLITE_BUSY
            ? SqlError::otherProgramWriting(sql)
            : SqlError(sql, errorText(handle, driverText, withDatabaseText), extended & 0xff);
    if (extended != 0) {
        const WriteFailure where = writeFailureOf(handle);
        error.setFileFailure(where.path, where.sqliteCode, where.systemError);
    }
    return error;
}

// A value the driver binds as NULL: no value, or a null text, bytes, date or time.
bool isNullValue(const QVariant &value)
{
    // In Qt 6 QVariant::isNull() does not look into the value held: a variant holding a null
    // QString passes this test and is caught by its type below. An empty text that is not null
    // stays a text.
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(value.constData())->isNull();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime *>(value.constData())->isValid();
    case QMetaType::QDate:
        return static_cast<const QDate *>(value.constData())->isNull();
    case QMetaType::QTime:
        return !static_cast<const QTime *>(value.constData())->isValid();
    case QMetaType::QUuid:
        return static_cast<const QUuid *>(value.constData())->isNull();
    default:
        return false;
    }
}

// The size is given in bytes, two for each UTF-16 unit: "abc" is passed as 6. `copy` must be true
// for a temporary text, since otherwise SQLite keeps the bare pointer until the binding is
// cleared.
int bindText(sqlite3_stmt *stmt, int index, const QString &text, bool copy)
{
    // constData(), not utf16(): utf16() rewrites a string of static text in place to end it
    // with a zero, and the same values may be read by a background count at that moment. The
    // length goes with the text, so no ending zero is needed.
    return sqlite3_bind_text16(stmt, index, text.constData(), int(text.size() * sizeof(QChar)),
                               copy ? SQLITE_TRANSIENT : SQLITE_STATIC);
}

// Binds as the Qt driver binds. Texts and bytes are not copied: the statement is reset and its
// bindings cleared before the values go.
int bindValue(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    if (isNullValue(value))
        return sqlite3_bind_null(stmt, index);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const auto *bytes = static_cast<const QByteArray *>(value.constData());
        return sqlite3_bind_blob(stmt, index, bytes->constData(), int(bytes->size()),
                                 SQLITE_STATIC);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, index, value.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    // An unsigned value may not fit in 32 signed bits: 3000000000 would turn negative if bound as
    // an int, so it goes the 64-bit way.
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::QDateTime:
        // The formatted text is a temporary that ends with this statement, hence the copy. The
        // same holds for the time below, where half past eight becomes "08:30:00.000".
        return bindText(stmt, index, value.toDateTime().toString(Qt::ISODateWithMs), true);
    case QMetaType::QTime:
        return bindText(stmt, index, value.toTime().toString(u"hh:mm:ss.zzz"), true);
    case QMetaType::QString:
        // The text lives in the caller's variant, not in a temporary, so SQLite can read it in
        // place.
        return bindText(stmt, index, *static_cast<const QString *>(value.constData()), false);
    // What has no case of its own goes as its text; a QDate, for instance, is bound in ISO form.
    default:
        return bindText(stmt, index, value.toString(), true);
    }
}

// The field type the driver gives a column: from its declared type, else from the first
// row's value.
QMetaType::Type fieldType(const QString &declared, int valueType)
{
    // A declared type wins over the value in the row. Apart from "numeric", which is matched as a
    // prefix so that NUMERIC(10,2) is a double, the whole name must match: VARCHAR(20) and BIGINT
    // both end as QString.
    if (!declared.isEmpty()) {
        const QString name = declared.toLower();
        if (name == QLatin1String("integer") || name == QLatin1String("int"))
            return QMetaType::Int;
        if (name == QLatin1String("double") || name == QLatin1String("float") ||
            name == QLatin1String("real") || name.startsWith(QLatin1String("numeric")))
            return QMetaType::Double;
        if (name == QLatin1String("blob"))
            return QMetaType::QByteArray;
        if (name == QLatin1String("boolean") || name == QLatin1String("bool"))
            return QMetaType::Bool;
        return QMetaType::QString;
    }
    // Expressions such as count(*) have no declared type, so the value decides. A NULL, or the -1
    // passed when there is no row, gives UnknownType.
    switch (valueType) {
    case SQLITE_INTEGER:
        return QMetaType::Int;
    case SQLITE_FLOAT:
        return QMetaType::Double;
    case SQLITE_BLOB:
        return QMetaType::QByteArray;
    case SQLITE_TEXT:
        return QMetaType::QString;
    default:
        return QMetaType::UnknownType;
    }
}

QString text16(const void *text)
{
    return text ? QString(reinterpret_cast<const QChar *>(text)) : QString();
}

// The columns' names, tables and declared types as one string, by which shape() tells whether a
// statement prepared again still has the same columns.
QByteArray columnsSignature(sqlite3_stmt *stmt)
{
    QByteArray signature;
    const int columns = sqlite3_column_count(stmt);
    for (int i = 0; i < columns; ++i) {
        for (const char *part : {sqlite3_column_name(stmt, i), sqlite3_column_table_name(stmt, i),
                                 sqlite3_column_decltype(stmt, i)}) {
            if (part)
                signature += part;
            // The zero is added for a missing part too, which keeps neighbours apart: the columns
            // "ab", "c" and "a", "bc" give different signatures.
            signature += '\0';
        }
    }
    return signature;
}

std::shared_ptr<const Shape> makeShape(sqlite3_stmt *stmt, bool hasRow)
{
    auto shape = std::make_shared<Shape>();
    shape->signature = columnsSignature(stmt);
    const int columns = sqlite3_column_count(stmt);
    for (int i = 0; i < columns; ++i) {
        QString name = text16(sqlite3_column_name16(stmt, i));
        name.remove(u'"');
        QString table = text16(sqlite3_column_table_name16(stmt, i));
        table.remove(u'"');
        // -1 is none of SQLite's type codes, so a description made without a row does not pass for
        // one made from a row.
        const int valueType = hasRow ? sqlite3_column_type(stmt, i) : -1;
        const QString declared = text16(sqlite3_column_decltype16(stmt, i));
        // The field type of such a column depends on the row it was read from. Column and value
        // type are noted so that fits() can test them on a later run.
        if (declared.isEmpty()) {
            shape->looseColumns.append(i);
            shape->looseTypes.append(valueType);
        }
        QSqlField field(name, QMetaType(fieldType(declared, valueType)), table);
        field.setSqlType(valueType);
        shape->record.append(field);
        shape->names.append(name);
        shape->tables.append(table);
    }
    // Backwards, so that of equal names the first column is the one kept.
    for (int i = columns - 1; i >= 0; --i)
        shape->firstByName.insert(shape->names.at(i).toCaseFolded(), i);
    return shape;
}

// Whether `shape` types the current row's columns as makeShape would.
bool fits(const Shape &shape, sqlite3_stmt *stmt, bool hasRow)
{
    // Only columns without a declared type can change between runs. If max(x) gave NULL last time
    // and gives an integer now, the types differ and the description must be made again.
    for (int i = 0; i < shape.looseColumns.size(); ++i) {
        const int valueType = hasRow ? sqlite3_column_type(stmt, shape.looseColumns.at(i)) : -1;
        if (valueType != shape.looseTypes.at(i))
            return false;
    }
    return true;
}

// Busy statements are finalized as well, and the entries a live Run points to are freed, so no Run
// of this connection may exist at this point.
void finalizeAll(Connection &connection)
{
    for (auto &[sql, cached] : connection.statements)
        sqlite3_finalize(cached->stmt);
    connection.statements.clear();
}

// A result other than zero makes SQLite break off the running statement with SQLITE_INTERRUPT,
// which reaches the caller as the SqlError thrown by step().
int stopWhenAsked(void *stop)
{
    return static_cast<const std::atomic<bool> *>(stop)->load() ? 1 : 0;
}

// Meant for statements whose rows are of no interest: it steps once, and the Run, having no cache,
// finalizes the statement on return.
void runPlain(sqlite3 *handle, const QString &sql)
{
    Run run(handle, sql);
    run.step();
}

QString notOpenText(const QString &connName)
{
    return QStringLiteral("数据库连接未打开：%1").arg(connName);
}

void evictOldest(Connection &connection)
{
    // A busy statement is still being read by a Run and cannot be dropped. When they are all busy
    // nothing goes, and the cache grows past its limit for the time being.
    auto oldest = connection.statements.end();
    for (auto it = connection.statements.begin(); it != connection.statements.end(); ++it) {
        if (!it->second->busy && (oldest == connection.statements.end() ||
                                  it->second->lastUse < oldest->second->lastUse))
            oldest = it;
    }
    if (oldest == connection.statements.end())
        return;
    sqlite3_finalize(oldest->second->stmt);
    connection.statements.erase(oldest);
}

} // namespace statements_detail

int Shape::indexOf(const QString &name) const
{
    // As QSqlRecord::indexOf: the whole name first, then "table.column".
    const auto found = firstByName.constFind(name.toCaseFolded());
    const int dot = int(name.indexOf(u'.'));
    // The map holds bare column names, folded so that case does not matter. A name with a dot,
    // such as "t.id", is left to QSqlRecord, which knows the tables.
    if (found != firstByName.cend() && dot < 0)
        return found.value();
    return record.indexOf(name);
}

// Null until a thread sets it through the returned reference; from then on connection() looks
// nowhere else for that thread. The object is not owned here and must outlast its use.
OwnConnections *&threadOwnConnections()
{
    static thread_local OwnConnections *own = nullptr;
    return own;
}

// A sixteenth of the file, held between 64 and 512 MiB; the minus sign makes SQLite read the
// figure as kibibytes. A 4 GiB file gives 262144 (256 MiB), while a 100 MiB file would give 6400
// and is raised to 65536.
QString PageCachePragma(qint64 fileBytes)
{
    constexpr qint64 Least = 64 * 1024; // kibibytes
    constexpr qint64 Most = 512 * 1024;
    const qint64 kibibytes = qBound(Least, fileBytes / 16 / 1024, Most);
    return QStringLiteral("PRAGMA cache_size=-%1").arg(kibibytes);
}

// SQLite asks about every 1000 of its internal instructions whether to stop. A null `stop` removes
// the handler; otherwise the flag must live as long as the handle may run statements.
void watchStop(sqlite3 *handle, const std::atomic<bool> *stop)
{
    sqlite3_progress_handler(handle, stop ? 1000 : 0,
                             stop ? statements_detail::stopWhenAsked : nullptr,
                             const_cast<std::atomic<bool> *>(stop));
}

// The caller owns the returned handle and closes it. SQLITE_OPEN_CREATE is not among the flags, so
// a missing file is an error rather than a new empty database.
sqlite3 *openWorkerHandle(const QString &filePath, const std::atomic<bool> *stop, bool writes)
{
    useFileLayer();
    sqlite3 *handle = nullptr;
    // One thread at a time uses a worker's connection, as Qt's own connections are used: without
    // SQLite's lock of the connection around every call (a lock and an unlock per value read).
    if (sqlite3_open_v2(QFile::encodeName(filePath).constData(), &handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // The message belongs to the handle and is copied before the close. The handle is null
        // only when SQLite had no memory for it.
        const QString message =
            handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("out of memory");
        sqlite3_close_v2(handle);
        throw SqlError(QString(), message + QStringLiteral(" [") + filePath + u']');
    }
    sqlite3_busy_timeout(handle, 10000);
    watchStop(handle, stop);
    try {
        if (!writes)
            statements_detail::runPlain(handle, QStringLiteral("PRAGMA query_only = 1"));
        statements_detail::runPlain(handle, PageCachePragma(QFileInfo(filePath).size()));
    } catch (const SqlError &) {
        // Nobody else holds the handle yet, so it would leak if the error simply passed through.
        sqlite3_close_v2(handle);
        throw;
    }
    return handle;
}

OwnConnections::~OwnConnections()
{
    for (auto &[name, opened] : open) {
        // Statements go before their handle: sqlite3_close_v2 keeps a connection alive, file
        // included, for as long as a statement of it is left.
        statements_detail::finalizeAll(opened);
        sqlite3_close_v2(opened.handle);
    }
}

Connection &OwnConnections::connection(const QString &connName)
{
    const auto found = open.find(connName);
    if (found != open.end())
        return found->second;
    // The program's connections and their Qt handles belong to the main thread: a name this
    // thread was not given is not open here.
    const auto file = files.constFind(connName);
    if (file == files.cend())
        throw SqlError(QString(), statements_detail::notOpenText(connName));
    // Opened before the entry is added: if this throws, no entry with an empty handle stays
    // behind, and the next call tries again.
    sqlite3 *handle = openWorkerHandle(file.value(), stop, writes);
    Connection &added = open[connName];
    added.handle = handle;
    added.alwaysReadOnly = !writes;
    return added;
}

Connection &connection(const QString &connName)
{
    if (OwnConnections *own = threadOwnConnections())
        return own->connection(connName);
    auto &connections = statements_detail::registry();
    const auto found = connections.find(connName);
    if (found != connections.end())
        return found->second;
    // A connection opened by Qt directly is taken in as it is.
    sqlite3 *handle = statements_detail::qtHandle(connName);
    if (!handle)
        throw SqlError(QString(), statements_detail::notOpenText(connName));
    Connection &added = connections[connName];
    added.handle = handle;
    return added;
}

void adopt(const QString &connName)
{
    // The kept statements belong to the handle the name had before, so they go first. If the name
    // then turns out not to be open, the old entry is already gone.
    forget(connName);
    sqlite3 *handle = statements_detail::qtHandle(connName);
    if (!handle)
        throw SqlError(QString(), statements_detail::notOpenText(connName));
    statements_detail::registry()[connName].handle = handle;
}

void forget(const QString &connName)
{
    auto &connections = statements_detail::registry();
    const auto found = connections.find(connName);
    if (found == connections.end())
        return;
    // Only the statements are finalized; the handle is Qt's to close. This must happen before Qt
    // closes it, and references got from connection() for this name end here.
    statements_detail::finalizeAll(found->second);
    connections.erase(found);
}

Run::Run(Connection &connection, const QString &sql)
    : m_handle(connection.handle)
    , m_sql(sql)
{
    const auto found = connection.statements.find(sql);
    // A kept statement serves one Run at a time. If the same SQL is run again while the first Run
    // is still reading, the second prepares a private statement, which is not cached and is
    // finalized by its destructor.
    if (found != connection.statements.end() && !found->second->busy) {
        m_cached = found->second.get();
        m_stmt = m_cached->stmt;
    } else {
        // Throws on bad SQL before the cache is touched, so a failed text is not kept and pushes
        // nothing out.
        prepare();
        if (found == connection.statements.end()) {
            if (connection.statements.size() >= statements_detail::CacheLimit)
                statements_detail::evictOldest(connection);
            auto cached = std::make_unique<CachedStatement>();
            cached->stmt = m_stmt;
            m_cached = cached.get();
            connection.statements.emplace(sql, std::move(cached));
        }
    }
    if (m_cached) {
        m_cached->busy = true;
        // A counter that rises with each use gives evictOldest() its order without a clock.
        m_cached->lastUse = ++connection.uses;
    }
}

Run::Run(sqlite3 *handle, const QString &sql)
    : m_handle(handle)
    , m_sql(sql)
{
    prepare();
}

Run::~Run()
{
    // The reset ends a read left half way, which could otherwise hold its lock on the database.
    // Its result may be ignored: it repeats an error step() has already thrown.
    sqlite3_reset(m_stmt);
    // A kept statement outlives the caller's values, and the bindings may point straight into
    // them.
    sqlite3_clear_bindings(m_stmt);
    if (m_cached)
        m_cached->busy = false;
    else
        sqlite3_finalize(m_stmt);
}

void Run::prepare()
{
    const QByteArray text = m_sql.toUtf8();
    const char *tail = nullptr;
    if (sqlite3_prepare_v3(m_handle, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                           &m_stmt, &tail) != SQLITE_OK) {
        // The error is built first, while the handle still has the message. Cleaning up is done
        // here because a constructor that throws does not get its destructor run.
        const SqlError error =
            statements_detail::failure(m_handle, m_sql, "Unable to execute statement", true);
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw error;
    }
    // `tail` points behind the first statement. "SELECT 1; " leaves only blanks and is accepted;
    // "SELECT 1; SELECT 2" is refused before any of it runs.
    const bool moreStatements = tail && !QByteArray(tail).trimmed().isEmpty();
    // Empty text, or text holding only a comment, is no error to SQLite but yields no statement.
    if (!m_stmt || moreStatements) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw SqlError(m_sql, QCoreApplication::translate(
                                  "QSQLiteResult",
                                  moreStatements ? "Unable to execute multiple statements at a time"
                                                 : "Unable to execute statement"));
    }
}

// Does not return: step() ends with this call and has no value to give after it.
void Run::fail(const char *driverText, bool withDatabaseText) const
{
    throw statements_detail::failure(m_handle, m_sql, driverText, withDatabaseText);
}

void Run::bind(const QVariantList &values)
{
    if (values.size() != sqlite3_bind_parameter_count(m_stmt))
        fail("Parameter count mismatch", false);
    // SQLite counts parameters from 1, the list from 0.
    for (int i = 0; i < values.size(); ++i) {
        if (statements_detail::bindValue(m_stmt, i + 1, values.at(i)) != SQLITE_OK)
            fail("Unable to bind parameters");
    }
}

void Run::bind(const Named &values)
{
    const int count = sqlite3_bind_parameter_count(m_stmt);
    // One element more than there are parameters, so that SQLite's indexes fit as they are;
    // element 0 stays unused.
    QList<bool> bound(count + 1, false);
    for (const auto &[name, value] : values.values) {
        // Names are taken with or without the colon. A placeholder used twice in the SQL has one
        // index, so one value serves both places.
        const QByteArray placeholder = (name.startsWith(u':') ? name : u':' + name).toUtf8();
        const int index = sqlite3_bind_parameter_index(m_stmt, placeholder.constData());
        if (index == 0)
            fail("Parameter count mismatch", false);
        if (statements_detail::bindValue(m_stmt, index, value) != SQLITE_OK)
            fail("Unable to bind parameters");
        bound[index] = true;
    }
    // SQLite would read a parameter left without a value as NULL and give wrong rows without a
    // word, so it is refused.
    for (int i = 1; i <= count; ++i) {
        if (!bound.at(i))
            fail("Parameter count mismatch", false);
    }
}

bool Run::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_stepped = true;
        // Tells shape() that there are values to take types from, which matters for columns
        // without a declared type.
        m_rowSeen = true;
        return true;
    }
    if (rc == SQLITE_DONE) {
        m_stepped = true;
        return false;
    }
    fail("Unable to fetch row");
}

std::shared_ptr<const Shape> Run::shape()
{
    // The first answer holds for the whole run: called after the first step, as selectRows() does,
    // it types the fields by the first row, and later rows do not change them.
    if (m_shape)
        return m_shape;
    if (!m_cached) {
        m_shape = statements_detail::makeShape(m_stmt, m_rowSeen);
        return m_shape;
    }
    // SQLite prepares a statement again by itself after a schema change, and its columns
    // may have changed with it.
    const int reprepares = sqlite3_stmt_status(m_stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    // A statement re-prepared with the same columns (a new LIKE pattern does that) keeps its
    // description.
    if (m_cached->shape && m_cached->reprepares != reprepares &&
        m_cached->shape->signature == statements_detail::columnsSignature(m_stmt))
        m_cached->reprepares = reprepares;
    if (!m_cached->shape || m_cached->reprepares != reprepares ||
        !statements_detail::fits(*m_cached->shape, m_stmt, m_rowSeen)) {
        // A new description is made instead of changing the old one, which results read earlier
        // may still share.
        m_cached->shape = statements_detail::makeShape(m_stmt, m_rowSeen);
        m_cached->reprepares = reprepares;
    }
    m_shape = m_cached->shape;
    return m_shape;
}

QSqlRecord Run::record()
{
    QSqlRecord record = (m_shape ? m_shape : shape())->record;
    const int columns = sqlite3_column_count(m_stmt);
    for (int i = 0; i < columns; ++i)
        record.setValue(i, columnValue(m_stmt, i));
    return record;
}

QVariant Run::value(int column) const
{
    return columnValue(m_stmt, column);
}

QVariantList Run::values() const
{
    QVariantList row;
    const int columns = sqlite3_column_count(m_stmt);
    row.reserve(columns);
    for (int i = 0; i < columns; ++i)
        row.append(columnValue(m_stmt, i));
    return row;
}

QVariant columnValue(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_NULL:
        // A NULL is a null variant of type QString rather than an invalid one, the same as
        // RowSet::value() gives.
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        // SQLite's buffer is good only until the next step or reset, so the bytes are copied; the
        // text below is copied for the same reason.
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
                          sqlite3_column_bytes(stmt, column));
    default: {
        // The text is fetched first, since this call turns it into UTF-16 where needed, and the
        // byte count is asked for afterwards: "abc" is 6 bytes, hence 3 characters.
        const auto *text = static_cast<const QChar *>(sqlite3_column_text16(stmt, column));
        return QString(text, sqlite3_column_bytes16(stmt, column) / qsizetype(sizeof(QChar)));
    }
    }
}

} // namespace Db::detail
