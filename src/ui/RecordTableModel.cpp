#include "ui/RecordTableModel.h"

#include "platform/text/TextUtil.h"
#include "ui/ExportGridToExcel.h"

#include <QSqlRecord>

#include <algorithm>

namespace recordtablemodel_detail {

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
        return false;
    }
}

// Order of two values of one field: empty first, numbers by value, texts without regard to
// case.
int compareValues(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (isNumeric(a) && isNumeric(b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

} // namespace recordtablemodel_detail

RecordTableModel::RecordTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

void RecordTableModel::setColumns(const QList<RecordColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void RecordTableModel::setRows(const Db::Rows &rows)
{
    beginResetModel();
    m_rows = rows;
    m_sortText.clear();
    endResetModel();
}

QVariant RecordTableModel::value(int row, const QString &field) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    return m_rows.at(row).value(field);
}

QString RecordTableModel::nextSortText(const QString &current, const QString &field)
{
    if (current.startsWith(field) && !current.contains(QLatin1String("DESC")))
        return field + QStringLiteral(" DESC");
    return field + QStringLiteral(" ASC");
}

void RecordTableModel::sortByField(const QString &field)
{
    const QString sortText = nextSortText(m_sortText, field);
    const bool descending = sortText.endsWith(QLatin1String("DESC"));
    beginResetModel();
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const QSqlRecord &a, const QSqlRecord &b) {
        const int order = recordtablemodel_detail::compareValues(a.value(field), b.value(field));
        return descending ? order > 0 : order < 0;
    });
    m_sortText = sortText;
    endResetModel();
}

QString RecordTableModel::valueText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double)
        return Text::generalNumber(value.toDouble());
    return value.toString();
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
        const QVariant value = m_rows.at(index.row()).value(column.field);
        switch (column.kind) {
        case RecordColumn::Kind::Mark:
            return value.toInt() != 0 ? QStringLiteral("√") : QStringLiteral("×");
        case RecordColumn::Kind::Flag:
            return value.toInt() != 0 ? QStringLiteral("true") : QStringLiteral("false");
        case RecordColumn::Kind::Text:
            // Numbers stay numbers, so that an export writes them as such; the grid's
            // delegate shows them in their general form.
            return recordtablemodel_detail::isNumeric(value) ? value : QVariant(valueText(value));
        }
        return QVariant();
    }
    case Qt::TextAlignmentRole:
        if (column.kind == RecordColumn::Kind::Mark)
            return QVariant(Qt::AlignLeft | Qt::AlignTop);
        return QVariant();
    case Qt::BackgroundRole:
        return column.background.isValid() ? QVariant(column.background) : QVariant();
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
