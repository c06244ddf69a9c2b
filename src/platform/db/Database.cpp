#include "platform/db/Database.h"

#include "platform/db/CurrencySum.h"
#include "platform/db/FileLayer.h"
#include "platform/db/LiveFiles.h"
#include "platform/db/Statements.h"
#include "platform/db/ThreadConnections.h"
#include "platform/text/TextUtil.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>

#include <cmath>

#include <malloc.h>

#include <sqlite3.h>

namespace Db {

namespace database_detail {

using detail::Run;

detail::TransactionState &transactionState(const QString &connName)
{
    return detail::connection(connName).transaction;
}

// For the guards' destructors, which must not throw: none when the connection has gone (or
// was opened anew) meanwhile.
detail::TransactionState *openTransactionState(const QString &connName)
{
    try {
        detail::TransactionState &state = transactionState(connName);
        return state.depth > 0 ? &state : nullptr;
    } catch (const SqlError &) {
        return nullptr;
    }
}

QVariant firstValue(Run &run)
{
    return run.step() ? run.value(0) : QVariant();
}

QVariantList firstRow(Run &run)
{
    return run.step() ? run.values() : QVariantList();
}

Rows readAll(Run &run)
{
    Rows rows;
    while (run.step())
        rows.append(run.record());
    return rows;
}

int changes(Run &run)
{
    run.step(); // a statement that returns rows runs as far as its first, as the driver does
    return sqlite3_changes(run.handle());
}

// Runs the statement with its values bound and hands it to `read` for the result.
template <typename Values, typename Read>
auto runBound(const QString &connName, const QString &sql, const Values &values, Read read)
{
    Run run(detail::connection(connName), sql);
    run.bind(values);
    return read(run);
}

void execPlain(const QString &connName, const QString &sql)
{
    Run run(detail::connection(connName), sql);
    run.bind(QVariantList());
    run.step();
}

struct StepBudget
{
    int left = 0;
};

int spendSteps(void *budget)
{
    return --static_cast<StepBudget *>(budget)->left < 0 ? 1 : 0;
}

// The program's connections are opened and closed on the main thread only.
void refuseOnWorker(const QString &connName)
{
    if (detail::threadOwnConnections())
        throw SqlError(QString(),
                       QStringLiteral("a worker thread cannot open or close the connection %1")
                           .arg(connName));
}

// From 2^39 on the doubles lie more than a ten-thousandth apart: each is the double nearest its
// own amount to the ten-thousandth, while scaling it by 10^4 and back can move it a step
// (17122821952979.125 to 17122821952979.127).
constexpr double BeyondTenThousandths = 549755813888.0;

// currency_units(x): see lendCurrencyUnits. As the SQL form reads a value: a text or a blob
// lies beyond every number, so beyond the largest amount too.
void currencyUnits(sqlite3_context *context, int, sqlite3_value **values)
{
    const auto units = reinterpret_cast<qint64 (*)(double)>(sqlite3_user_data(context));
    sqlite3_value *value = values[0];
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        // Within the range every whole number is a double exactly.
        const double number = sqlite3_value_double(value);
        if (std::fabs(number) <= LargestCurrencyAmount) {
            sqlite3_result_int64(context, units(number));
            return;
        }
        break;
    }
    default:
        break;
    }
    sqlite3_result_double(context, HUGE_VAL);
}

} // namespace database_detail

SqlError::SqlError(const QString &statement, const QString &driverMessage, int resultCode)
    : SqlError(statement, driverMessage, resultCode, false)
{}

SqlError::SqlError(const QString &statement, const QString &driverMessage, int resultCode,
                   bool otherProgramWriting)
    : std::runtime_error((otherProgramWriting
                              ? driverMessage
                              : driverMessage + QStringLiteral(" [") + statement + u']')
                             .toStdString())
    , m_statement(statement)
    , m_driverMessage(driverMessage)
    , m_resultCode(resultCode)
    , m_otherProgramWriting(otherProgramWriting)
{}

