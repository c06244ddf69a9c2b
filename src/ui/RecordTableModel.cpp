#include "ui/RecordTableModel.h"

#include "core/MoneyText.h"
#include "core/TextHelpers.h"
#include "platform/text/TextUtil.h"
#include "ui/ExportGridToExcel.h"

#include <QRegularExpression>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>

namespace recordtablemodel_detail {

// The room a text takes in characters, one of East Asian width (U+2E80 on) counted as two.
qsizetype textRoom(QStringView text)
{
    qsizetype room = 0;
    for (const QChar c : text) {
        if (!c.isLowSurrogate())
            room += c.unicode() >= 0x2E80 ? 2 : 1;
    }
    return room;
}

// The same for UTF-8 bytes: three-byte characters from U+2E80 (lead byte E2 BA on) and
// four-byte ones count as two, continuation bytes as nothing.
qsizetype textRoom(QByteArrayView utf8)
{
    qsizetype room = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto byte = quint8(utf8[i]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const bool wide =
            byte >= 0xE3 || (byte == 0xE2 && i + 1 < utf8.size() && quint8(utf8[i + 1]) >= 0xBA);
        room += wide ? 2 : 1;
    }
    return room;
}

bool isNumeric(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return HoldsMoneyFigure(value);
    }
}

// A number of a column that also holds figures, as a figure: a double as the amount a currency
// column keeps of it, a whole number as itself (a ULongLong, which no list holds, as a double).
QVariant asFigure(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::ULongLong:
        return QVariant::fromValue(MoneyFigure::of(value.toDouble()));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return QVariant::fromValue(MoneyFigure::ofWhole(value.toLongLong()));
    default:
        return value;
    }
}

