#include "stock/StockInSheet.h"

#include "platform/sheet/SheetReader.h"
#include "platform/sheet/SheetWriter.h"
#include "platform/text/TextUtil.h"
#include "stock/StockInGrid.h"

const QList<StockInSheetColumn> &StockInSheetColumns()
{
    using namespace StockInGrid;
    static const QList<StockInSheetColumn> columns{
        {QStringLiteral("编号"), GoodsNOColumn}, {QStringLiteral("名称"), NameColumn},
        {QStringLiteral("类别"), ClassColumn},   {QStringLiteral("单位"), UnitColumn},
        {QStringLiteral("规格"), SpecColumn},    {QStringLiteral("数量"), CountColumn},
        {QStringLiteral("单价"), PriceColumn},   {QStringLiteral("金额"), AmountColumn},
        {QStringLiteral("备注"), RemarkColumn}};
    return columns;
}

StockInSheetRows ReadStockInSheet(const QString &path, const QString &sheetName, int maxRows)
{
    StockInSheetRows result;
    Sheet::Table table;
    if (!Sheet::readTable(path, sheetName, &table, &result.error))
        return result;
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
    if (table.rowCount() > maxRows) {
        result.error = QStringLiteral("表格有%1行，入库单最多%2行，没有导入。")
                           .arg(table.rowCount())
                           .arg(maxRows);
        return result;
    }
    for (const QStringList &row : table.rows) {
        EntryCells cells;
        for (qsizetype i = 0; i < sources.size(); ++i)
            cells.append({StockInSheetColumns()[i].column, Text::trim(row.value(sources[i]))});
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