SqlError SqlError::otherProgramWriting(const QString &statement)
{
    return SqlError(statement, OtherProgramWritingMessage, SQLITE_BUSY, true);
}

void SqlError::setFileFailure(const QString &filePath, int extendedCode, int systemError)
{
    m_filePath = filePath;
    m_extendedCode = extendedCode;
    m_systemError = systemError;
}

void KeepFreedMemoryForReads()
{
    // Blocks up to 256 MB come from the heap and return to it; up to 512 MB freed at its top
    // stays with the process.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
}

void openConnection(const QString &connName, const QString &filePath)
{
    database_detail::refuseOnWorker(connName);
    if (QSqlDatabase::contains(connName)) {
        QSqlDatabase existing = QSqlDatabase::database(connName, false);
        if (existing.isOpen() && existing.databaseName() == filePath)
            return;
        existing = QSqlDatabase();
        closeConnection(connName);
    }
    if (!QFileInfo::exists(filePath))
        throw SqlError(QString(), QStringLiteral("数据文件不存在：%1").arg(filePath));

    useFileLayer();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connName);
    db.setDatabaseName(filePath);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open()) {
        const QString message = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connName);
        SqlError error(QString(), message, SQLITE_CANTOPEN);
        error.setFileFailure(filePath, SQLITE_CANTOPEN, 0);
        throw error;
    }
    db = QSqlDatabase();
    detail::adopt(connName);
    detail::holdLiveFile(detail::connection(connName).handle, filePath);
    try {
        // A file that can only be read is read as it is: turning a rollback-journal file into
        // WAL would have to write it.
        if (!isReadOnly(connName))
            database_detail::execPlain(connName, QStringLiteral("PRAGMA journal_mode=WAL"));
        database_detail::execPlain(connName, QStringLiteral("PRAGMA foreign_keys=OFF"));
        database_detail::execPlain(connName, detail::PageCachePragma(QFileInfo(filePath).size()));
    } catch (const SqlError &) {
        // Half set up, it would pass for open at the next opening (a file that cannot have its
        // log beside it yet).
        closeConnection(connName);
        throw;
    }
}

bool hasConnection(const QString &connName)
{
    if (const detail::OwnConnections *own = detail::threadOwnConnections())
        return own->files.contains(connName);
    return QSqlDatabase::contains(connName) && QSqlDatabase::database(connName, false).isOpen();
}

void closeConnection(const QString &connName)
{
    database_detail::refuseOnWorker(connName);
    // Readers kept on the file close first, so that this connection is the file's last and
    // leaves no log behind; none may read a file that is closed to be replaced.
    closeKeptReaders(connName);
    if (hasConnection(connName))
        detail::releaseLiveFile(detail::connection(connName).handle);
    // The kept statements go first: a handle with statements left cannot close.
    detail::forget(connName);
    if (!QSqlDatabase::contains(connName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connName);
}

void closeAllConnections()
{
    closeKeptReaders();
    const QStringList names = QSqlDatabase::connectionNames();
    for (const QString &name : names)
        closeConnection(name);
}

void closeAllConnectionsAtExit()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    closeAllConnections();
}

QString filePathOf(const QString &connName)
{
    detail::connection(connName); // throws when it is not open
    if (const detail::OwnConnections *own = detail::threadOwnConnections())
        return own->files.value(connName);
    return QSqlDatabase::database(connName, false).databaseName();
}

bool inTransaction(const QString &connName)
{
    return sqlite3_get_autocommit(detail::connection(connName).handle) == 0;
}

bool isReadOnly(const QString &connName)
{
    return sqlite3_db_readonly(detail::connection(connName).handle, "main") == 1;
}

int exec(const QString &connName, const QString &sql, const QVariantList &values)
{
    return database_detail::runBound(connName, sql, values, database_detail::changes);
}

