#pragma once

#include "ui/StringGridCells.h"

#include <QTableView>

class QFontMetrics;
class QHeaderView;
class QLineEdit;
class QPainter;
class QRect;

namespace stringgridview_detail {
class CellsModel;
}

// A string grid of the entry windows on a table view, over a StringGridCells that holds
// every rule: this class maps the table's events to the cells' handlers.
//
// An editor is kept open on the current cell while the cells say editingInPlace; every
// change of its text reaches editText and each character typed reaches keyPress. Enter and
// the arrows walk the cells, a double click reaches doubleClick. Row 0 and column 0 are the
// fixed caption row and row-number column. Columns never move; their widths are the cells'
// (a column the user resizes is written back).
//
// A kind of grid puts its own widgets over the current cell (a "..." button, a drop-down) in
// placeCellWidgets, which runs whenever the current cell, the scrolling or a width changes.
//
// A cell shows a text too wide for it cut at the right with "…", never as a shorter text that
// reads as another figure; while it has the focus the editor reaches over the next cells as far
// as its text needs, and shows the start of a text that is wider than the whole view. Once the
// focus leaves the grid (Tab, a click elsewhere) it keeps to its own cell, showing the text cut
// as a cell does, so the next cells show their values.
class StringGridView : public QTableView
{
    Q_OBJECT

public:
    explicit StringGridView(StringGridCells *cells, QWidget *parent = nullptr);

    StringGridCells *gridCells() const { return m_gridCells; }

    // Selects the cell (row, column), with the effects the cells give a selection.
    void selectCell(int row, int column);
    // Where a cell of the lines is shown in the viewport; invalid when it is out of view.
    QRect cellRect(int row, int column) const;

    QLineEdit *InplaceEditor = nullptr;

protected:
    // Replaces the fixed row and column, for a look of their own; call from the constructor.
    void setFixedCells(QHeaderView *horizontal, QHeaderView *vertical);
    // Places the widgets of the kind of grid over the current cell, whose rectangle in the
    // viewport is given (invalid when the cell is out of view).
    virtual void placeCellWidgets(const QRect &currentCell) { Q_UNUSED(currentCell) }
    // `button` inside the right end of the cell, one pixel below its top, in front; hidden
    // when it is not to be shown or the cell is out of view.
    static void placeCellButton(QWidget *button, const QRect &cell, bool shown);

    void placeOverlays();
    void applyWidths();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void configureFixedCells();
    void viewCurrentChanged(const QModelIndex &current);
    void modelCurrentChanged(int row, int column);
    void syncEditor(int row, int column);
    void fitEditor(const QRect &cell);
    bool editorKey(QKeyEvent *event);
    void moveBy(int rows, int columns);
    void editorTextEdited(const QString &text);
    void doubleClicked();
    void enterKey();
    void typed(QChar key);

    StringGridCells *m_gridCells = nullptr;
    stringgridview_detail::CellsModel *m_cellsModel = nullptr;
    bool m_syncing = false;
    bool m_applyingWidths = false;
};

// What a cell `room` pixels wide shows of `text` in `metrics`: the whole text when it fits,
// else its start cut with "…" (the ellipsis alone when not even one character fits beside it).
QString StringGridShownText(const QFontMetrics &metrics, const QString &text, int room);

// Writes `text` from the cell's left edge (plus `left`), 5 pixels below its top where the line
// leaves room for it, else as low as the whole line still fits: a Chinese line, drawn in a
// fallback font, is higher than the grid font's own height says. A text wider than the cell is
// cut with "…" (StringGridShownText).
void DrawStringGridCellText(QPainter *painter, const QRect &cell, const QString &text, int left);