// Order of two values of one field: empty first, numbers by value, texts without regard to
// case. Figures compare exactly, with each other and with the numbers beside them (asFigure).
int compareValues(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (HoldsMoneyFigure(a) && HoldsMoneyFigure(b)) {
        const MoneyFigure x = a.value<MoneyFigure>();
        const MoneyFigure y = b.value<MoneyFigure>();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (isNumeric(a) && isNumeric(b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

// The number a shown text stands for, as a figure at the ten-thousandth; a text that is no number
// is 0.
MoneyFigure shownFigure(const QString &text)
{
    if (const std::optional<MoneyFigure> figure = MoneyFigure::fromText(text))
        return *figure;
    double number = 0;
    return Text::parseNumber(text, &number) ? MoneyFigure::of(number) : MoneyFigure();
}

// The number a text begins with ("12.50%" gives 12.5); empty stays empty, a text without one
// is 0.
QVariant leadingNumber(const QVariant &value)
{
    if (value.isNull())
        return value;
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch match = number.match(value.toString());
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

} // namespace recordtablemodel_detail

RecordTableModel::RecordTableModel(QObject *parent)
    : ListRowsModel(parent)
{}

void RecordTableModel::setColumns(const QList<RecordColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    findSetColumns();
    endResetModel();
}

void RecordTableModel::setFieldLook(const QString &field, RecordColumn::Kind kind,
                                    const QColor &background)
{
    for (int i = 0; i < m_columns.size(); ++i) {
        RecordColumn &column = m_columns[i];
        if (column.field.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        column.kind = kind;
        column.background = background;
        if (!m_rows.isEmpty())
            emit dataChanged(index(0, i), index(rowCount() - 1, i));
    }
}

void RecordTableModel::setRows(const Db::Rows &rows)
{
    beginResetModel();
    m_sets.clear();
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (const QSqlRecord &record : rows)
        m_rows.append(Row{-1, -1, record});
    findSetColumns();
    untickAll(int(rows.size()));
    m_sortText.clear();
    endResetModel();
}

void RecordTableModel::setRowSet(const Db::RowSet &rows)
{
    beginResetModel();
    m_sets = {rows};
    m_rows.clear();
    m_rows.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row)
        m_rows.append(Row{0, row, std::nullopt});
    findSetColumns();
    untickAll(rows.rowCount());
    m_sortText.clear();
    endResetModel();
}

const QSqlRecord &RecordTableModel::record(int row) const
{
    const Row &at = m_rows.at(row);
    if (!at.record)
        at.record = m_sets.at(at.set).record(at.setRow);
    return *at.record;
}

void RecordTableModel::setRecord(int row, const QSqlRecord &record)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row].record = record;
    if (!m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void RecordTableModel::removeRecord(int row)
{
    removeListRow(m_rows, row);
}

void RecordTableModel::appendRecords(const Db::Rows &records)
{
    QList<Row> added;
    added.reserve(records.size());
    for (const QSqlRecord &record : records)
        added.append(Row{-1, -1, record});
    appendListRows(m_rows, added);
}

void RecordTableModel::appendRowSet(const Db::RowSet &rows)
{
    if (rows.isEmpty())
        return;
    m_sets.append(rows);
    findSetColumns();
    const int set = int(m_sets.size()) - 1;
    QList<Row> added;
    added.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row)
        added.append(Row{set, row, std::nullopt});
    appendLoadedRows(m_rows, added);
}

QVariant RecordTableModel::value(int row, const QString &field) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    const Row &at = m_rows.at(row);
    return at.record ? at.record->value(field) : m_sets.at(at.set).value(at.setRow, field);
}

QString RecordTableModel::text(int row, const QString &field) const
{
    const int column = columnOfField(field);
    if (column >= 0)
        return text(row, column);
    return valueText(value(row, field));
}

QString RecordTableModel::text(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return QString();
    return shownText(m_columns.at(column), cellValue(row, column));
}

QList<int> RecordTableModel::longestTextRows(const QList<int> &columns) const
{
    using recordtablemodel_detail::textRoom;
    QList<int> longest(columns.size(), -1);
    QList<qsizetype> most(columns.size(), -1);
    QList<int> setColumns;
    for (const int column : columns)
        setColumns << m_setColumns.value(column, -1);
    // Row by row, every column asked of a row at once: a long list is gone through once.
    for (int row = 0; row < m_rows.size(); ++row) {
        const Row &at = m_rows.at(row);
        for (int i = 0; i < columns.size(); ++i) {
            const int column = columns.at(i);
            if (column < 0 || column >= m_columns.size())
                continue;
            qsizetype room = -1;
            if (!at.record && setColumns.at(i) >= 0) {
                // Read in place, without a string per cell. A text of n bytes takes n of room
                // at the most, so one no longer than the longest so far is not counted.
                const std::optional<QByteArrayView> bytes =
                    m_sets.at(at.set).textBytes(at.setRow, setColumns.at(i));
                if (bytes && bytes->size() > most.at(i))
                    room = textRoom(*bytes);
            } else {
                const QVariant value = cellValue(row, column);
                if (value.typeId() == QMetaType::QString)
                    room = textRoom(value.toString());
            }
            if (room > most.at(i)) {
                most[i] = room;
                longest[i] = row;
            }
        }
    }
    return longest;
}

QString RecordTableModel::nextSortText(const QString &current, const QString &field)
{
    // Only a sort by this very field turns round: "Count_sellback ASC" is no sort by "Count".
    if (current == field + QStringLiteral(" ASC"))
        return field + QStringLiteral(" DESC");
    return field + QStringLiteral(" ASC");
}

void RecordTableModel::sortByField(const QString &field)
{
    completeRows();
    const QString sortText = nextSortText(m_sortText, field);
    const bool descending = sortText.endsWith(QLatin1String("DESC"));
    const int column = columnOfField(field);
    const bool byNumber = column >= 0 && m_columns.at(column).sortsByNumber;
    QList<QVariant> values;
    values.reserve(m_rows.size());
    bool figures = false;
    for (int row = 0; row < m_rows.size(); ++row) {
        const QVariant cell = value(row, field);
        values.append(byNumber ? recordtablemodel_detail::leadingNumber(cell) : cell);
        figures = figures || HoldsMoneyFigure(values.last());
    }
    // A column of figures (a ledger's total row among its rows, say) orders them exactly.
    if (figures) {
        for (QVariant &cell : values)
            cell = recordtablemodel_detail::asFigure(cell);
    }
    sortRows([&](int a, int b) {
        const int order = recordtablemodel_detail::compareValues(values.at(a), values.at(b));
        return descending ? order > 0 : order < 0;
    });
    m_sortText = sortText;
}

void RecordTableModel::sortByShownText(int column, Qt::SortOrder order)
{
    completeRows();
    if (column < 0 || column >= m_columns.size())
        return;
    QStringList texts;
    texts.reserve(m_rows.size());
    for (int row = 0; row < m_rows.size(); ++row)
        texts.append(text(row, column));
    sortRows([&](int a, int b) {
        const int compared = CompareListTexts(texts.at(a), texts.at(b));
        return order == Qt::DescendingOrder ? compared > 0 : compared < 0;
    });
}

void RecordTableModel::sortByShownNumber(int column, Qt::SortOrder order)
{
    completeRows();
    if (column < 0 || column >= m_columns.size())
        return;
    QList<MoneyFigure> numbers;
    numbers.reserve(m_rows.size());
    for (int row = 0; row < m_rows.size(); ++row)
        numbers.append(recordtablemodel_detail::shownFigure(text(row, column)));
    sortRows([&](int a, int b) {
        return order == Qt::DescendingOrder ? numbers.at(b) < numbers.at(a)
                                            : numbers.at(a) < numbers.at(b);
    });
}

void RecordTableModel::reorderRows(const QList<int> &order)
{
    m_rows = Reordered(m_rows, order);
}

QVariant RecordTableModel::cellValue(int row, int column) const
{
    const Row &at = m_rows.at(row);
    if (at.record)
        return at.record->value(m_columns.at(column).field);
    return m_sets.at(at.set).value(at.setRow, m_setColumns.value(column, -1));
}

void RecordTableModel::findSetColumns()
{
    m_setColumns.clear();
    // Parts of one statement share their columns; a part read empty may know none.
    Db::RowSet columns;
    for (const Db::RowSet &set : std::as_const(m_sets))
        if (set.columnCount() > 0) {
            columns = set;
            break;
        }
    for (const RecordColumn &column : std::as_const(m_columns))
        m_setColumns.append(columns.columnIndex(column.field));
}

bool RecordTableModel::isYesNoCell(const QModelIndex &index) const
{
    const RecordColumn::Kind kind = m_columns.at(index.column()).kind;
    // The first column of a list with ticks keeps its text beside the row's tick.
    return (kind == RecordColumn::Kind::Flag || kind == RecordColumn::Kind::TrueFalse) &&
           !(isTickable() && index.column() == 0);
}

int RecordTableModel::columnOfField(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString RecordTableModel::shownText(const RecordColumn &column, const QVariant &value)
{
    switch (column.kind) {
    case RecordColumn::Kind::Mark:
        return value.toInt() != 0 ? QStringLiteral("√") : QStringLiteral("×");
    case RecordColumn::Kind::Flag:
        return value.toInt() != 0 ? QStringLiteral("true") : QStringLiteral("false");
    case RecordColumn::Kind::TrueFalse:
        if (value.isNull())
            return QString();
        return value.toInt() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case RecordColumn::Kind::Text:
        break;
    }
    return valueText(value);
}

int RecordTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RecordTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RecordTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return QVariant();
    const RecordColumn &column = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        if (isYesNoCell(index))
            return QVariant();
        const QVariant value = cellValue(index.row(), index.column());
        // Numbers of text columns stay numbers, so that an export writes them as such; the
        // grid's delegate shows them in their general form.
        if (column.kind == RecordColumn::Kind::Text && recordtablemodel_detail::isNumeric(value))
            return value;
        return shownText(column, value);
    }
    case Qt::CheckStateRole:
        if (isTickable() && index.column() == 0)
            return tickState(index);
        if (isYesNoCell(index)) {
            const QVariant value = cellValue(index.row(), index.column());
            // As its text: TrueFalse shows nothing for a null, Flag shows it unticked.
            if (value.isNull() && column.kind == RecordColumn::Kind::TrueFalse)
                return QVariant();
            return value.toInt() != 0 ? Qt::Checked : Qt::Unchecked;
        }
        return QVariant();
    case Qt::DecorationRole:
        if (m_rowIcon && index.column() == 0)
            return m_rowIcon(record(index.row()));
        return QVariant();
    case GridCellTextRole:
        if (isYesNoCell(index))
            return shownText(column, cellValue(index.row(), index.column()));
        return QVariant();
    case Qt::TextAlignmentRole:
        if (column.kind == RecordColumn::Kind::Mark)
            return QVariant(Qt::AlignLeft | Qt::AlignTop);
        if (isYesNoCell(index))
            return QVariant(Qt::AlignCenter);
        if (column.alignment != Qt::Alignment())
            return QVariant(column.alignment | Qt::AlignVCenter);
        return QVariant();
    case Qt::BackgroundRole:
        return column.background.isValid() ? QVariant(column.background) : QVariant();
    case Qt::ForegroundRole:
        return column.foreground.isValid() ? QVariant(column.foreground) : QVariant();
    default:
        return QVariant();
    }
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns.at(section).title;
    if (role == GridFieldNameRole)
        return m_columns.at(section).field;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QVariant();
}
