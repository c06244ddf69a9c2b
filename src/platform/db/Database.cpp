#include "platform/db/Database.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

#include <cmath>
#include <limits>

namespace Db {

namespace {

struct TransactionState
{
    int depth = 0;
    bool failed = false;
    bool readOnly = false; // the outermost guard is a ReadTransaction
};

QHash<QString, TransactionState> &transactionStates()
{
    static QHash<QString, TransactionState> states;
    return states;
}

QSqlDatabase database(const QString &connName)
{
    QSqlDatabase db = QSqlDatabase::database(connName, false);
    if (!db.isValid() || !db.isOpen())
        throw SqlError(QString(), QStringLiteral("数据库连接未打开：%1").arg(connName));
    return db;
}

QSqlQuery prepared(const QString &connName, const QString &sql)
{
    QSqlQuery query(database(connName));
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw SqlError(sql, query.lastError().text());
    return query;
}

void run(QSqlQuery &query, const QString &sql)
{
    if (!query.exec())
        throw SqlError(sql, query.lastError().text());
}

QSqlQuery runPositional(const QString &connName, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = prepared(connName, sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    run(query, sql);
    return query;
}

QSqlQuery runNamed(const QString &connName, const QString &sql, const Named &values)
{
    QSqlQuery query = prepared(connName, sql);
    for (const auto &[name, value] : values.values)
        query.bindValue(name.startsWith(u':') ? name : u':' + name, value);
    run(query, sql);
    return query;
}

Rows readAll(QSqlQuery &query)
{
    Rows rows;
    while (query.next())
        rows.append(query.record());
    query.finish();
    return rows;
}

QVariant firstValue(QSqlQuery &query)
{
    QVariant value;
    if (query.next())
        value = query.value(0);
    query.finish();
    return value;
}

void execPlain(const QString &connName, const QString &sql)
{
    QSqlQuery query(database(connName));
    if (!query.exec(sql))
        throw SqlError(sql, query.lastError().text());
}

} // namespace

SqlError::SqlError(const QString &statement, const QString &driverMessage)
    : std::runtime_error((driverMessage + QStringLiteral(" [") + statement + u']').toStdString())
    , m_statement(statement)
    , m_driverMessage(driverMessage)
{
}

void openConnection(const QString &connName, const QString &filePath)
{
    if (QSqlDatabase::contains(connName)) {
        QSqlDatabase existing = QSqlDatabase::database(connName, false);
        if (existing.isOpen() && existing.databaseName() == filePath)
            return;
        existing = QSqlDatabase();
        QSqlDatabase::removeDatabase(connName);
    }
    if (!QFileInfo::exists(filePath))
        throw SqlError(QString(), QStringLiteral("数据文件不存在：%1").arg(filePath));

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connName);
    db.setDatabaseName(filePath);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open()) {
        const QString message = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connName);
        throw SqlError(QString(), message);
    }
    execPlain(connName, QStringLiteral("PRAGMA journal_mode=WAL"));
    execPlain(connName, QStringLiteral("PRAGMA foreign_keys=OFF"));
    transactionStates().remove(connName);
}

bool hasConnection(const QString &connName)
{
    return QSqlDatabase::contains(connName) && QSqlDatabase::database(connName, false).isOpen();
}

void closeConnection(const QString &connName)
{
    if (!QSqlDatabase::contains(connName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connName);
    transactionStates().remove(connName);
}

void closeAllConnections()
{
    const QStringList names = QSqlDatabase::connectionNames();
    for (const QString &name : names)
        closeConnection(name);
}

QString filePathOf(const QString &connName)
{
    return database(connName).databaseName();
}

int exec(const QString &connName, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = runPositional(connName, sql, values);
    const int affected = query.numRowsAffected();
    query.finish();
    return affected;
}

int exec(const QString &connName, const QString &sql, const Named &values)
{
    QSqlQuery query = runNamed(connName, sql, values);
    const int affected = query.numRowsAffected();
    query.finish();
    return affected;
}

Rows select(const QString &connName, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = runPositional(connName, sql, values);
    return readAll(query);
}

Rows select(const QString &connName, const QString &sql, const Named &values)
{
    QSqlQuery query = runNamed(connName, sql, values);
    return readAll(query);
}

QVariant scalar(const QString &connName, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = runPositional(connName, sql, values);
    return firstValue(query);
}

QVariant scalar(const QString &connName, const QString &sql, const Named &values)
{
    QSqlQuery query = runNamed(connName, sql, values);
    return firstValue(query);
}

bool exists(const QString &connName, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = runPositional(connName, sql, values);
    const bool found = query.next();
    query.finish();
    return found;
}

qint64 insertRow(const QString &connName, const QString &table, const Named &columns)
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (const auto &[name, value] : columns.values) {
        names << quoteName(name);
        marks << QStringLiteral("?");
        values << value;
    }
    const QString sql = columns.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(table))
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(quoteName(table), names.join(u','), marks.join(u','));
    QSqlQuery query = runPositional(connName, sql, values);
    const qint64 id = query.lastInsertId().toLongLong();
    query.finish();
    return id;
}

