#include "platform/db/Database.h"
#include "platform/db/Statements.h"

#include <QSqlField>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Db {

namespace rowset_detail {

// Buffers of the row sets freed on this thread, kept for the next ones: a list read again and
// again (each page, each refresh) would otherwise take fresh pages from the system each time,
// and touching fresh pages costs more than reading the rows.
template <typename T> class Spares
{
public:
    // An empty buffer with room for `capacity` items.
    std::vector<T> take(size_t capacity)
    {
        if (!m_buffers.empty() && capacity <= m_capacity) {
            std::vector<T> buffer = std::move(m_buffers.back());
            m_buffers.pop_back();
            return buffer;
        }
        std::vector<T> buffer;
        buffer.reserve(qMax(capacity, m_capacity));
        return buffer;
    }
    // Keeps `buffer` when it has the usual size and the store is not full.
    void give(std::vector<T> &&buffer)
    {
        if (buffer.capacity() != m_capacity || m_buffers.size() >= Limit)
            return;
        buffer.clear();
        m_buffers.push_back(std::move(buffer));
    }

    explicit Spares(size_t capacity)
        : m_capacity(capacity)
    {}

private:
    static constexpr size_t Limit = 64;
    size_t m_capacity;
    std::vector<std::vector<T>> m_buffers;
};

} // namespace rowset_detail

// Values column by column; texts and bytes as they come from SQLite, in chunks of bytes.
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
        quint8 type;   // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL,
                       // or Made (its index in `made` in `integer`)
        quint32 chunk; // for texts and bytes: the chunk holding them
    };
    // A cell withCells() was given of a type of its own.
    static constexpr quint8 Made = 100;

    // Cells and bytes are kept in blocks of a fixed size that never move once allocated: a
    // single growing array copied its contents again at each doubling and, past the size the
    // allocator maps afresh, touched new pages every time (most of the cost of reading a wide
    // or long list). Freed blocks are kept for the next row set of the thread.
    static constexpr size_t BlockCells = 4096;
    static constexpr size_t ChunkBytes = 64 * 1024;

    static rowset_detail::Spares<Cell> &spareBlocks()
    {
        thread_local rowset_detail::Spares<Cell> spares(BlockCells);
        return spares;
    }
    static rowset_detail::Spares<char> &spareChunks()
    {
        thread_local rowset_detail::Spares<char> spares(ChunkBytes);
        return spares;
    }

    Data() = default;
    Data(const Data &) = delete;
    Data &operator=(const Data &) = delete;
    ~Data()
    {
        for (std::vector<Cell> &block : blocks)
            spareBlocks().give(std::move(block));
        for (std::vector<char> &chunk : chunks)
            spareChunks().give(std::move(chunk));
    }

    std::shared_ptr<const detail::Shape> shape;
    int rows = 0;
    int columns = 0;
    std::vector<std::vector<Cell>> blocks;
    // Each chunk is filled up to its capacity; a value longer than a chunk gets one of its
    // own.
    std::vector<std::vector<char>> chunks;
    std::vector<QVariant> made;

    const Cell &cell(int row, int column) const
    {
        const size_t index = size_t(row) * columns + column;
        return blocks[index / BlockCells][index % BlockCells];
    }
    void append(const Cell &cell)
    {
        if (blocks.empty() || blocks.back().size() == BlockCells)
            blocks.push_back(spareBlocks().take(BlockCells));
        blocks.back().push_back(cell);
    }
    const char *bytesOf(const Cell &cell) const
    {
        return chunks[cell.chunk].data() + cell.bytes.offset;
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
    const size_t length = size_t(qMax(size, 0));
    if (data.chunks.empty() || data.chunks.back().capacity() - data.chunks.back().size() < length)
        data.chunks.push_back(RowSet::Data::spareChunks().take(length));
    std::vector<char> &chunk = data.chunks.back();
    cell.chunk = quint32(data.chunks.size() - 1);
    cell.bytes.offset = quint32(chunk.size());
    cell.bytes.size = quint32(length);
    const char *start = static_cast<const char *>(from);
    chunk.insert(chunk.end(), start, start + length);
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
    const Data::Cell &cell = m_data->cell(stored(row), column);
    switch (cell.type) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(cell.integer));
    case SQLITE_FLOAT:
        return QVariant(cell.real);
    case SQLITE_TEXT:
        return QString::fromUtf8(m_data->bytesOf(cell), qsizetype(cell.bytes.size));
    case SQLITE_BLOB:
        return QByteArray(m_data->bytesOf(cell), qsizetype(cell.bytes.size));
    case Data::Made:
        return m_data->made[size_t(cell.integer)];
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
    return m_data->cell(stored(row), column).type == SQLITE_NULL;
}

