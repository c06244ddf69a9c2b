#pragma once

#include "platform/db/Database.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>

// One column of a record list: its title, the field it shows and how.
struct RecordColumn
{
    enum class Kind {
        Text, // the field's text; numbers in their general form
        Mark, // a yes/no field shown as "√" or "×"
        Flag, // a yes/no field shown as "true" or "false"
    };

    QString title;
    QString field;
    int width = 0;
    QColor background; // invalid: the grid's own
    Kind kind = Kind::Text;
};

// Rows of a query, fully read, shown under a fixed set of columns. The rows can be sorted in
// memory by one field without a new query.
class RecordTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RecordTableModel(QObject *parent = nullptr);

    void setColumns(const QList<RecordColumn> &columns);
    const QList<RecordColumn> &columns() const { return m_columns; }

    // Replaces the rows; the sort text is forgotten.
    void setRows(const Db::Rows &rows);
    const QSqlRecord &record(int row) const { return m_rows.at(row); }
    QVariant value(int row, const QString &field) const;

    // The sort in force, as a data set states it ("Name ASC", "Stock DESC"); empty for the
    // order of the query.
    const QString &sortText() const { return m_sortText; }
    // Sorts by `field`: ascending, or descending when the rows are sorted ascending by it
    // already. Rows with equal values keep their order.
    void sortByField(const QString &field);
    // The sort text that follows `current` when the title of `field` is clicked.
    static QString nextSortText(const QString &current, const QString &field);

    // The text of a value as the lists show it.
    static QString valueText(const QVariant &value);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<RecordColumn> m_columns;
    Db::Rows m_rows;
    QString m_sortText;
};
