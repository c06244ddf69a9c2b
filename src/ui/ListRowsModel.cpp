/*
 * Keeps one tick per row beside the rows a subclass holds, and sorts the two together. The bounds
 * checks go by the length of the tick list, so the subclass has to report a change in its rows
 * through untickAll, addUntickedRows or forgetTick. A click on a tick box comes in through setData
 * and ends in setTicked, as do tickAll and invertTicks, so views hear of the new tick from one
 * place.
 */
#include "ui/ListRowsModel.h"

#include "platform/text/TextUtil.h"

#include <algorithm>
#include <numeric>

ListRowsModel::ListRowsModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

void ListRowsModel::setTickable(bool on)
{
    beginResetModel();
    m_tickable = on;
    endResetModel();
}

bool ListRowsModel::isTicked(int row) const
{
    return row >= 0 && row < m_ticks.size() && m_ticks.at(row);
}

void ListRowsModel::setTicked(int row, bool ticked)
{
    // A tick that already stands as asked sends no signal, so ticking all of a mostly ticked list
    // repaints little.
    if (row < 0 || row >= m_ticks.size() || m_ticks.at(row) == ticked)
        return;
    m_ticks[row] = ticked;
    // The whole row: a ticked row may be drawn in other colours.
    emit dataChanged(index(row, 0), index(row, qMax(0, columnCount() - 1)), {Qt::CheckStateRole});
}

void ListRowsModel::tickAll()
{
    completeRows();
    for (int row = 0; row < m_ticks.size(); ++row)
        setTicked(row, true);
}

void ListRowsModel::invertTicks()
{
    // Rows still to be read must be in before the loop, or they would arrive later without having
    // been inverted.
    completeRows();
    for (int row = 0; row < m_ticks.size(); ++row)
        setTicked(row, !m_ticks.at(row));
}

QList<int> ListRowsModel::tickedRows() const
{
    QList<int> rows;
    for (int row = 0; row < m_ticks.size(); ++row) {
        if (m_ticks.at(row))
            rows.append(row);
    }
    return rows;
}

void ListRowsModel::completeRows()
{
    if (m_complete)
        m_complete();
}

// `before` is given row numbers as they stood before the sort, so the subclass's rows must not
// move until reorderRows. If order is {2, 0, 1}, old row 2 comes first and newRowOf becomes {1, 2,
// 0}.
void ListRowsModel::sortRows(const std::function<bool(int, int)> &before)
{
    QList<int> order(rowCount());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), before);

    // Views may set up persistent indexes in answer to this signal, so the list of them is read
    // only after it.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> newRowOf(order.size());
    QList<bool> ticks;
    ticks.reserve(order.size());
    for (int i = 0; i < order.size(); ++i) {
        newRowOf[order.at(i)] = i;
        ticks.append(m_ticks.value(order.at(i)));
    }
    reorderRows(order);
    m_ticks = ticks;
    // Views keep their current and selected rows where those rows went.
    const QModelIndexList oldIndexes = persistentIndexList();
    QModelIndexList after;
    after.reserve(oldIndexes.size());
    for (const QModelIndex &old : oldIndexes)
        after.append(index(newRowOf.value(old.row(), old.row()), old.column()));
    changePersistentIndexList(oldIndexes, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QString ListRowsModel::valueText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double)
        return Text::generalNumber(value.toDouble());
    return value.toString();
}

bool ListRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !m_tickable || !index.isValid() || index.column() != 0 ||
        index.row() >= m_ticks.size())
        return false;
    // A partly checked value counts as unticked.
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags ListRowsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (m_tickable && index.isValid() && index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant ListRowsModel::tickState(const QModelIndex &index) const
{
    if (!m_tickable || index.column() != 0 || index.row() < 0 || index.row() >= m_ticks.size())
        return QVariant();
    return m_ticks.at(index.row()) ? Qt::Checked : Qt::Unchecked;
}

void ListRowsModel::untickAll(int count)
{
    // Sends no signal: views learn of the cleared ticks from what the subclass emits around the
    // call.
    m_ticks = QList<bool>(count, false);
}

void ListRowsModel::addUntickedRows(int count)
{
    m_ticks.append(QList<bool>(count, false));
}

void ListRowsModel::forgetTick(int row)
{
    // The ticks after `row` move up by one, as the rows themselves do.
    if (row >= 0 && row < m_ticks.size())
        m_ticks.removeAt(row);
}
