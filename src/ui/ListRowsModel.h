#pragma once

#include <QAbstractTableModel>
#include <QList>

#include <functional>

// What every list model of the kit shares: a tick per row in the first column, when the list
// offers ticks, and sorting the rows in memory. A sort is stable (rows it holds equal keep their
// order); the ticks go with their rows, and views keep their current and selected rows where
// those rows went. A subclass keeps the rows themselves and tells this part when their number
// changes (untickAll after a new set of rows, forgetTick when one goes).
//
// Rows a window's own command takes out (removeListRow) or adds (appendListRows) are reported
// with listRowsChanged, so the figures under the list (ListCounts.h) follow them; a new load
// is none of those.
class ListRowsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ListRowsModel(QObject *parent = nullptr);

    // With `on` the first column offers a tick box per row.
    void setTickable(bool on);
    bool isTickable() const { return m_tickable; }
    bool isTicked(int row) const;
    void setTicked(int row, bool ticked);
    void tickAll();
    void invertTicks();
    // The ticked rows, first to last.
    QList<int> tickedRows() const;

    // Puts the rows in the order `before(a, b)` gives for rows a and b.
    void sortRows(const std::function<bool(int a, int b)> &before);

    // A list that fills its rows in parts while the window is idle reads the rest with
    // `complete` before anything acts on every row (全选, 反选, a sort: the subclass's sorts
    // call completeRows() first; an export) and before the window's own command adds rows, so
    // that they come after every row of the load. A row the window takes out goes at once: the
    // parts still to come are read from the key of the last row read, wherever the rows stand.
    void setCompleteRows(std::function<void()> complete) { m_complete = std::move(complete); }
    void completeRows();

    // The text of a value as the lists show it: numbers in their general form (a stored amount
    // as the ten-thousandths it holds), a MoneyFigure as its exact text, nothing for null.
    static QString valueText(const QVariant &value);

    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // The window took rows out of the list (`change` < 0) or added some (`change` > 0) without
    // reading it anew.
    void listRowsChanged(int change);

protected:
    // The check state of a tick box (the first column of a list with ticks); invalid elsewhere.
    QVariant tickState(const QModelIndex &index) const;
    // The rows are now `count` new ones, none ticked.
    void untickAll(int count);
    // Row `row` is gone.
    void forgetTick(int row);
    // `count` new rows, none ticked, were added at the end.
    void addUntickedRows(int count);
    // Takes row `row` out of the subclass's `rows`, with its tick, as views need it.
    template <typename Row> void removeListRow(QList<Row> &rows, int row)
    {
        if (row < 0 || row >= rows.size())
            return;
        beginRemoveRows(QModelIndex(), row, row);
        rows.removeAt(row);
        forgetTick(row);
        endRemoveRows();
        emit listRowsChanged(-1);
    }
    // Adds `added` at the end of the subclass's `rows`, unticked, as views need it.
    template <typename Row> void appendListRows(QList<Row> &rows, const QList<Row> &added)
    {
        if (added.isEmpty())
            return;
        completeRows();
        appendLoadedRows(rows, added);
        emit listRowsChanged(int(added.size()));
    }
    // The same for a further part of a load, which changes no count.
    template <typename Row> void appendLoadedRows(QList<Row> &rows, const QList<Row> &added)
    {
        if (added.isEmpty())
            return;
        beginInsertRows(QModelIndex(), int(rows.size()), int(rows.size() + added.size()) - 1);
        rows.append(added);
        addUntickedRows(int(added.size()));
        endInsertRows();
    }
    // Puts the subclass's rows in the new order: row i takes the row that stood at order[i].
    virtual void reorderRows(const QList<int> &order) = 0;

private:
    QList<bool> m_ticks;
    bool m_tickable = false;
    std::function<void()> m_complete;
};

// `rows` in a new order: row i is the one that stood at order[i] (for reorderRows).
template <typename Row> QList<Row> Reordered(const QList<Row> &rows, const QList<int> &order)
{
    QList<Row> reordered;
    reordered.reserve(order.size());
    for (int from : order)
        reordered.append(rows.at(from));
    return reordered;
}
