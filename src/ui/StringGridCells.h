#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

// The cells of a string grid of the entry windows, without the screen: rows of text cells at
// fixed column positions. Row 0 holds the captions and column 0 the row numbers; rows 1 to
// lineRows() are the lines. The current cell is the one last selected (row 1, column 1 at
// first). StringGridView shows the cells and hands the table's events to the four handlers
// below, which each kind of grid fills with its own rules.
class StringGridCells : public QObject
{
    Q_OBJECT

public:
    struct Shape
    {
        QStringList captions; // by column; column 0 has none
        QList<int> widths;    // default widths by column, column 0 included
        int lineRows = 499;
        int rowHeight = 19;
        bool widthsDraggable = true;
    };

    explicit StringGridCells(const Shape &shape, QObject *parent = nullptr);

    int rowCount() const { return m_lineRows + 1; }
    int columnCount() const { return int(m_widths.size()); }
    int lineRows() const { return m_lineRows; }
    int rowHeight() const { return m_rowHeight; }
    bool widthsDraggable() const { return m_widthsDraggable; }

    // setCell writes as the program does (loaders, imports): no rule runs. Writes outside the
    // grid are ignored, reads outside it give "".
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    // Empties every cell of the lines; captions and row numbers stay.
    void clearLines();
    // Replaces the lines with `lines` (each the texts of columns 1 on), as many lines as given
    // and at least one, for a grid that holds exactly the rows it lists. A current cell beyond
    // the new lines moves to row 1.
    void setLines(const QList<QStringList> &lines);
    // Adds `lines` after the last line of such a grid (a list read in parts), leaving the
    // lines above, the current cell and the editor as they are.
    void appendLines(const QList<QStringList> &lines);

    // Lines are the rows whose first column (the goods number) is filled.
    bool isLine(int row) const { return !cell(row, 1).isEmpty(); }
    // The first row that is no line; 0 when every row is one.
    int firstFreeRow() const;
    // The first row holding `goodsNO` with `spec` in `specColumn`; 0 for none.
    int rowOf(const QString &goodsNO, int specColumn, const QString &spec) const;
    // Says that no row is free for another goods.
    void reportFull() const;

    int currentRow() const { return m_row; }
    int currentColumn() const { return m_column; }
    // Whether the editor stands open on the current cell.
    bool editingInPlace() const { return m_editing; }

    // Widths by column, column 0 included.
    const QList<int> &columnWidths() const { return m_widths; }
    void setColumnWidth(int column, int width);

    // The table's events: a cell is about to become current; the current cell's editor text
    // changed (at every keystroke); a character was typed in the grid (Enter is '\r'); a
    // double click on a cell.
    virtual void selectCell(int row, int column) = 0;
    virtual void editText(int row, int column, const QString &text) = 0;
    virtual void keyPress(QChar key) = 0;
    virtual void doubleClick() = 0;

    // The colour behind a cell of the lines; invalid for the table's own.
    virtual QColor cellBackground(int row, int column) const;

signals:
    void cellChanged(int row, int column);
    void linesReset();
    // The number of lines is about to change, and has changed (setLines).
    void lineCountAboutToChange();
    void lineCountChanged();
    // Lines `first` to `last` are about to be added after the others, and have been
    // (appendLines).
    void linesAboutToBeAppended(int first, int last);
    void linesAppended();
    void currentCellChanged(int row, int column);
    // The editor or a widget over the current cell changed.
    void overlaysChanged();
    void repaintRequested();
    void columnWidthsChanged();

protected:
    QVector<QStringList> m_cells;
    QList<int> m_widths;
    int m_row = 1;
    int m_column = 1;
    bool m_editing = true;

private:
    int m_lineRows;
    int m_rowHeight;
    bool m_widthsDraggable;
};
