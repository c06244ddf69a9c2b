#pragma once

#include "platform/db/Database.h"
#include "ui/ListRowsModel.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One column of a record list: its title, the field it shows and how.
struct RecordColumn
{
    // Flag and TrueFalse show a yes/no field as a tick (a check state, not text); their text
    // (text(), a sort by the shown texts, an export) is "true"/"false" or "True"/"False", as a
    // data field gives it. Mark keeps the order lines' own marks.
    enum class Kind {
        Text,     // the field's text; numbers in their general form
        Mark,     // a yes/no field shown as the text "√" or "×"
        Flag,     // a yes/no field shown as a tick; text "true" or "false"
        TrueFalse // a yes/no field shown as a tick; text "True" or "False"
    };

    QString title;
    QString field;
    int width = 0;
    QColor background; // invalid: the grid's own
    Kind kind = Kind::Text;
    Qt::Alignment alignment = {}; // empty: the grid's own
    QColor foreground;            // invalid: the grid's own
    // A sort by the field compares the numbers its texts begin with ("9.50%" before
    // "120.00%"), not the texts.
    bool sortsByNumber = false;
};

// Rows of a query, fully read, shown under a set of columns. Every field of the rows stays
// readable by name, shown or not. The rows can be sorted in memory without a new query, and
// may carry a tick each (in the first column, ListRowsModel), which moves with its row. A
// yes/no column (Flag, TrueFalse) holds a check state that the user cannot change, and its text
// under GridCellTextRole.
class RecordTableModel : public ListRowsModel
{
    Q_OBJECT

public:
    explicit RecordTableModel(QObject *parent = nullptr);

    void setColumns(const QList<RecordColumn> &columns);
    const QList<RecordColumn> &columns() const { return m_columns; }
    // Gives every column that shows `field` (letter case ignored) this kind and background.
    void setFieldLook(const QString &field, RecordColumn::Kind kind,
                      const QColor &background = QColor());
    // A mark before the text of the first column, chosen by the row (a null icon: none).
    using RowIcon = std::function<QIcon(const QSqlRecord &row)>;
    void setRowIcon(RowIcon icon) { m_rowIcon = std::move(icon); }

    // Replaces the rows; the sort text and the ticks are forgotten.
    void setRows(const Db::Rows &rows);
    // The same for rows read as a set (a page of a list): each row becomes a record only when
    // record() asks for it.
    void setRowSet(const Db::RowSet &rows);
    const QSqlRecord &record(int row) const;
    // Rewrites one row, for instance from a fresh read after an edit; its tick stays.
    void setRecord(int row, const QSqlRecord &record);
    // Removes one row with its tick.
    void removeRecord(int row);
    // Adds rows at the end, unticked; the rows already there keep their order and ticks.
    void appendRecords(const Db::Rows &records);
    // The same for a further part of the statement whose rows are on show (the same columns).
    void appendRowSet(const Db::RowSet &rows);
    // A field of a row, shown or not; invalid for a row or field that does not exist.
    QVariant value(int row, const QString &field) const;
    // A field of a row as text: as its column shows it when one does, else as valueText().
    QString text(int row, const QString &field) const;
    // The text a cell shows.
    QString text(int row, int column) const;
    // For each of `columns`, the row whose text there takes the most room, counting a character
    // of East Asian width (Chinese above all) as two: a value a fit of the first rows cannot
    // see. Cells of numbers are passed by; -1 where no row holds text.
    QList<int> longestTextRows(const QList<int> &columns) const;

    // The sort in force, as a data set states it ("Name ASC", "Stock DESC"); empty for the
    // order of the query.
    const QString &sortText() const { return m_sortText; }
    // Sorts by `field`: ascending, or descending when the rows are sorted ascending by it
    // already. Rows with equal values keep their order.
    void sortByField(const QString &field);
    // The sort text that follows `current` when the title of `field` is clicked.
    static QString nextSortText(const QString &current, const QString &field);
    // Sorts by the texts `column` shows, compared as CompareListTexts does. Rows with equal
    // texts keep their order.
    void sortByShownText(int column, Qt::SortOrder order);
    // Sorts by the numbers `column` shows, compared at the ten-thousandth: values alike there
    // count as equal (and keep their order), a text that is no number counts as 0. A figure
    // with more digits than a double holds (a sum shown as 42395556300748.4414) orders exactly.
    void sortByShownNumber(int column, Qt::SortOrder order);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

protected:
    void reorderRows(const QList<int> &order) override;

private:
    int columnOfField(const QString &field) const;
    static QString shownText(const RecordColumn &column, const QVariant &value);
    // The value `column` shows in `row`.
    QVariant cellValue(int row, int column) const;
    void findSetColumns();

    // A row: its record, or its place in m_sets until a record is asked for or set.
    struct Row
    {
        int set = -1;
        int setRow = -1;
        mutable std::optional<QSqlRecord> record;
    };
    // Whether the cell shows the check state of a yes/no value instead of text.
    bool isYesNoCell(const QModelIndex &index) const;

    QList<RecordColumn> m_columns;
    QList<Row> m_rows;
    // The sets read: one, or the parts of one statement, all with the same columns.
    QList<Db::RowSet> m_sets;
    QList<int> m_setColumns; // per shown column: its column in the sets, or -1
    QString m_sortText;
    RowIcon m_rowIcon;
};
