#include "platform/db/Database.h"
#include "platform/db/Statements.h"

#include <sqlite3.h>

#include <vector>

namespace Db {

// Values column by column; texts and bytes as they come from SQLite, in one buffer.
struct RowSet::Data
{
    struct Cell
    {
        union {
            qint64 integer;
            double real;
            struct
            {
                quint32 offset;
                quint32 size;
            } bytes;
        };
        quint8 type; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    };

    // Cells are kept in blocks of a fixed size, so that a long list grows without moving the
    // cells it has read (a single growing array copied them again at each doubling and touched
    // fresh pages each time: most of the cost of reading a wide list).
    static constexpr size_t BlockCells = 4096;

    std::shared_ptr<const detail::Shape> shape;
    int rows = 0;
    int columns = 0;
    std::vector<std::vector<Cell>> blocks;
    QByteArray bytes;

    const Cell &cell(int row, int column) const
    {
        const size_t index = size_t(row) * columns + column;
        return blocks[index / BlockCells][index % BlockCells];
    }
    void append(const Cell &cell)
    {
        if (blocks.empty() || blocks.back().size() == BlockCells) {
            blocks.emplace_back();
            blocks.back().reserve(BlockCells);
        }
        blocks.back().push_back(cell);
    }
};

namespace rowset_detail {

const QStringList &noNames()
{
    static const QStringList names;
    return names;
}

void appendBytes(RowSet::Data &data, RowSet::Data::Cell &cell, const void *from, int size)
{
    cell.bytes.offset = quint32(data.bytes.size());
    cell.bytes.size = quint32(size);
    if (size > 0)
        data.bytes.append(static_cast<const char *>(from), size);
}

} // namespace rowset_detail

RowSet::RowSet() = default;

int RowSet::rowCount() const
{
    return m_data ? m_data->rows : 0;
}

int RowSet::columnCount() const
{
    return m_data ? m_data->columns : 0;
}

const QStringList &RowSet::columnNames() const
{
    return m_data ? m_data->shape->names : rowset_detail::noNames();
}

int RowSet::columnIndex(const QString &name) const
{
    return m_data ? m_data->shape->indexOf(name) : -1;
}

QVariant RowSet::value(int row, int column) const
{
    if (!m_data || row < 0 || row >= m_data->rows || column < 0 || column >= m_data->columns)
        return QVariant();
    const Data::Cell &cell = m_data->cell(row, column);
    switch (cell.type) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(cell.integer));
    case SQLITE_FLOAT:
        return QVariant(cell.real);
    case SQLITE_TEXT:
        return QString::fromUtf8(m_data->bytes.constData() + cell.bytes.offset,
                                 qsizetype(cell.bytes.size));
    case SQLITE_BLOB:
        return QByteArray(m_data->bytes.constData() + cell.bytes.offset,
                          qsizetype(cell.bytes.size));
    default:
        return QVariant(QMetaType::fromType<QString>());
    }
}

QVariant RowSet::value(int row, const QString &name) const
{
    return value(row, columnIndex(name));
}

bool RowSet::isNull(int row, int column) const
{
    if (!m_data || row < 0 || row >= m_data->rows || column < 0 || column >= m_data->columns)
        return true;
    return m_data->cell(row, column).type == SQLITE_NULL;
}

QSqlRecord RowSet::record(int row) const
{
    if (!m_data || row < 0 || row >= m_data->rows)
        return QSqlRecord();
    QSqlRecord record = m_data->shape->record;
    for (int column = 0; column < m_data->columns; ++column)
        record.setValue(column, value(row, column));
    return record;
}

Rows RowSet::records() const
{
    Rows rows;
    rows.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        rows.append(record(row));
    return rows;
}

RowSet selectRows(const QString &connName, const QString &sql, const QVariantList &values)
{
    detail::Run run(detail::connection(connName), sql);
    run.bind(values);
    auto data = std::make_shared<RowSet::Data>();
    sqlite3_stmt *stmt = run.statement();
    data->columns = sqlite3_column_count(stmt);
    data->bytes.reserve(16 * 1024);
    while (run.step()) {
        if (!data->shape)
            data->shape = run.shape(); // typed by the first row, as the driver does
        for (int column = 0; column < data->columns; ++column) {
            RowSet::Data::Cell cell;
            cell.type = quint8(sqlite3_column_type(stmt, column));
            switch (cell.type) {
            case SQLITE_INTEGER:
                cell.integer = sqlite3_column_int64(stmt, column);
                break;
            case SQLITE_FLOAT:
                cell.real = sqlite3_column_double(stmt, column);
                break;
            case SQLITE_TEXT: {
                const unsigned char *text = sqlite3_column_text(stmt, column);
                rowset_detail::appendBytes(*data, cell, text, sqlite3_column_bytes(stmt, column));
                break;
            }
            case SQLITE_BLOB: {
                const void *blob = sqlite3_column_blob(stmt, column);
                rowset_detail::appendBytes(*data, cell, blob, sqlite3_column_bytes(stmt, column));
                break;
            }
            default:
                cell.integer = 0;
                break;
            }
            data->append(cell);
        }
        ++data->rows;
    }
    if (!data->shape)
        data->shape = run.shape();
    RowSet rows;
    rows.m_data = std::move(data);
    return rows;
}

} // namespace Db