int exec(const QString &connName, const QString &sql, const Named &values)
{
    return database_detail::runBound(connName, sql, values, database_detail::changes);
}

Rows select(const QString &connName, const QString &sql, const QVariantList &values)
{
    return database_detail::runBound(connName, sql, values, database_detail::readAll);
}

Rows select(const QString &connName, const QString &sql, const Named &values)
{
    return database_detail::runBound(connName, sql, values, database_detail::readAll);
}

std::optional<QSqlRecord> selectFirst(const QString &connName, const QString &sql,
                                      const QVariantList &values)
{
    return database_detail::runBound(connName, sql, values, [](detail::Run &run) {
        return run.step() ? std::optional<QSqlRecord>(run.record()) : std::nullopt;
    });
}

QVariant scalar(const QString &connName, const QString &sql, const QVariantList &values)
{
    return database_detail::runBound(connName, sql, values, database_detail::firstValue);
}

QVariant scalar(const QString &connName, const QString &sql, const Named &values)
{
    return database_detail::runBound(connName, sql, values, database_detail::firstValue);
}

std::optional<QVariant> scalarWithin(const QString &connName, const QString &sql,
                                     const QVariantList &values, int steps)
{
    const std::optional<QVariantList> row = firstRowWithin(connName, sql, values, steps);
    if (!row)
        return std::nullopt;
    return row->value(0);
}

std::optional<QVariantList> firstRowWithin(const QString &connName, const QString &sql,
                                           const QVariantList &values, int steps)
{
    constexpr int StepsPerCall = 1000;
    database_detail::Run run(detail::connection(connName), sql);
    run.bind(values);
    database_detail::StepBudget budget{qMax(1, steps / StepsPerCall)};
    sqlite3_progress_handler(run.handle(), StepsPerCall, database_detail::spendSteps, &budget);
    struct Unset
    {
        sqlite3 *handle;
        ~Unset() { sqlite3_progress_handler(handle, 0, nullptr, nullptr); }
    } unset{run.handle()};
    try {
        return database_detail::firstRow(run);
    } catch (const SqlError &) {
        if (budget.left < 0 && sqlite3_errcode(run.handle()) == SQLITE_INTERRUPT)
            return std::nullopt;
        throw;
    }
}

bool exists(const QString &connName, const QString &sql, const QVariantList &values)
{
    database_detail::Run run(detail::connection(connName), sql);
    run.bind(values);
    return run.step();
}

qint64 insertRow(const QString &connName, const QString &table, const Named &columns)
{
    QStringList names;
    QVariantList values;
    for (const auto &[name, value] : columns.values) {
        names << name;
        values << value;
    }
    return RowInserter(connName, table, names).insert(values);
}

RowInserter::RowInserter(const QString &connName, const QString &table, const QStringList &columns)
    : m_connName(connName)
{
    if (columns.isEmpty()) {
        m_sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(table));
        return;
    }
    QStringList names;
    for (const QString &column : columns)
        names << quoteName(column);
    m_sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(quoteName(table), names.join(u','),
                     QStringList(columns.size(), QStringLiteral("?")).join(u','));
}

qint64 RowInserter::insert(const QVariantList &values) const
{
    database_detail::Run run(detail::connection(m_connName), m_sql);
    run.bind(values);
    run.step();
    return sqlite3_last_insert_rowid(run.handle());
}

bool tableExists(const QString &connName, const QString &table)
{
    return exists(connName,
                  QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') "
                                 "AND name = ? COLLATE NOCASE"),
                  {table});
}

void keepTempInMemory(const QString &connName)
{
    // Where they are kept may change only while the connection has none (the change drops them)
    // and outside a transaction (SQLite refuses it there).
    if (sqlite3_get_autocommit(detail::connection(connName).handle) != 0 &&
        !exists(connName, QStringLiteral("SELECT 1 FROM temp.sqlite_master")))
        database_detail::execPlain(connName, QStringLiteral("PRAGMA temp_store = MEMORY"));
}

