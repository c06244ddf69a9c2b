#pragma once

#include "ui/ListTable.h"
#include "ui/PartFill.h"
#include "ui/RecordTableModel.h"

#include <QSignalBlocker>
#include <QStringList>

// A read-only list of records with whole-row selection, as the list windows, pickers and
// viewers use it. Loading rows makes the first one current; every move of the current row is
// reported. Its columns may come from a column layout of the user (GridLayout), whose widths
// the grid can store back.
class RecordGrid : public ListTable
{
    Q_OBJECT

public:
    // What a click on a column title does.
    enum class TitleSort {
        None,
        // Sorts the loaded rows by the column's field, ascending first, as a data set does
        // (sortText() of the model); the first row becomes current.
        ByField,
        // Sorts the loaded rows by the texts the column shows, descending first, then the
        // other way at each further click; a click on another column starts descending again.
        // The title shows the order, and keeps showing it when rows are loaded again, since the
        // next click goes on from it. Rows keep their ticks, selection and current mark.
        ByShownText,
    };

    explicit RecordGrid(QWidget *parent = nullptr);

    RecordTableModel *records() const { return m_model; }
    // Columns with their widths; a width is widened to what the column's title needs, so no
    // title is cut.
    void setColumns(const QList<RecordColumn> &columns);
    void setRows(const Db::Rows &rows);
    // Rows read as a set (a page of a list). With `rest`, the rows after them follow part by
    // part while the window is idle, as with fillInParts.
    void setRowSet(const Db::RowSet &rows, PartFiller::Reader rest = {});
    // A long list: shows the first rows of `query` on `connName` at once (the first current)
    // and appends the others part by part while the window is idle, each part read from the
    // last row's key on (PartFiller). A title sort, finishFill() and a new load take what is
    // left first or drop it; filled() tells when the last part is in. A statement whose rows
    // cost much each (groups over many lines) takes fewer rows in a part, so that no idle step
    // holds the window long. The first part is a screenful (PartFiller::FirstPart).
    static constexpr int RowsInPart = 2000;
    void fillInParts(const QString &connName, const PartedQuery &query,
                     int rowsInPart = RowsInPart);
    void finishFill();
    bool isFilling() const;

    // Fits the columns to the rows loaded (the first few hundred, the last, where a total row
    // stands, and in each column the one with the longest text): a column of figures and codes
    // (amounts, counts, dates, numbers, addresses) becomes as wide as its widest value or its
    // title; a column of words (Chinese names and remarks) keeps the width it was made with,
    // or less where its values are shorter, but no less than its widest figure, and more where
    // the list has room to spare. When the columns are wider than the list, the columns of
    // words give up room, the widest first, down to a few characters, so that every figure and
    // the last column show. Nothing changes while the list is empty.
    void fitColumnsToRows();

    // Shows the columns of the layout `gridName` (LoadGridLayout: the user's own layout, else
    // the built-in one) that rows of `fields` can fill, with the layout's titles and widths
    // (kept as stored, also when narrower than a title):
    // text columns, and ticks for the yes/no fields lists offer (启用发货地址, 黑名单).
    // Further looks per field through records()->setFieldLook().
    void useLayout(const QString &gridName, const QStringList &fields);
    const QString &layoutName() const { return m_layoutName; }
    // Stores the columns shown, in their order and with their current widths, as the user's
    // own layout of layoutName() (one transaction); the list opens with it from then on.
    void saveLayout() const;

    bool isEmpty() const { return m_model->rowCount() == 0; }
    // The current row (from 0), or -1 for none.
    int currentRow() const;
    // The selected row, or -1 when no row is selected (the current row need not be).
    int selectedRow() const;
    // A field of the current row; invalid when there is none.
    QVariant currentValue(const QString &field) const;
    QSqlRecord currentRecord() const;
    // Makes `row` current when it exists.
    void moveTo(int row);

    // Whether loading rows selects the first row along with making it current (the default),
    // or only puts the current mark on it.
    void setLoadSelectsFirstRow(bool on) { m_loadSelectsFirstRow = on; }
    // A wheel turn moves the current row by one (up when turned away from the user) instead
    // of scrolling.
    void setWheelMovesRow(bool on) { m_wheelMovesRow = on; }
    void setTitleSort(TitleSort sort) { m_titleSort = sort; }
    // Sorts as a click on the title of `column` does under ByShownText.
    void sortByTitle(int column);
    // Columns that ByShownText compares as numbers (sortByShownNumber of the model).
    void setNumericColumns(const QList<int> &columns) { m_numericColumns = columns; }

signals:
    // The current row changed, or rows were loaded (row -1 when the list is empty).
    void rowMoved(int row);
    // A double-click anywhere in the list, also when it is empty.
    void gridDoubleClicked();
    // Enter (or Return) pressed in the list.
    void enterPressed();
    // The rows were sorted by a title click under ByShownText.
    void titleSorted(int column, bool ascending);
    // The last part of fillInParts is in.
    void filled();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void titleClicked(int section);
    // Where the parts of a fill go: the end of the rows.
    PartFiller::Sink appendPart();
    // After a load: the first row current, and one move reported.
    void makeFirstRowCurrent(QSignalBlocker &blocker);
    void applyColumns(const QList<RecordColumn> &columns, bool widenToTitles);
    // The width the title of `column` needs in the header.
    int titleWidth(int column) const;
    // The text a cell shows.
    QString shownText(const QModelIndex &index) const;

    RecordTableModel *m_model = nullptr;
    PartFiller *m_filler = nullptr;
    QString m_layoutName;
    bool m_loadSelectsFirstRow = true;
    bool m_wheelMovesRow = false;
    TitleSort m_titleSort = TitleSort::None;
    QList<int> m_numericColumns;
};
