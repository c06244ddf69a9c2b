#pragma once

#include "platform/db/CurrencyRange.h"

#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// The one way the system talks to its data files. Every statement is prepared, its values
// are bound (positional "?" in a QVariantList, or ":name" in a Db::Named list) and a failed
// statement throws Db::SqlError carrying the statement and the driver's message.
//
// Statements are prepared once per connection and SQL text and kept until the connection
// closes; each call binds its values afresh and leaves the statement reset, so no cursor or
// lock outlives a call. SQLite prepares a kept statement again by itself after a schema change.
//
// A connection is addressed by its connection name: MainConnStr, AuxConnStr, LocalConnStr
// and InitConnStr hold such names (see core/AppGlobals.h).
namespace Db {

// What the user is told when the other program (or another connection) held the write lock
// for longer than the busy time-out: the statement wrote nothing.
inline const QString OtherProgramWritingMessage =
    QStringLiteral("另一个程序正在写入数据，请稍后再试。");

class SqlError : public std::runtime_error
{
public:
    // `resultCode`: SQLite's primary result code of the failure (SQLITE_FULL, SQLITE_READONLY,
    // ...), 0 when the failure is the program's own (a connection not open, a value not bound).
    SqlError(const QString &statement, const QString &driverMessage, int resultCode = 0);
    // The write lock was held elsewhere: driverMessage() and what() are
    // OtherProgramWritingMessage alone, without the statement.
    static SqlError otherProgramWriting(const QString &statement);

    const QString &statement() const { return m_statement; }
    const QString &driverMessage() const { return m_driverMessage; }
    bool isOtherProgramWriting() const { return m_otherProgramWriting; }
    int resultCode() const { return m_resultCode; }

    // Where SQLite failed, for telling why (Db::writeFailureOf): the data file of the
    // connection, SQLite's extended result code, and errno of a failed opening or read or write
    // of a file (0 for a failure of another kind).
    void setFileFailure(const QString &filePath, int extendedCode, int systemError);
    const QString &filePath() const { return m_filePath; }
    int extendedCode() const { return m_extendedCode; }
    int systemError() const { return m_systemError; }

private:
    SqlError(const QString &statement, const QString &driverMessage, int resultCode,
             bool otherProgramWriting);

    QString m_statement;
    QString m_driverMessage;
    int m_resultCode = 0;
    bool m_otherProgramWriting = false;
    QString m_filePath;
    int m_extendedCode = 0;
    int m_systemError = 0;
};

// Named bound values, in the order they are written (":name" placeholders). A type of its
// own so that a braced list of plain values always means positional values.
struct Named
{
    Named() = default;
    Named(std::initializer_list<QPair<QString, QVariant>> pairs)
        : values(pairs)
    {
    }
    void add(const QString &name, const QVariant &value) { values.append({name, value}); }
    bool isEmpty() const { return values.isEmpty(); }

    QList<QPair<QString, QVariant>> values;
};
using Rows = QList<QSqlRecord>;

// Rows of a query for a list that shows them: the column names once, and the values column by
// column, without a named record per row. Every value reads back as select() would give it
// (qlonglong, double, QString, QByteArray, or a null QString for an empty value), and record()
// gives the row as select() would. Copies share the rows.
class RowSet
{
public:
    RowSet();

    int rowCount() const;
    int columnCount() const;
    bool isEmpty() const { return rowCount() == 0; }
    const QStringList &columnNames() const;
    // The column `name` finds in a record of these rows (letter case ignored, "table.column"
    // also), or -1.
    int columnIndex(const QString &name) const;

    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &name) const;
    bool isNull(int row, int column) const;
    // The UTF-8 bytes of a text cell as read, valid as long as the rows are; nothing for a cell
    // of another type. What value() decodes into a QString, for a writer that decodes it itself.
    std::optional<QByteArrayView> textBytes(int row, int column) const;
    QSqlRecord record(int row) const;
    Rows records() const;

    // A column to order by: values compare as SQLite orders them (empty first, then numbers,
    // then texts and bytes by their bytes, as the BINARY collation does).
    struct SortKey
    {
        int column;
        bool descending = false;
    };
    // The same rows in the order of `keys`, rows alike on every key keeping their order. For a
    // large result, ORDER BY costs several times the reading: SQLite's sorter moves whole
    // records through a merge of linked lists, while this orders the row numbers alone.
    RowSet sorted(const QList<SortKey> &keys) const;

