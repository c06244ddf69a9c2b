/*
 * Turns goods rows into grid lines and back, and keeps track of typing so that one row at a time
 * can be written back. Rows go through linesOf() into the base grid, and rows() reads them out in
 * the same column order. Typing sets EditedRow and adds the column to m_typed; typedEdit() builds
 * the write-back from the two. clearEdited() forgets both, so it has to come after typedEdit().
 */
#include "stock/CountSheetCells.h"

#include "platform/text/TextUtil.h"

namespace countsheetcells_detail {

StringGridCells::Shape sheetShape()
{
    StringGridCells::Shape shape;
    // Column 0 (row numbers) is not shown; every title begins with one blank.
    shape.captions = {QString(),
                      QStringLiteral(" 编号"),
                      QStringLiteral(" 名称"),
                      QStringLiteral(" 规格"),
                      QStringLiteral(" 账面库存"),
                      QStringLiteral(" 实际库存"),
                      QStringLiteral(" 仓位"),
                      QStringLiteral(" 成本价"),
                      QString(),
                      QString()};
    // Captions and widths are matched by index with the Column enum; width 0 hides columns 0, 8
    // and 9.
    shape.widths = {0, 120, 260, 100, 60, 60, 60, 60, 0, 0};
    shape.lineRows = 1;
    shape.rowHeight = 20;
    return shape;
}

} // namespace countsheetcells_detail

CountSheetCells::CountSheetCells(QObject *parent)
    : StringGridCells(countsheetcells_detail::sheetShape(), parent)
{
    m_column = CountColumn;
}

namespace countsheetcells_detail {

QList<QStringList> linesOf(const QList<CountSheetRow> &rows)
{
    QList<QStringList> lines;
    lines.reserve(rows.size());
    for (const CountSheetRow &row : rows) {
        // The order is that of the Column enum from GoodsNOColumn on. The added blank lines the
        // number up with its title, and rows() trims it off again.
        lines.append({u' ' + row.GoodsNO, row.Name, row.Spec, row.Stock, row.StockCheck,
                      row.Stock_Place, row.Price_aver, row.RecID, row.barCode});
    }
    return lines;
}

} // namespace countsheetcells_detail

void CountSheetCells::setRows(const QList<CountSheetRow> &rows)
{
    m_listed = int(rows.size());
    // The marks are kept by row number, and a new list puts other goods on those numbers.
    EditedRow = 0;
    m_typed.clear();
    setLines(countsheetcells_detail::linesOf(rows));
}

void CountSheetCells::appendRows(const QList<CountSheetRow> &rows)
{
    if (rows.isEmpty())
        return;
    if (m_listed == 0) {
        // The empty line of an empty sheet gives way.
        setRows(rows);
        return;
    }
    // Earlier lines keep their row numbers, so EditedRow and m_typed still point at the right
    // goods.
    m_listed += int(rows.size());
    appendLines(countsheetcells_detail::linesOf(rows));
}

QList<CountSheetRow> CountSheetCells::rows() const
{
    QList<CountSheetRow> rows;
    for (int row = 1; row <= m_listed; ++row) {
        rows.append({Text::trim(cell(row, GoodsNOColumn)), cell(row, NameColumn),
                     cell(row, SpecColumn), cell(row, StockColumn), cell(row, CountColumn),
                     cell(row, PlaceColumn), cell(row, CostColumn), cell(row, RecIDColumn),
                     cell(row, BarcodeColumn)});
    }
    return rows;
}

CountRowEdit CountSheetCells::typedEdit() const
{
    CountRowEdit edit;
    // With EditedRow 0 this reads the title row, whose caption in this column is empty, so the
    // edit carries no RecID.
    edit.RecID = Text::trim(cell(EditedRow, RecIDColumn));
    // A row marked by keyPress() alone has no set here: its edit has a RecID but no typed cells.
    const QSet<int> typed = m_typed.value(EditedRow);
    if (typed.contains(CountColumn))
        edit.count = cell(EditedRow, CountColumn);
    if (typed.contains(PlaceColumn))
        edit.place = cell(EditedRow, PlaceColumn);
    if (typed.contains(CostColumn))
        edit.cost = cell(EditedRow, CostColumn);
    return edit;
}

void CountSheetCells::markTyped(int row, int column)
{
    EditedRow = row;
    m_typed[row].insert(column);
}

void CountSheetCells::clearEdited()
{
    // The marks are found through EditedRow, so they go before it is reset.
    m_typed.remove(EditedRow);
    EditedRow = 0;
}

QList<QStringList> CountSheetCells::shownRows() const
{
    QList<QStringList> shown;
    // Unlike rows(), this runs over the grid's own rows, so an empty sheet gives one line of blank
    // texts.
    for (int row = 1; row < rowCount(); ++row) {
        QStringList texts;
        for (int column = GoodsNOColumn; column <= CostColumn; ++column)
            texts.append(cell(row, column));
        shown.append(texts);
    }
    return shown;
}

QStringList CountSheetCells::shownTitles() const
{
    QStringList titles;
    for (int column = GoodsNOColumn; column <= CostColumn; ++column)
        titles.append(cell(0, column));
    return titles;
}

void CountSheetCells::selectCell(int row, int column)
{
    // The upper bound is at least 1 because an empty sheet keeps one line; qBound needs that.
    row = qBound(1, row, rowCount() - 1);
    // The hidden columns are never selected.
    column = qBound(int(GoodsNOColumn), column, int(CostColumn));
    m_row = row;
    m_column = column;
    // Column 4 (book stock) gives false, 5 to 7 give true.
    m_editing = column >= CountColumn;
    emit currentCellChanged(row, column);
    emit repaintRequested();
    // EditedRow still names the row typed into, so a listener can compare it with `row` to see
    // whether that row was left.
    emit cellSelected(row);
}

void CountSheetCells::editText(int row, int column, const QString &text)
{
    if (column < CountColumn || column > CostColumn)
        return;
    EditedRow = row;
    m_typed[row].insert(column);
    setCell(row, column, text);
}

void CountSheetCells::keyPress(QChar /*key*/)
{
    EditedRow = m_row;
}

QColor CountSheetCells::cellBackground(int row, int column) const
{
    // Tested first, so the current row is yellow in its read-only columns too.
    if (row == m_row)
        return QColor(0xFF, 0xFF, 0xE1); // the system's tooltip yellow
    if (column <= StockColumn)
        return QColor(0xF0, 0xF0, 0xF0); // the system's button face
    return QColor();
}