std::optional<QByteArrayView> RowSet::textBytes(int row, int column) const
{
    if (!m_data || row < 0 || row >= m_data->rows || column < 0 || column >= m_data->columns)
        return std::nullopt;
    const Data::Cell &cell = m_data->cell(stored(row), column);
    if (cell.type != SQLITE_TEXT)
        return std::nullopt;
    return QByteArrayView(m_data->bytesOf(cell), qsizetype(cell.bytes.size));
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

namespace rowset_detail {

// SQLite's order of storage classes: NULL, numbers, texts, bytes.
int classRank(quint8 type)
{
    switch (type) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
    case RowSet::Data::Made:
        return 1;
    case SQLITE_TEXT:
        return 2;
    default:
        return 3;
    }
}

// A number cell as a double, to order it beside a number of another kind.
double numberOf(const RowSet::Data &data, const RowSet::Data::Cell &cell)
{
    switch (cell.type) {
    case SQLITE_INTEGER:
        return double(cell.integer);
    case SQLITE_FLOAT:
        return cell.real;
    default:
        return data.made[size_t(cell.integer)].toDouble();
    }
}

inline int compareCells(const RowSet::Data &data, const RowSet::Data::Cell &a,
                        const RowSet::Data::Cell &b)
{
    // The usual case first: two numbers of one kind.
    if (a.type == b.type) {
        if (a.type == SQLITE_FLOAT)
            return a.real < b.real ? -1 : (a.real > b.real ? 1 : 0);
        if (a.type == SQLITE_INTEGER)
            return a.integer < b.integer ? -1 : (a.integer > b.integer ? 1 : 0);
    }
    const int ra = classRank(a.type);
    const int rb = classRank(b.type);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    if (ra == 1) {
        if (a.type == RowSet::Data::Made && b.type == RowSet::Data::Made) {
            const QPartialOrdering order =
                QVariant::compare(data.made[size_t(a.integer)], data.made[size_t(b.integer)]);
            if (order != QPartialOrdering::Unordered)
                return order == QPartialOrdering::Less
                           ? -1
                           : (order == QPartialOrdering::Greater ? 1 : 0);
        }
        // An integer beside a real, or a made cell beside either.
        const double x = numberOf(data, a);
        const double y = numberOf(data, b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ra >= 2) {
        const size_t common = qMin(a.bytes.size, b.bytes.size);
        const int order = common ? std::memcmp(data.bytesOf(a), data.bytesOf(b), common) : 0;
        if (order != 0)
            return order;
        return a.bytes.size < b.bytes.size ? -1 : (a.bytes.size > b.bytes.size ? 1 : 0);
    }
    return 0;
}

// The stored rows of `rows` (taken in the order `storedRow` gives) ordered by `keys`. Each row's
// first `Carried` keys travel with it, so that comparisons read neighbouring memory rather than
// cells spread over the whole set, and an entry stays as small as the keys allow; further keys
// are looked up. Rows alike on every key keep the order they stood in.
template <int Carried, typename StoredRow>
std::vector<int> sortedRows(const RowSet::Data &data, const QList<RowSet::SortKey> &keys,
                            StoredRow storedRow)
{
    struct Entry
    {
        RowSet::Data::Cell key[Carried];
        int row;
        int position;
    };
    std::vector<Entry> entries(size_t(data.rows));
    for (int position = 0; position < data.rows; ++position) {
        Entry &entry = entries[size_t(position)];
        entry.row = storedRow(position);
        entry.position = position;
        for (int k = 0; k < Carried; ++k)
            entry.key[k] = data.cell(entry.row, keys.at(k).column);
    }
    std::sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        for (qsizetype k = 0; k < keys.size(); ++k) {
            const RowSet::SortKey &key = keys.at(k);
            const int c = k < Carried ? compareCells(data, a.key[k], b.key[k])
                                      : compareCells(data, data.cell(a.row, key.column),
                                                     data.cell(b.row, key.column));
            if (c != 0)
                return key.descending ? c > 0 : c < 0;
        }
        return a.position < b.position;
    });
    std::vector<int> order(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        order[i] = entries[i].row;
    return order;
}

} // namespace rowset_detail

