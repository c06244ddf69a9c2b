#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>

// Access database files (.mdb) read through libmdb: read only, without a password; tables,
// their columns with their kinds, and rows in the table's order. Texts come as Unicode; a Jet 3
// file's texts are taken as GBK.
namespace Access {

class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};

enum class Kind { Text, YesNo, Integer, Currency, Number, DateTime, Binary };

// The kind of a libmdb column type (MDB_TEXT, MDB_BOOL, ...).
Kind kindOfColumnType(int columnType);

struct Column
{
    QString name;
    Kind kind = Kind::Text;
};

class Database
{
public:
    // Opens `path`; throws Error with a message for a file that is missing or no Access
    // database.
    static std::unique_ptr<Database> open(const QString &path);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // The user tables.
    QStringList tables() const;
    // The columns of `table` in their order; throws Error for an unknown table.
    QList<Column> columns(const QString &table) const;
    // Every row of `table` in its order, one value per column: text as QString, yes/no as bool,
    // integer as qint64, currency and number as double, date-time as QDateTime, binary as
    // QByteArray, an absent value as a null QVariant.
    void forEachRow(const QString &table,
                    const std::function<void(const QVariantList &)> &row) const;

private:
    struct Handle;
    explicit Database(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> m_handle;
};

} // namespace Access
