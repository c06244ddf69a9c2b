/*
 * Reads Access files through mdbtools and turns their tables into Qt values. Opening checks the
 * file, loads the catalog and sets the text formats that the later conversion expects; after that
 * each query reads its table definition anew and frees it when done. mdbtools delivers every bound
 * value as text or bytes, and the Kind derived from the column type decides how it is converted.
 */
#include "platform/access/AccessDatabase.h"

#include "platform/db/LiveFiles.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>

#include <mdbtools.h>

#include <vector>

namespace Access {

// Owns the mdbtools handle, so it is closed both with the Database and when opening fails halfway.
struct Database::Handle
{
    MdbHandle *mdb = nullptr;
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

namespace accessdatabase_detail {

// Memo texts up to 64 K characters fit whole in UTF-8.
constexpr size_t BindSize = 256 * 1024;

// An Access file starts with page 0's signature and names its engine right after.
bool looksLikeAccess(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Four signature bytes, fifteen of engine name and one more; a file shorter than that is
    // refused.
    const QByteArray head = file.read(20);
    return head.size() == 20 && head.left(4) == QByteArray("\x00\x01\x00\x00", 4)
        && (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB");
}

// Frees the definition when the scope ends, also when a row callback throws.
struct Table
{
    MdbTableDef *def = nullptr;
    ~Table()
    {
        if (def)
            mdb_free_tabledef(def);
    }
};

// The caller owns the result and has to free it, which both callers do by putting it straight into
// a Table. The columns need a call of their own, because looking up the table does not load them.
MdbTableDef *readTable(MdbHandle *mdb, const QString &name)
{
    QByteArray bytes = name.toUtf8();
    MdbTableDef *def = mdb_read_table_by_name(mdb, bytes.data(), MDB_TABLE);
    if (!def)
        throw Error(QStringLiteral("数据库中没有数据表 %1").arg(name));
    mdb_read_columns(def);
    return def;
}

QVariant valueOf(Kind kind, const char *bound, int length)
{
    const QByteArray bytes(bound, length);
    switch (kind) {
    case Kind::Text:
        return QString::fromUtf8(bytes);
    case Kind::YesNo:
        // Empty text counts as no, and so does 0; anything else is yes.
        return bytes.trimmed() != "0" && !bytes.trimmed().isEmpty();
    case Kind::Integer:
        // Text that is no number gives 0 here and for the two decimal kinds, not a null value.
        return bytes.trimmed().toLongLong();
    case Kind::Currency:
    case Kind::Number:
        return QString::fromLatin1(bytes).trimmed().toDouble();
    case Kind::DateTime: {
        const QString text = QString::fromLatin1(bytes).trimmed();
        // Tried with the time first, then as a date alone, which becomes midnight: 2020-03-05
        // gives 00:00 on that day. Text that fits neither form is passed on as text, so a date
        // column can deliver a string.
        QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!moment.isValid())
            moment = QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        return moment.isValid() ? QVariant(moment) : QVariant(text);
    }
    case Kind::Binary:
        return bytes;
    }
    return QVariant();
}

} // namespace accessdatabase_detail

Kind kindOfColumnType(int columnType)
{
    switch (columnType) {
    case MDB_BOOL:
        return Kind::YesNo;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return Kind::Integer;
    case MDB_MONEY:
        return Kind::Currency;
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return Kind::Number;
    case MDB_DATETIME:
        return Kind::DateTime;
    case MDB_BINARY:
    case MDB_OLE:
        return Kind::Binary;
    // Text and memo columns end here, together with every type not named above.
    default:
        return Kind::Text;
    }
}

std::unique_ptr<Database> Database::open(const QString &path)
{
    using namespace accessdatabase_detail;
    // Checked before the file is read: closing a descriptor of a live data file drops SQLite's
    // locks on it.
    if (Db::isLiveDataFile(path))
        throw Error(Db::liveDataFileMessage(path));
    if (!looksLikeAccess(path))
        throw Error(QStringLiteral("%1 不是 Access 数据库文件").arg(path));
    // The older edition wrote its Jet 3 texts in the Chinese code page.
    if (qEnvironmentVariableIsEmpty("MDB_JET3_CHARSET"))
        qputenv("MDB_JET3_CHARSET", "GBK");
    // Owned from here on, so the throw below closes a handle that did open. The code page has to
    // be set by now, as mdbtools looks it up while opening; a value already in the environment is
    // kept.
    auto handle = std::make_unique<Handle>();
    handle->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    // The catalog read here is the one tables() walks and the one table names are looked up in.
    if (!handle->mdb || !mdb_read_catalog(handle->mdb, MDB_TABLE))
        throw Error(QStringLiteral("%1 不是 Access 数据库文件").arg(path));
    // Must agree with the buffers in forEachRow, which are one byte larger than this limit.
    mdb_set_bind_size(handle->mdb, BindSize);
    // This is the format valueOf parses first; changing only one of the two would turn dates into
    // plain text.
    mdb_set_date_fmt(handle->mdb, "%Y-%m-%d %H:%M:%S");
    return std::unique_ptr<Database>(new Database(std::move(handle)));
}

Database::Database(std::unique_ptr<Handle> handle)
    : m_handle(std::move(handle))
{
}

// Defined here because destroying the unique_ptr needs the complete Handle.
Database::~Database() = default;

QStringList Database::tables() const
{
    QStringList names;
    MdbHandle *mdb = m_handle->mdb;
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        // Leaves out the system tables that Access keeps in the same catalog.
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
            names.append(QString::fromUtf8(entry->object_name));
    }
    return names;
}

// The columns come in the same order as the values forEachRow delivers, so the two can be matched
// by index.
QList<Column> Database::columns(const QString &table) const
{
    accessdatabase_detail::Table read{accessdatabase_detail::readTable(m_handle->mdb, table)};
    QList<Column> columns;
    for (unsigned int i = 0; i < read.def->num_cols; ++i) {
        auto *column = static_cast<MdbColumn *>(g_ptr_array_index(read.def->columns, i));
        columns.append({QString::fromUtf8(column->name), kindOfColumnType(column->col_type)});
    }
    return columns;
}

void Database::forEachRow(const QString &table,
                          const std::function<void(const QVariantList &)> &row) const
{
    using namespace accessdatabase_detail;
    Table read{readTable(m_handle->mdb, table)};
    const unsigned int count = read.def->num_cols;
    // Each column gets its own buffer of about 256 KB, so a table of 40 columns takes some 10 MB
    // during the read. mdbtools keeps pointers into the buffers and lengths, so neither may be
    // resized once the columns are bound.
    std::vector<std::vector<char>> buffers(count, std::vector<char>(BindSize + 1));
    std::vector<int> lengths(count, 0);
    std::vector<Kind> kinds;
    for (unsigned int i = 0; i < count; ++i) {
        auto *column = static_cast<MdbColumn *>(g_ptr_array_index(read.def->columns, i));
        kinds.push_back(kindOfColumnType(column->col_type));
        // mdbtools counts columns from 1, while the vectors count from 0.
        mdb_bind_column(read.def, int(i) + 1, buffers[i].data(), &lengths[i]);
    }
    mdb_rewind_table(read.def);
    while (mdb_fetch_row(read.def)) {
        QVariantList values;
        for (unsigned int i = 0; i < count; ++i) {
            // Length 0 stands for no value, so an empty text also arrives as a null QVariant.
            // Yes/no columns are exempt and become false, so they are not delivered as null.
            if (lengths[i] <= 0 && kinds[i] != Kind::YesNo)
                values.append(QVariant());
            else
                values.append(valueOf(kinds[i], buffers[i].data(), lengths[i]));
        }
        // Called while the table is still being read, with values copied out of the buffers, so
        // the callback may keep them after the next fetch overwrites the buffers.
        row(values);
    }
}

} // namespace Access
