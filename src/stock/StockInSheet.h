#pragma once

#include "stock/EntryGridModel.h"

#include <QList>
#include <QString>

// Stock-in lines from a worksheet: its first row holds the headings, each further row is one
// line. The nine headings below must all be there, in any order; other columns are passed
// over, and there is no shelf-place column.

struct StockInSheetColumn
{
    QString heading;
    int column;          // of the stock-in grid
    bool amount = false; // a quantity, price or amount, read as AmountCellText reads it
};

// The headings in the order their cells are copied: 编号, 名称, 类别, 单位, 规格, 数量, 单价,
// 金额, 备注.
const QList<StockInSheetColumn> &StockInSheetColumns();

// The sheet's rows as grid cells, every value trimmed of blanks at both ends, each row also
// emptying the shelf place of the line it lands on. A number cell of an amount column gives the
// number it holds, not the fifteen digits a spreadsheet shows of it, so the posting keeps or
// refuses what the sheet holds. A workbook that cannot be read, a missing
// heading (named) and more rows than `maxRows` give a message instead and no rows.
struct StockInSheetRows
{
    QList<EntryCells> rows;
    QString error;
};
StockInSheetRows ReadStockInSheet(const QString &path, const QString &sheetName, int maxRows);

// The sample workbook "格式样本>>" opens: the nine headings in row 1 of sheet "Sheet1".
bool WriteStockInSample(const QString &path, QString *error = nullptr);
