/*
 * Wraps prepared SQLite statements so that they can be bound, stepped and used again, and copies
 * whole results into typed cells. The usual path is bind, step until false, then bind again:
 * step() resets the statement at the end of its rows or on an error, while a caller that stops
 * early must call reset() itself. keepCells() drives that loop and fills a Cells object that
 * outlives the statement's current row. handleOf() supplies the connection from Qt, which keeps
 * ownership of it.
 */
#include "BareSqlite.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

namespace Bare {

Error::Error(sqlite3 *db, std::string_view what)
    : std::runtime_error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no database"))
{}

Statement::Statement(sqlite3 *db, std::string_view sql)
    : m_db(db)
{
    // The persistent flag tells SQLite that the statement will be kept for long. On failure SQLite
    // sets m_stmt to null, so throwing here leaves nothing to finalize.
    if (sqlite3_prepare_v3(db, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt,
                           nullptr) != SQLITE_OK)
        throw Error(db, sql);
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::bind(int index, std::nullptr_t)
{
    sqlite3_bind_null(m_stmt, index);
}

void Statement::bind(int index, std::int64_t value)
{
    sqlite3_bind_int64(m_stmt, index, value);
}

void Statement::bind(int index, double value)
{
    sqlite3_bind_double(m_stmt, index, value);
}

void Statement::bind(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's buffer may go
    // away before the statement is stepped.
    sqlite3_bind_text(m_stmt, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
}

void Statement::bind(int index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // The copy is needed here because `utf8` dies when this method returns.
    sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    // The reset comes before the throw so that a failed statement can be bound again. It reports
    // the same error as the failed step, so the message Error reads from the connection still
    // fits.
    sqlite3_reset(m_stmt);
    if (rc != SQLITE_DONE)
        throw Error(m_db, sqlite3_sql(m_stmt));
    return false;
}

void Statement::run()
{
    while (step()) {
    }
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
}

void Statement::bindTexts(const QVariantList &values)
{
    int index = 0;
    for (const QVariant &value : values)
        bind(++index, value.toString());
}

void Statement::bindTexts(const QStringList &values)
{
    int index = 0;
    for (const QString &value : values)
        bind(++index, value);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

std::int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

std::string_view Statement::text(int column) const
{
    // The text must be fetched before its length, since the fetch may convert the value and change
    // its byte count. NULL gives an empty view. The view is valid until the statement is stepped,
    // reset or finalized.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return data ? std::string_view(data, size_t(sqlite3_column_bytes(m_stmt, column)))
                : std::string_view();
}

QString Statement::qtext(int column) const
{
    const std::string_view t = text(column);
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

std::string Cells::text(size_t i) const
{
    const Cell &cell = m_cells.at(i);
    switch (cell.type) {
    case SQLITE_INTEGER:
        return std::to_string(cell.integer);
    case SQLITE_FLOAT:
        return std::to_string(cell.real);
    case SQLITE_NULL:
        return std::string();
    default:
        return m_bytes.substr(cell.offset, cell.size);
    }
}

int keepCells(Statement &statement, Cells &cells)
{
    cells.m_cells.clear();
    cells.m_bytes.clear();
    sqlite3_stmt *handle = statement.handle();
    int rows = 0;
    while (statement.step()) {
        ++rows;
        for (int c = 0; c < statement.columnCount(); ++c) {
            Cells::Cell &cell = cells.m_cells.emplace_back();
            cell.type = sqlite3_column_type(handle, c);
            switch (cell.type) {
            case SQLITE_INTEGER:
                cell.integer = sqlite3_column_int64(handle, c);
                break;
            case SQLITE_FLOAT:
                cell.real = sqlite3_column_double(handle, c);
                break;
            case SQLITE_NULL:
                break;
            default: {
                const auto *bytes = static_cast<const char *>(
                    cell.type == SQLITE_BLOB ? sqlite3_column_blob(handle, c)
                                             : static_cast<const void *>(
                                                   sqlite3_column_text(handle, c)));
                // An offset is stored instead of a pointer because appending later cells may move
                // the buffer.
                cell.offset = cells.m_bytes.size();
                cell.size = size_t(sqlite3_column_bytes(handle, c));
                // SQLite gives a null pointer for an empty blob, and append() must not be handed
                // one.
                cells.m_bytes.append(bytes ? bytes : "", cell.size);
                break;
            }
            }
        }
    }
    return rows;
}

void exec(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = std::string(sql) + ": " + (message ? message : "");
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

sqlite3 *handleOf(const QString &connName)
{
    // The `false` keeps Qt from opening a closed connection as a side effect of the look-up.
    const QVariant handle = QSqlDatabase::database(connName, false).driver()->handle();
    // The type name is checked before the cast below, as the handle of another driver would be a
    // different pointer type.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw std::runtime_error("no SQLite handle under connection " + connName.toStdString());
    sqlite3 *db = *static_cast<sqlite3 *const *>(handle.data());
    if (!db)
        throw std::runtime_error("connection " + connName.toStdString() + " is closed");
    return db;
}

} // namespace Bare