RowSet RowSet::sorted(const QList<SortKey> &keys) const
{
    RowSet result = *this;
    if (!m_data || keys.isEmpty())
        return result;
    for (const SortKey &key : keys) {
        if (key.column < 0 || key.column >= m_data->columns)
            throw std::out_of_range("RowSet::sorted: no such column");
    }
    const auto storedRow = [this](int row) { return stored(row); };
    std::vector<int> order = keys.size() == 1
                                 ? rowset_detail::sortedRows<1>(*m_data, keys, storedRow)
                             : keys.size() == 2
                                 ? rowset_detail::sortedRows<2>(*m_data, keys, storedRow)
                                 : rowset_detail::sortedRows<3>(*m_data, keys, storedRow);
    result.m_order = std::make_shared<const std::vector<int>>(std::move(order));
    return result;
}

namespace rowset_detail {

// Stores a cell given as a value: as SQLite would give it where it is of such a type, else as
// made.
RowSet::Data::Cell storedCell(RowSet::Data &data, const QVariant &cell)
{
    RowSet::Data::Cell stored;
    stored.integer = 0;
    switch (cell.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        stored.type = SQLITE_INTEGER;
        stored.integer = cell.toLongLong();
        break;
    case QMetaType::Double:
        stored.type = SQLITE_FLOAT;
        stored.real = cell.toDouble();
        break;
    case QMetaType::QString: {
        if (cell.isNull()) {
            stored.type = SQLITE_NULL;
            break;
        }
        stored.type = SQLITE_TEXT;
        const QByteArray text = cell.toString().toUtf8();
        appendBytes(data, stored, text.constData(), int(text.size()));
        break;
    }
    case QMetaType::UnknownType:
        stored.type = SQLITE_NULL;
        break;
    default:
        stored.type = RowSet::Data::Made;
        stored.integer = qint64(data.made.size());
        data.made.push_back(cell);
        break;
    }
    return stored;
}

std::shared_ptr<detail::Shape> namedShape(const QStringList &names)
{
    auto shape = std::make_shared<detail::Shape>();
    shape->names = names;
    for (const QString &name : names)
        shape->tables.append(QString());
    for (qsizetype i = names.size() - 1; i >= 0; --i)
        shape->firstByName.insert(names.at(i).toCaseFolded(), int(i));
    return shape;
}

} // namespace rowset_detail

RowSet RowSet::withCells(const QStringList &names,
                         const std::function<QVariantList(const RowSet &, int)> &cellsOf) const
{
    auto data = std::make_shared<Data>();
    auto shape = rowset_detail::namedShape(names);
    data->columns = int(names.size());
    for (int row = 0; row < rowCount(); ++row) {
        const QVariantList cells = cellsOf(*this, row);
        for (int column = 0; column < data->columns; ++column) {
            const QVariant cell = cells.value(column);
            data->append(rowset_detail::storedCell(*data, cell));
            if (row == 0) {
                QSqlField field(names.at(column),
                                cell.isValid() ? cell.metaType() : QMetaType::fromType<QString>());
                shape->record.append(field);
            }
        }
        ++data->rows;
    }
    if (data->rows == 0) {
        for (const QString &name : names)
            shape->record.append(QSqlField(name, QMetaType::fromType<QString>()));
    }
    data->shape = std::move(shape);
    RowSet rows;
    rows.m_data = std::move(data);
    return rows;
}