    // The same rows under the columns `names`, each row's cells made by `cellsOf` of it (one per
    // name, in the rows' order): a cell worked out from several columns, say a figure read in
    // parts. A cell of a type SQLite does not give (a figure that keeps its exact value) is kept
    // as made: value() and record() give it, and it orders among the numbers, by its own order
    // beside a cell of its type.
    RowSet withCells(const QStringList &names,
                     const std::function<QVariantList(const RowSet &rows, int row)> &cellsOf) const;
    // The same rows under the columns `names`, each a column of these rows as read (its index in
    // `columns`) or, for -1 there, a cell made by `madeOf` for the row (`made` counting the
    // made columns from 0, left to right): withCells for rows most of whose cells stay as they
    // are, without reading them.
    RowSet
    withColumns(const QStringList &names, const QList<int> &columns,
                const std::function<QVariant(const RowSet &rows, int row, int made)> &madeOf) const;

    struct Data;

private:
    friend RowSet selectRows(const QString &, const QString &, const QVariantList &);
    int stored(int row) const { return m_order ? (*m_order)[size_t(row)] : row; }

    std::shared_ptr<const Data> m_data;
    // The rows' order when sorted() made it: the stored row of each row.
    std::shared_ptr<const std::vector<int>> m_order;
};

// Sets the process's allocator to keep the memory of a large result, once freed, for the next
// one. By default glibc hands a block above 32 MB back to the system at once and trims the top
// of its heap, so that each large read or ordering of rows wrote to fresh pages, which the
// kernel clears first: a third of the time of reading a year's orders on a large shop. Called
// once at the start of each program, before its threads.
void KeepFreedMemoryForReads();

// Opens (or returns the already open) connection `connName` on `filePath`, with WAL journal
// and a busy time-out so that Kelvo and Quilldesk can share the files; a file that can only be
// read keeps the journal it has. Throws when the file cannot be opened; never creates a missing
// file.
void openConnection(const QString &connName, const QString &filePath);
bool hasConnection(const QString &connName);
void closeConnection(const QString &connName);
void closeAllConnections();
// At a program's end, once its windows have gone: the objects left to a later deletion go first
// (a window's lists may hold statements), then every connection closes, the last one of each
// file folding the write-ahead log into the file and removing it and the shared index beside it.
void closeAllConnectionsAtExit();
QString filePathOf(const QString &connName);
// True while a transaction is open on the connection (what it has written is not yet visible
// to other connections).
bool inTransaction(const QString &connName);
// True when the file of the connection could only be opened for reading (the file, its folder or
// its disk may not be written): every write on it fails.
bool isReadOnly(const QString &connName);

// Runs a statement and returns the number of rows it changed.
int exec(const QString &connName, const QString &sql, const QVariantList &values = {});
int exec(const QString &connName, const QString &sql, const Named &values);

// Runs a query and returns all its rows, fully read (no cursor stays open).
Rows select(const QString &connName, const QString &sql, const QVariantList &values = {});
Rows select(const QString &connName, const QString &sql, const Named &values);
// The first row of a query, as select() gives it; none when the query has no row.
std::optional<QSqlRecord> selectFirst(const QString &connName, const QString &sql,
                                      const QVariantList &values = {});

// As select(), for rows a list only shows: see RowSet.
RowSet selectRows(const QString &connName, const QString &sql, const QVariantList &values = {});

// The first column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(const QString &connName, const QString &sql, const QVariantList &values = {});
QVariant scalar(const QString &connName, const QString &sql, const Named &values);

// As scalar(), but gives up after about `steps` steps of SQLite's engine (a few microseconds
// each) and returns nothing, so that a caller can hand a long count to the background.
std::optional<QVariant> scalarWithin(const QString &connName, const QString &sql,
                                     const QVariantList &values, int steps);
// The same for every column of the first row (an empty list when there is no row): the count of
// a list with other figures of the same pass.
std::optional<QVariantList> firstRowWithin(const QString &connName, const QString &sql,
                                           const QVariantList &values, int steps);

