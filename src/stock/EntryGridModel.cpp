/*
 * Holds the text cells of an entry grid and applies the rules its windows share. Table events
 * change the cells or the selection first and then call the window's hook, if it is set. A scan
 * looks the goods up in the database and raises an existing line or fills a free row with cells
 * the caller supplies. Two positions are kept apart: m_row and m_column are the selected cell,
 * while m_currentRow is the row that deleting acts on.
 */
#include "stock/EntryGridModel.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/GridLayout.h"

#include <QSqlRecord>

namespace entrygridmodel_detail {

StringGridCells::Shape cellsShape(const EntryGridShape &shape)
{
    StringGridCells::Shape cells;
    // Captions and widths are appended together, column 0 included, so the list index is the
    // column number.
    for (const EntryGridColumn &column : shape.columns) {
        cells.captions.append(column.caption);
        cells.widths.append(FittedColumnWidth(column.width, column.caption, column.sample));
    }
    cells.lineRows = EntryGridModel::LastRow;
    cells.widthsDraggable = shape.widthsDraggable;
    return cells;
}

} // namespace entrygridmodel_detail

QString EntrySamples::goodsNumber()
{
    return FittingSample(QStringLiteral("GoodsNO")) + QStringLiteral("...");
}

EntryGridModel::EntryGridModel(const EntryGridShape &shape, QObject *parent)
    : StringGridCells(entrygridmodel_detail::cellsShape(shape), parent)
    , m_shape(shape)
{}

QList<int> EntryGridModel::lineRowNumbers() const
{
    QList<int> rows;
    for (int row = 1; row <= LastRow; ++row)
        if (isLine(row))
            rows.append(row);
    return rows;
}

void EntryGridModel::setCurrentRow(int row)
{
    // setCurrentRow(500) gives 499. The selected cell does not move.
    m_currentRow = qBound(1, row, int(LastRow));
}

bool EntryGridModel::buttonShown(int column) const
{
    // value() answers a default column, with an empty button name, for a number outside the table,
    // so the result is then false.
    return column == m_column && !m_shape.columns.value(column).buttonName.isEmpty();
}

void EntryGridModel::selectCell(int row, int column)
{
    if (row < 1 || row > LastRow || column < 1 || column >= columnCount())
        return;
    m_row = row;
    m_column = column;
    // Where only column 1 sets the row, selecting column 3 of row 7 after column 1 of row 2 leaves
    // the current row at 2, and a double click would empty row 2.
    if (m_shape.anyColumnSetsRow || column == GoodsColumn)
        m_currentRow = row;
    emit currentCellChanged(row, column);
    emit overlaysChanged();
    if (m_hooks.selected)
        m_hooks.selected(row, column);
}

void EntryGridModel::editText(int row, int column, const QString &text)
{
    if (row < 1 || row > LastRow || column < 1 || column >= columnCount())
        return;
    setCell(row, column, text);
    // Only editText() calls this hook, so it can write further cells with fillRow() without
    // calling itself again.
    if (m_hooks.edited)
        m_hooks.edited(row, column);
}

void EntryGridModel::keyPress(QChar key)
{
    if (key != QLatin1Char('\r'))
        return;
    selectCell(qMin(m_row + 1, int(LastRow)), GoodsColumn);
}

void EntryGridModel::doubleClick()
{
    // The switch is tested first, so a grid without this delete never asks the question.
    if (!m_shape.doubleClickDeletes || !dialogs().confirm(QStringLiteral("确定删除该行吗？")))
        return;
    const int row = m_currentRow;
    clearRow(row);
    if (m_hooks.rowCleared)
        m_hooks.rowCleared(row);
}

void EntryGridModel::pressButton(int column)
{
    if (m_hooks.buttonPressed)
        m_hooks.buttonPressed(column);
}

void EntryGridModel::clearRow(int row)
{
    for (int column = 1; column < columnCount(); ++column)
        setCell(row, column, QString());
}

void EntryGridModel::fillRow(int row, const EntryCells &cells)
{
    // Columns that `cells` leaves out keep their text.
    for (const auto &[column, text] : cells)
        setCell(row, column, text);
}

bool EntryGridModel::acceptPick(const EntryPick &pick)
{
    if (pick.kind == QStringLiteral("组合装")) {
        dialogs().info(QStringLiteral("不能选择组合装采购！"));
        return false;
    }
    // A cancel has no kind, so it passes the bundle test without a message and is refused here for
    // its empty number.
    return !pick.goodsNO.isEmpty();
}

EntryGridModel::ScanResult
EntryGridModel::scanBarcode(const QString &boxText,
                            const std::function<EntryCells(const QSqlRecord &)> &newLine)
{
    const QString barcode = Text::trim(boxText);
    if (barcode.isEmpty())
        return {};
    // Two rows are enough to tell a single match from several; none and two both fail the size
    // test below.
    const Db::Rows found = Db::select(
        MainConnStr,
        QStringLiteral("SELECT GoodsNO, Name, Unit, Price_cost, Class, Spec FROM zt_Goods "
                       "WHERE barCode = ? LIMIT 2"),
        {barcode});
    if (found.size() != 1) {
        dialogs().info(QStringLiteral("该条码的商品不存在，请在商品目录增加！"));
        return {ScanOutcome::Unknown, 0};
    }
    const QSqlRecord &goods = found.first();
    const QString goodsNO = goods.value(QStringLiteral("GoodsNO")).toString();
    // Rows of goods begin at 1, so 0 means no match. The spec has to agree as well: the same
    // number with another spec gets a line of its own.
    if (const int row =
            rowOf(goodsNO, m_shape.specColumn, goods.value(QStringLiteral("Spec")).toString())) {
        bool whole = false;
        // "3" becomes "4". An empty text or "2.5" leaves `whole` false, and the cell stays as
        // typed.
        const qint64 count = Text::trim(cell(row, m_shape.countColumn)).toLongLong(&whole);
        if (!whole)
            return {ScanOutcome::NotWhole, row};
        setCell(row, m_shape.countColumn, QString::number(count + 1));
        return {ScanOutcome::Raised, row};
    }
    const int row = firstFreeRow();
    if (row == 0) {
        reportFull();
        return {ScanOutcome::GridFull, 0};
    }
    // `newLine` is called only once a free row is known, and it also decides the quantity the new
    // line starts with.
    fillRow(row, newLine(goods));
    return {ScanOutcome::Added, row};
}

GridWidthMemory EntryGridModel::widthMemory() const
{
    GridWidthMemory memory;
    memory.gridName = m_shape.layoutName;
    // Each key is stored with its column number, so columns without a key can be skipped without
    // shifting the others.
    for (int column = 1; column < m_shape.columns.size(); ++column)
        if (!m_shape.columns[column].layoutKey.isEmpty())
            memory.keys.append({m_shape.columns[column].layoutKey, column});
    memory.loadSwitch = m_shape.layoutSwitch;
    memory.storedAboveZero = m_shape.storedAboveZero;
    return memory;
}

void EntryGridModel::LoadGridLayout()
{
    if (m_shape.layoutName.isEmpty())
        return;
    if (LoadGridWidths(widthMemory(), &m_widths))
        emit columnWidthsChanged();
}

void EntryGridModel::SaveGridLayout()
{
    if (m_shape.layoutName.isEmpty())
        return;
    SaveGridWidths(widthMemory(), m_widths);
}
