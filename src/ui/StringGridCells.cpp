/*
 * Keeps a grid's texts as one string list per row, the caption row first, and reports changes by
 * signal. The row count is worked out from m_lineRows, so a change of length sets that number
 * first and resizes the rows after it. Such a change stands between one signal sent before it and
 * one sent after, which lets a table model open and close its own update around it.
 */
#include "ui/StringGridCells.h"

#include "platform/dialogs/UserDialogs.h"

StringGridCells::StringGridCells(const Shape &shape, QObject *parent)
    : QObject(parent)
    , m_widths(shape.widths)
    , m_lineRows(shape.lineRows)
    , m_rowHeight(shape.rowHeight)
    , m_widthsDraggable(shape.widthsDraggable)
{
    m_cells.resize(rowCount());
    for (int row = 0; row < rowCount(); ++row) {
        QStringList &cells = m_cells[row];
        for (int column = 0; column < columnCount(); ++column)
            cells.append(QString());
        cells[0] = row == 0 ? QString() : QString::number(row);
    }
    // A caption list shorter than the widths leaves the columns beyond it with an empty caption.
    for (int column = 1; column < columnCount(); ++column)
        m_cells[0][column] = shape.captions.value(column);
}

QString StringGridCells::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QString();
    return m_cells[row][column];
}

void StringGridCells::setCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    // The same text again sends no signal, so a listener that writes back what it was told starts
    // no loop.
    if (m_cells[row][column] == text)
        return;
    m_cells[row][column] = text;
    emit cellChanged(row, column);
}

void StringGridCells::clearLines()
{
    // The single linesReset below stands for all these cells; no cellChanged is sent for them.
    for (int row = 1; row <= m_lineRows; ++row)
        for (int column = 1; column < columnCount(); ++column)
            m_cells[row][column].clear();
    emit linesReset();
}

void StringGridCells::setLines(const QList<QStringList> &lines)
{
    emit lineCountAboutToChange();
    // With no lines given one blank line remains: rowCount() is 2, and lines.value(0) below gives
    // an empty list instead of failing.
    m_lineRows = qMax(1, int(lines.size()));
    const QStringList captions = m_cells.value(0);
    m_cells.clear();
    m_cells.resize(rowCount());
    m_cells[0] = captions;
    for (int row = 1; row < rowCount(); ++row) {
        QStringList &cells = m_cells[row];
        cells.reserve(columnCount());
        cells.append(QString::number(row));
        const QStringList &given = lines.value(row - 1);
        for (int column = 1; column < columnCount(); ++column)
            cells.append(given.value(column - 1));
    }
    // Done before the closing signal, whose listeners read the current row. With row 8 current and
    // 5 lines given, rowCount() is 6 and row 1 becomes current.
    if (m_row >= rowCount())
        m_row = 1;
    emit lineCountChanged();
}

void StringGridCells::appendLines(const QList<QStringList> &lines)
{
    if (lines.isEmpty())
        return;
    const int first = rowCount();
    // With 3 lines present and 2 given, first is 4 and the range announced is 4 to 5.
    emit linesAboutToBeAppended(first, first + int(lines.size()) - 1);
    m_lineRows += int(lines.size());
    m_cells.resize(rowCount());
    for (int row = first; row < rowCount(); ++row) {
        QStringList &cells = m_cells[row];
        cells.reserve(columnCount());
        cells.append(QString::number(row));
        const QStringList &given = lines.at(row - first);
        for (int column = 1; column < columnCount(); ++column)
            cells.append(given.value(column - 1));
    }
    emit linesAppended();
}

QColor StringGridCells::cellBackground(int /*row*/, int /*column*/) const
{
    return QColor();
}

int StringGridCells::firstFreeRow() const
{
    // A gap counts as free: with rows 1 and 3 filled this gives 2, even if row 2 holds text in its
    // other columns.
    for (int row = 1; row <= m_lineRows; ++row)
        if (!isLine(row))
            return row;
    return 0;
}

int StringGridCells::rowOf(const QString &goodsNO, int specColumn, const QString &spec) const
{
    for (int row = 1; row <= m_lineRows; ++row)
        if (cell(row, 1) == goodsNO && cell(row, specColumn) == spec)
            return row;
    return 0;
}

void StringGridCells::reportFull() const
{
    dialogs().info(QStringLiteral("货品表格已满（最多%1行），不能再添加货品！").arg(m_lineRows));
}

void StringGridCells::setColumnWidth(int column, int width)
{
    if (column < 0 || column >= columnCount() || m_widths[column] == width)
        return;
    m_widths[column] = width;
    emit columnWidthsChanged();
}