bool tableExists(const QString &connName, const QString &table)
{
    return exists(connName,
                  QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') "
                                 "AND name = ? COLLATE NOCASE"),
                  {table});
}

bool columnExists(const QString &connName, const QString &table, const QString &column)
{
    return columnNames(connName, table).contains(column, Qt::CaseInsensitive);
}

QStringList columnNames(const QString &connName, const QString &table)
{
    QStringList names;
    const Rows rows = select(connName, QStringLiteral("SELECT name FROM pragma_table_info(?)"),
                             {table});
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
    for (const QChar c : text) {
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

double CurrencyArithmetic(double left, QChar operation, double right)
{
    // Currency is a signed 64-bit count of ten-thousandths.
    constexpr double largestAmount = 922337203685477.0;
    const double a = ToCurrency(left);
    const double b = ToCurrency(right);
    if (std::fabs(a) > largestAmount || std::fabs(b) > largestAmount)
        throw std::domain_error("currency value out of range");
    const __int128 x = std::llround(a * 10000.0);
    const __int128 y = std::llround(b * 10000.0);
    __int128 result = 0;
    switch (operation.unicode()) {
    case u'+':
        result = x + y;
        break;
    case u'-':
        result = x - y;
        break;
    case u'*': {
        const __int128 product = x * y;
        // Floor division, then the remainder decides; a half goes to the even neighbour.
        result = product / 10000;
        __int128 remainder = product % 10000;
        if (remainder < 0) {
            remainder += 10000;
            result -= 1;
        }
        if (remainder * 2 > 10000 || (remainder * 2 == 10000 && (result & 1) != 0))
            result += 1;
        break;
    }
    case u'/':
        if (y == 0)
            throw std::domain_error("currency division by zero");
        result = x * 10000 / y; // C++ division cuts toward zero
        break;
    default:
        throw std::domain_error("unknown currency operation");
    }
    if (result > std::numeric_limits<qint64>::max() || result < std::numeric_limits<qint64>::min())
        throw std::domain_error("currency value out of range");
    return double(qint64(result)) / 10000.0;
}

Transaction::Transaction(const QString &connName, Mode)
    : m_connName(connName)
{
    TransactionState &state = transactionStates()[connName];
    if (state.depth > 0 && state.readOnly)
        throw SqlError(QStringLiteral("BEGIN IMMEDIATE"),
                       QStringLiteral("a writing group cannot begin inside a read-only group"));
    if (state.depth == 0) {
        execPlain(connName, QStringLiteral("BEGIN IMMEDIATE"));
        state.failed = false;
        state.readOnly = false;
    }
    ++state.depth;
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    TransactionState &state = transactionStates()[m_connName];
    state.failed = true;
    if (--state.depth == 0) {
        try {
            execPlain(m_connName, QStringLiteral("ROLLBACK"));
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
    TransactionState &state = transactionStates()[m_connName];
    if (--state.depth > 0)
        return;
    if (state.failed) {
        state.failed = false;
        execPlain(m_connName, QStringLiteral("ROLLBACK"));
        throw SqlError(QStringLiteral("COMMIT"),
                       QStringLiteral("an inner step failed; the transaction was rolled back"));
    }
    try {
        execPlain(m_connName, QStringLiteral("COMMIT"));
    } catch (const SqlError &) {
        try {
            execPlain(m_connName, QStringLiteral("ROLLBACK"));
        } catch (const SqlError &) {
        }
        throw;
    }
}

ReadTransaction::ReadTransaction(const QString &connName)
    : m_connName(connName)
{
    TransactionState &state = transactionStates()[connName];
    if (state.depth == 0) {
        execPlain(connName, QStringLiteral("PRAGMA query_only = 1"));
        try {
            execPlain(connName, QStringLiteral("BEGIN"));
        } catch (const SqlError &) {
            execPlain(connName, QStringLiteral("PRAGMA query_only = 0"));
            throw;
        }
        state.failed = false;
        state.readOnly = true;
    }
    ++state.depth;
}

ReadTransaction::~ReadTransaction()
{
    TransactionState &state = transactionStates()[m_connName];
    if (--state.depth > 0 || !state.readOnly)
        return;
    state.readOnly = false;
    state.failed = false;
    try {
        execPlain(m_connName, QStringLiteral("ROLLBACK"));
    } catch (const SqlError &) {
        // Nothing was written; the connection may have ended the group on its own.
    }
    try {
        execPlain(m_connName, QStringLiteral("PRAGMA query_only = 0"));
    } catch (const SqlError &) {
    }
}

} // namespace Db
