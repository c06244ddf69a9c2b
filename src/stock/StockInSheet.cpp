/*
 * Turns a worksheet into cells for the stock-in grid and writes the sample workbook users can
 * start from. Both directions work from the one list in StockInSheetColumns, so the sample carries
 * exactly the headings the reader looks for. Reading stops at the first problem with a message and
 * no rows.
 */
#include "stock/StockInSheet.h"

#include "core/SheetAmounts.h"
#include "platform/sheet/SheetReader.h"
#include "platform/sheet/SheetWriter.h"
#include "platform/text/TextUtil.h"
#include "stock/StockInGrid.h"

const QList<StockInSheetColumn> &StockInSheetColumns()
{
    using namespace StockInGrid;
    // Columns are matched by number, not by order: 单位 stands before 规格 here, though the grid shows
    // 规格 (4) before 单位 (5).
    static const QList<StockInSheetColumn> columns{
        {QStringLiteral("编号"), GoodsNOColumn},     {QStringLiteral("名称"), NameColumn},
        {QStringLiteral("类别"), ClassColumn},       {QStringLiteral("单位"), UnitColumn},
        {QStringLiteral("规格"), SpecColumn},        {QStringLiteral("数量"), CountColumn, true},
        {QStringLiteral("单价"), PriceColumn, true}, {QStringLiteral("金额"), AmountColumn, true},
        {QStringLiteral("备注"), RemarkColumn}};
    return columns;
}

StockInSheetRows ReadStockInSheet(const QString &path, const QString &sheetName, int maxRows)
{
    StockInSheetRows result;
    Sheet::Table table;
    if (!Sheet::readTable(path, sheetName, &table, &result.error))
        return result;
    // Runs parallel to StockInSheetColumns: sources[i] is the sheet column holding the i-th
    // heading, which the row loop below relies on.
    QList<int> sources;
    for (const StockInSheetColumn &column : StockInSheetColumns()) {
        const int source = table.columnIndex(column.heading);
        if (source < 0) {
            result.error =
                QStringLiteral("表格中没有“%1”列，请按格式样本准备表格！").arg(column.heading);
            return result;
        }
        sources.append(source);
    }
    // Too long a sheet is refused whole rather than cut off: with maxRows 499, 499 rows pass and
    // 500 give the message.
    if (table.rowCount() > maxRows) {
        result.error = QStringLiteral("表格有%1行，入库单最多%2行，没有导入。")
                           .arg(table.rowCount())
                           .arg(maxRows);
        return result;
    }
    for (int row = 0; row < table.rowCount(); ++row) {
        EntryCells cells;
        for (qsizetype i = 0; i < sources.size(); ++i) {
            const StockInSheetColumn &column = StockInSheetColumns().at(i);
            const QString text = column.amount ? AmountCellText(table.rows, row, sources[i])
                                               : table.rows.cell(row, sources[i]);
            cells.append({column.column, Text::trim(text)});
        }
        cells.append({StockInGrid::PlaceColumn, QString()});
        result.rows.append(cells);
    }
    return result;
}

bool WriteStockInSample(const QString &path, QString *error)
{
    Sheet::WorkbookWriter book(path);
    book.addSheet(QStringLiteral("Sheet1"));
    Sheet::CellFormat heading;
    heading.bold = true;
    int column = 0;
    for (const StockInSheetColumn &sheetColumn : StockInSheetColumns())
        book.writeText(0, column++, sheetColumn.heading, heading);
    return book.save(error);
}
