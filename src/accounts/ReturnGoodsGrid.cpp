/*
 * Holds the order lines of a goods return as grid cells and lets the user type the count to
 * return. The cells object copies the lines into text cells, keeps the current cell and calls back
 * when a count changes or Enter is pressed on the last row; the view paints through a delegate
 * that asks the cells for text and colour. The typed counts live in the cells until lines() merges
 * them into a copy of the original lines.
 */
#include "accounts/ReturnGoodsGrid.h"

#include "ui/GridLayout.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace returngoodsgrid_detail {

// The captions and widths run in step with the Column enum, entry 0 being the row-number column.
// The recid column has width 0 and no room on screen, yet its cells are filled.
StringGridCells::Shape gridShape(int lineCount)
{
    StringGridCells::Shape shape;
    shape.captions = {QString(),
                      QStringLiteral("货品编号"),
                      QStringLiteral("货品名称"),
                      QStringLiteral("规格"),
                      QStringLiteral("单位"),
                      QStringLiteral("数量"),
                      QStringLiteral("已退"),
                      QStringLiteral("可退"),
                      QStringLiteral("本次退"),
                      QStringLiteral("单价"),
                      QStringLiteral("成本价"),
                      QStringLiteral("recid")};
    shape.widths = {0, 80, 260, 60, 30, 45, 45, 45, 45, 65, 75, 0};
    // The goods number whole, the room taken from the name, so the grid keeps the dialog's
    // width; the other figures fit their columns.
    shape.widths[1] = FittedColumnWidth(80, QString(), FittingSample(QStringLiteral("GoodsNO")));
    // The name column gives up what the number column gained: a fitted width of 110 takes 30 from
    // 260 and leaves 230, so the sum is unchanged.
    shape.widths[2] -= shape.widths[1] - 80;
    shape.lineRows = lineCount;
    return shape;
}

// Fills each cell with the grid's colour rule and writes its text at the left edge, five
// pixels below the top where the line leaves room.
class ReturnCellDelegate : public QStyledItemDelegate
{
public:
    ReturnCellDelegate(const ReturnGridCells *cells, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_cells(cells)
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The model index counts from 0, the cells' rows and columns from 1; index (0, 7) is the
        // first line's ReturnColumn.
        const int row = index.row() + 1;
        const int column = index.column() + 1;
        painter->save();
        painter->fillRect(option.rect, option.palette.color(m_cells->background(row, column)));
        painter->setPen(option.palette.color(QPalette::Text));
        DrawStringGridCellText(painter, option.rect, m_cells->cell(row, column), 0);
        painter->restore();
    }

private:
    // Not owned; the grid makes itself the parent of both the cells and this delegate.
    const ReturnGridCells *m_cells;
};

} // namespace returngoodsgrid_detail

ReturnGridCells::ReturnGridCells(const QList<ReturnLine> &lines, QObject *parent)
    : StringGridCells(returngoodsgrid_detail::gridShape(int(lines.size())), parent)
    , m_lines(lines)
{
    for (int i = 0; i < lines.size(); ++i) {
        const ReturnLine &line = lines[i];
        const int row = i + 1;
        setCell(row, GoodsNOColumn, line.GoodsNO);
        setCell(row, GoodsNameColumn, line.GoodsName);
        setCell(row, SpecColumn, line.Spec);
        setCell(row, UnitColumn, line.Unit);
        setCell(row, CountColumn, line.Count);
        setCell(row, ReturnedColumn, line.Count_sellback);
        setCell(row, CanReturnColumn, line.CanReturnCount);
        setCell(row, ReturnColumn, line.ReturnCount);
        setCell(row, PriceColumn, line.DisPrice);
        setCell(row, CostColumn, line.Price_aver);
        setCell(row, RecIDColumn, line.RecID);
    }
    // The current column starts on the one that takes typing.
    m_column = ReturnColumn;
}

QList<ReturnLine> ReturnGridCells::lines() const
{
    // Starts from the lines as passed in, so fields without a column survive; ReturnCount alone is
    // taken from the grid, as typed and unchecked.
    QList<ReturnLine> lines = m_lines;
    for (int i = 0; i < lines.size(); ++i)
        lines[i].ReturnCount = cell(i + 1, ReturnColumn);
    return lines;
}

QPalette::ColorRole ReturnGridCells::background(int row, int column) const
{
    // The row test comes first, so the current row is highlighted across ReturnColumn too.
    if (row == m_row)
        return QPalette::ToolTipBase;
    return column == ReturnColumn ? QPalette::Base : QPalette::Button;
}

void ReturnGridCells::selectCell(int row, int column)
{
    // Caption row, row-number column and RecIDColumn cannot become current; such a call leaves the
    // selection as it was.
    if (row < 1 || row > lineRows() || column < GoodsNOColumn || column >= RecIDColumn)
        return;
    // The new position and editing state are set before the signals go out, so a slot that asks
    // for them sees the new cell.
    m_row = row;
    m_column = column;
    m_editing = column == ReturnColumn;
    emit currentCellChanged(row, column);
    emit overlaysChanged();
    emit repaintRequested();
}

void ReturnGridCells::editText(int row, int column, const QString &text)
{
    if (row < 1 || row > lineRows() || column != ReturnColumn)
        return;
    // Stored before the callback runs, so a handler that calls lines() already gets the new count.
    setCell(row, column, text);
    if (countEdited)
        countEdited(row);
}

void ReturnGridCells::keyPress(QChar key)
{
    if (key != QLatin1Char('\r'))
        return;
    // With three lines, Enter on row 1 moves to row 2, and on row 3 it calls enterOnLastRow if one
    // is set.
    if (m_row >= lineRows()) {
        if (enterOnLastRow)
            enterOnLastRow();
        return;
    }
    selectCell(m_row + 1, ReturnColumn);
}

// The cells are created without a parent because the view does not exist yet while its base is
// being built; setParent in the body then hands them over. The cast relies on gridCells() being
// the object passed to the base.
ReturnGoodsGrid::ReturnGoodsGrid(const QList<ReturnLine> &lines, QWidget *parent)
    : StringGridView(new ReturnGridCells(lines), parent)
    , m_cells(static_cast<ReturnGridCells *>(gridCells()))
{
    m_cells->setParent(this);
    setObjectName(QStringLiteral("StringGrid1"));
    setItemDelegate(new returngoodsgrid_detail::ReturnCellDelegate(m_cells, this));
}