// True when the query returns at least one row.
bool exists(const QString &connName, const QString &sql, const QVariantList &values = {});

// INSERT of the named columns; the others keep their defaults. Returns the new rowid.
// Table and column names must come from the program, never from user input.
qint64 insertRow(const QString &connName, const QString &table, const Named &columns);

// The INSERT of the same named columns for row after row, as an import adds many: its text is
// made once, and the statement, kept as every statement is, serves each row. Table and column
// names must come from the program, never from user input.
class RowInserter
{
public:
    RowInserter(const QString &connName, const QString &table, const QStringList &columns);

    // Adds a row of `values`, in the order of the columns; returns the new rowid.
    qint64 insert(const QVariantList &values) const;

private:
    QString m_connName;
    QString m_sql;
};

// True when `table` has a column `column` (letter case ignored, as SQLite does).
bool columnExists(const QString &connName, const QString &table, const QString &column);
// The columns of a table or view, in table order; empty for an unknown name.
QStringList columnNames(const QString &connName, const QString &table);
bool tableExists(const QString &connName, const QString &table);

// Keeps the connection's TEMP tables in memory rather than in a file of their own, from now on
// when it has none yet and is outside a transaction (else as they are kept now).
void keepTempInMemory(const QString &connName);

// Gives the connection a TEMP table of its own with the definition of the file's `table`
// (when it has none yet). Unqualified, the name then means that TEMP table in every statement
// of the connection: what it writes there is seen by this connection alone, whatever another
// program does to the file's table, and goes when the connection closes. The connection's own
// tables are kept in memory (from the first one made outside a transaction). Throws when the
// file has no such table.
void useOwnTempTable(const QString &connName, const QString &table);

// Quotes an identifier for SQL text ("Key" -> "\"Key\""). Only for names the program chose.
QString quoteName(const QString &name);

// Escapes % and _ (and the escape character) for a LIKE pattern used with ESCAPE '\'. A NUL
// ends the text (Text::beforeNul): SQLite would stop reading the pattern there and lose what
// follows, the closing % included.
QString escapeLike(const QString &text);

// Amounts are stored rounded half-to-even at 4 decimals, as currency columns always were. From
// 2^39 on, where doubles lie more than a ten-thousandth apart, an amount is its own rounding.
double ToCurrency(double value);
// The same rounding always worked out on the decimal text of the value: what ToCurrency gives
// for every input, slower. ToCurrency takes it only for an amount next to a half.
double ToCurrencyByText(double value);

// True when `value` is a finite number a currency column can hold.
bool IsCurrencyAmount(double value);
// ToCurrency for a value about to be written into a currency column. A value no such column
// holds (not finite, or beyond ±LargestCurrencyAmount) throws std::domain_error with a text for
// the user, so that a posting never stores it, whatever its caller checked before.
double CheckedCurrency(double value);

// Groups statements so that a failure leaves nothing half-done. Kelvo and Quilldesk write the
// same files, so a group that may write takes the write lock when it begins (BEGIN IMMEDIATE),
// waiting up to the busy time-out while the other program finishes its own group; a group
// that begins by reading and writes later could not wait, and would fail with "database is
// locked" the moment the other program writes. Pure reads that must see one state of the data
// use ReadTransaction instead.
//
// Guards nest per connection: only the outermost guard begins and commits; an inner guard that
// is destroyed without commit() makes the whole outer transaction roll back.
class Transaction
{
public:
    // Immediate: the group takes the write lock when it begins. OwnTempTablesOnly: a group
    // that writes only the connection's own TEMP tables (useOwnTempTable), which need no lock
    // of the file, so it never waits for the other program; nothing in it may write the file.
    enum class Mode { Immediate, OwnTempTablesOnly };

    explicit Transaction(const QString &connName, Mode mode = Mode::Immediate);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    QString m_connName;
    bool m_done = false;
};

// Groups reads that must see one state of the data (a list and its totals) without holding
// the write lock, so the other program may write meanwhile. The connection refuses every
// write while the group is open, and a Transaction cannot begin inside it (it could not take
// the write lock there); inside a Transaction it simply reads within it. Ends when destroyed.
class ReadTransaction
{
public:
    explicit ReadTransaction(const QString &connName);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

private:
    QString m_connName;
};

} // namespace Db