void lendCurrencyUnits(const QString &connName, qint64 (*units)(double))
{
    const int rc = sqlite3_create_function_v2(
        detail::connection(connName).handle, CurrencyUnitsFunction, 1,
        SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, reinterpret_cast<void *>(units),
        database_detail::currencyUnits, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw SqlError(QString::fromLatin1(CurrencyUnitsFunction),
                       QString::fromUtf8(sqlite3_errstr(rc)));
}

void useOwnTempTable(const QString &connName, const QString &table)
{
    if (exists(connName,
               QStringLiteral("SELECT 1 FROM temp.sqlite_master WHERE type = 'table' "
                              "AND name = ? COLLATE NOCASE"),
               {table}))
        return;
    // In a file of their own, every commit to them would write it and cut it back, which costs a
    // small run more than its reading.
    keepTempInMemory(connName);
    // SQLite keeps a table's definition as written, its first words normalised to
    // "CREATE TABLE ".
    const QString definition =
        scalar(connName,
               QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type = 'table' "
                              "AND name = ? COLLATE NOCASE"),
               {table})
            .toString();
    const QString head = QStringLiteral("CREATE TABLE ");
    if (!definition.startsWith(head))
        throw SqlError(QStringLiteral("CREATE TEMP TABLE ") + table,
                       QStringLiteral("no such table: ") + table);
    database_detail::execPlain(connName,
                               QStringLiteral("CREATE TEMP TABLE ") + definition.mid(head.size()));
}

bool columnExists(const QString &connName, const QString &table, const QString &column)
{
    return columnNames(connName, table).contains(column, Qt::CaseInsensitive);
}