RowSet RowSet::withColumns(
    const QStringList &names, const QList<int> &columns,
    const std::function<QVariant(const RowSet &rows, int row, int made)> &madeOf) const
{
    auto data = std::make_shared<Data>();
    data->columns = int(names.size());
    // Every column of these rows kept in its place under its own name (with figures made after
    // them, as a rule), the new rows share these rows' shape: their names, fields and lookup by
    // name are not made again for every part of a list.
    const std::shared_ptr<const detail::Shape> &own = m_data->shape;
    bool sharesShape = own && rowCount() > 0 && columns.size() == own->names.size() &&
                       own->record.count() == own->names.size();
    for (qsizetype column = 0; sharesShape && column < columns.size(); ++column)
        sharesShape = columns.at(column) == column && names.at(column) == own->names.at(column);
    std::shared_ptr<detail::Shape> shape;
    if (sharesShape) {
        shape = std::make_shared<detail::Shape>();
        shape->names = names;
        shape->tables = own->tables;
        shape->firstByName = own->firstByName;
        shape->record = own->record;
        for (qsizetype column = columns.size(); column < names.size(); ++column) {
            shape->tables.append(QString());
            const QString folded = names.at(column).toCaseFolded();
            if (!shape->firstByName.contains(folded))
                shape->firstByName.insert(folded, int(column));
        }
    } else {
        shape = rowset_detail::namedShape(names);
    }
    data->made.reserve(m_data->made.size() +
                       size_t(rowCount()) *
                           size_t(std::max<qsizetype>(names.size() - columns.size(), 0)));
    for (int row = 0; row < rowCount(); ++row) {
        const int from = stored(row);
        int made = 0;
        for (int column = 0; column < data->columns; ++column) {
            const int kept = columns.value(column, -1);
            if (kept < 0) {
                const QVariant cell = madeOf(*this, row, made++);
                data->append(rowset_detail::storedCell(*data, cell));
                if (row == 0)
                    shape->record.append(QSqlField(
                        names.at(column),
                        cell.isValid() ? cell.metaType() : QMetaType::fromType<QString>()));
                continue;
            }
            Data::Cell cell = m_data->cell(from, kept);
            if (cell.type == SQLITE_TEXT || cell.type == SQLITE_BLOB)
                rowset_detail::appendBytes(*data, cell, m_data->bytesOf(cell),
                                           int(cell.bytes.size));
            else if (cell.type == Data::Made) {
                cell.integer = qint64(data->made.size());
                data->made.push_back(m_data->made[size_t(m_data->cell(from, kept).integer)]);
            }
            data->append(cell);
            if (row == 0 && !sharesShape) {
                QSqlField field = own->record.field(kept);
                field.setName(names.at(column));
                shape->record.append(field);
            }
        }
        ++data->rows;
    }
    if (data->rows == 0) {
        for (const QString &name : names)
            shape->record.append(QSqlField(name, QMetaType::fromType<QString>()));
    }
    data->shape = std::move(shape);
    RowSet rows;
    rows.m_data = std::move(data);
    return rows;
}

RowSet selectRows(const QString &connName, const QString &sql, const QVariantList &values)
{
    detail::Run run(detail::connection(connName), sql);
    run.bind(values);
    auto data = std::make_shared<RowSet::Data>();
    sqlite3_stmt *stmt = run.statement();
    while (run.step()) {
        if (!data->shape) {
            data->shape = run.shape(); // typed by the first row, as the driver does
            // Counted once stepped: a kept "SELECT *" prepared again by its first step after a
            // change of its table gives the table's columns as they are now.
            data->columns = sqlite3_column_count(stmt);
        }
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
    if (!data->shape) {
        data->shape = run.shape();
        data->columns = sqlite3_column_count(stmt);
    }
    RowSet rows;
    rows.m_data = std::move(data);
    return rows;
}

} // namespace Db