QStringList columnNames(const QString &connName, const QString &table)
{
    QStringList names;
    const Rows rows =
        select(connName, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    for (const QSqlRecord &row : rows)
        names.append(row.value(0).toString());
    return names;
}

QString quoteName(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString escapeLike(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : Text::beforeNul(text)) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

double ToCurrency(double value)
{
    if (!std::isfinite(value))
        return 0.0;
    if (std::fabs(value) >= database_detail::BeyondTenThousandths)
        return value;
    // Only a value whose scaled fraction lies next to one half can be a decimal half; the
    // binary error of the value and of the scaling stays far inside this margin, so any other
    // value rounds as it stands, without the (slow) text.
    const double scaled = value * 10000.0;
    const double fraction = std::fabs(scaled - std::trunc(scaled));
    if (std::fabs(fraction - 0.5) > 1e-6 + std::fabs(scaled) * 1e-14)
        return std::nearbyint(scaled) / 10000.0;
    return ToCurrencyByText(value);
}

double ToCurrencyByText(double value)
{
    if (!std::isfinite(value))
        return 0.0;
    if (std::fabs(value) >= database_detail::BeyondTenThousandths)
        return value;
    // Work on the decimal text of the value so that 0.00025 (stored in binary as slightly
    // more or less) is recognised as an exact half and goes to the even neighbour.
    const double scaled = value * 10000.0;
    const double nearest = std::nearbyint(scaled);
    const QString text = QString::number(value, 'f', 12);
    const int dot = text.indexOf(u'.');
    if (dot >= 0 && text.size() > dot + 5) {
        const QString tail = text.mid(dot + 5);
        const bool exactHalf = tail.at(0) == u'5' && tail.mid(1).count(u'0') == tail.size() - 1;
        if (exactHalf) {
            const double down = std::trunc(scaled);
            const double up = down + (value < 0 ? -1.0 : 1.0);
            const double even = std::fmod(down, 2.0) == 0.0 ? down : up;
            return even / 10000.0;
        }
    }
    return nearest / 10000.0;
}

bool IsCurrencyAmount(double value)
{
    return std::isfinite(value) && std::fabs(value) <= LargestCurrencyAmount;
}

namespace database_detail {

[[noreturn]] void throwBeyondCurrency(double value)
{
    throw std::domain_error(QStringLiteral("金额%1超出了可记的范围（-%2到%2）！")
                                .arg(QString::number(value, 'g', 17))
                                .arg(qint64(LargestCurrencyAmount))
                                .toStdString());
}

} // namespace database_detail

double CheckedCurrency(double value)
{
    const double amount = ToCurrency(value);
    if (!std::isfinite(value) || !IsCurrencyAmount(amount))
        database_detail::throwBeyondCurrency(value);
    return amount;
}

Transaction::Transaction(const QString &connName, Mode mode)
    : m_connName(connName)
{
    detail::TransactionState &state = database_detail::transactionState(connName);
    const QString begin =
        mode == Mode::Immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    if (state.depth > 0 && state.readOnly)
        throw SqlError(begin,
                       QStringLiteral("a writing group cannot begin inside a read-only group"));
    if (state.depth == 0) {
        database_detail::execPlain(connName, begin);
        state.failed = false;
        state.readOnly = false;
    }
    ++state.depth;
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    detail::TransactionState *open = database_detail::openTransactionState(m_connName);
    if (!open)
        return;
    detail::TransactionState &state = *open;
    state.failed = true;
    if (--state.depth == 0) {
        try {
            database_detail::execPlain(m_connName, QStringLiteral("ROLLBACK"));
        } catch (const SqlError &) {
            // The connection may already have rolled back on its own; nothing more to undo.
        }
        state.failed = false;
    }
}

void Transaction::commit()
{
    if (m_done)
        return;
    m_done = true;
    detail::TransactionState &state = database_detail::transactionState(m_connName);
    if (--state.depth > 0)
        return;
    if (state.failed) {
        state.failed = false;
        database_detail::execPlain(m_connName, QStringLiteral("ROLLBACK"));
        throw SqlError(QStringLiteral("COMMIT"),
                       QStringLiteral("an inner step failed; the transaction was rolled back"));
    }
    try {
        database_detail::execPlain(m_connName, QStringLiteral("COMMIT"));
    } catch (const SqlError &) {
        try {
            database_detail::execPlain(m_connName, QStringLiteral("ROLLBACK"));
        } catch (const SqlError &) {
        }
        throw;
    }
}

ReadTransaction::ReadTransaction(const QString &connName)
    : m_connName(connName)
{
    detail::Connection &connection = detail::connection(connName);
    detail::TransactionState &state = connection.transaction;
    if (state.depth == 0) {
        // A worker's own connection refuses writes all its life and keeps doing so after.
        const bool toggle = !connection.alwaysReadOnly;
        if (toggle)
            database_detail::execPlain(connName, QStringLiteral("PRAGMA query_only = 1"));
        try {
            database_detail::execPlain(connName, QStringLiteral("BEGIN"));
        } catch (const SqlError &) {
            if (toggle)
                database_detail::execPlain(connName, QStringLiteral("PRAGMA query_only = 0"));
            throw;
        }
        state.failed = false;
        state.readOnly = true;
    }
    ++state.depth;
}

ReadTransaction::~ReadTransaction()
{
    detail::TransactionState *open = database_detail::openTransactionState(m_connName);
    if (!open)
        return;
    detail::TransactionState &state = *open;
    if (--state.depth > 0 || !state.readOnly)
        return;
    state.readOnly = false;
    state.failed = false;
    try {
        database_detail::execPlain(m_connName, QStringLiteral("ROLLBACK"));
    } catch (const SqlError &) {
        // Nothing was written; the connection may have ended the group on its own.
    }
    if (detail::connection(m_connName).alwaysReadOnly)
        return; // a reading worker's own connection stays read-only
    try {
        database_detail::execPlain(m_connName, QStringLiteral("PRAGMA query_only = 0"));
    } catch (const SqlError &) {
    }
}

} // namespace Db
