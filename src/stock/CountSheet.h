#pragma once

#include "core/DataHelpers.h"
#include "platform/db/Database.h"
#include "ui/PartFill.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The stock count sheet without its window: which goods it lists, the write-back of a typed
// row, the scan, initialising and zeroing the counted quantities, and the sheet's workbook.
//
// Between two confirmations the counted quantity of a goods lives as text in
// zt_Goods.StockCheck; the empty text means not counted.

enum class CountSheetOrder { GoodsNO, StockPlace };

// What the sheet lists: the goods meeting `condition` (all goods when it is empty), in
// `order`. The condition stays apart from the statement, so initialising and sorting work on
// it as it is, whatever the search text held.
struct CountSheetSql
{
    BoundSql condition;
    CountSheetOrder order = CountSheetOrder::GoodsNO;

    // The select of the listed goods' sheet columns, in the sheet's order.
    BoundSql statement() const;
    // The same select as a list read in parts: the goods in the sheet's order, each part from
    // the last goods' order value and RecID on (on the goods number's index).
    PartedQuery parted() const;
};

// The kinds of search of the sheet, in the order of its box.
enum CountSearchMode {
    CountShowAll,
    CountByGoodsNO,
    CountByName,
    CountByClass,
    CountBySpec,
    CountByUnit,
    CountFuzzy
};
QStringList CountSearchModes();

// The goods whose field of `mode` contains `text` (any of the searched fields for CountFuzzy or
// an unknown mode); no condition for CountShowAll.
BoundSql CountSearchCondition(int mode, const QString &text);
// The goods issued today (their latest stock-out posting is of today).
BoundSql IssuedTodayCondition();

// A listed goods as the sheet shows it: every value as text, numbers in their general form,
// a missing value empty.
struct CountSheetRow
{
    QString GoodsNO;
    QString Name;
    QString Spec;
    QString Stock;
    QString StockCheck;
    QString Stock_Place;
    QString Price_aver;
    QString RecID;
    QString barCode;
};

QList<CountSheetRow> ReadCountSheet(const CountSheetSql &sql);
// Rows of the sheet's select (statement() or a part of parted()) as the sheet shows them.
QList<CountSheetRow> CountSheetRows(const Db::RowSet &rows);

// What the user typed into one row since it was listed: only the cells typed into are set, so
// a cost or place that changed meanwhile elsewhere is not written over.
struct CountRowEdit
{
    QString RecID;
    std::optional<QString> count;
    std::optional<QString> place;
    std::optional<QString> cost;
};

enum class CountRowWrite {
    Written,
    NoRecID,         // an empty row: nothing written
    CountNotNumeric, // "库存量必须为数字！": the typed count is to be emptied
    CostNotNumeric   // "价格必须为数字！"
};

// The message of a refused write-back; empty for the others.
QString CountRowWriteMessage(CountRowWrite result);

// Writes the typed cells of one row back to its goods: the count as text, the place as text,
// the cost as a number (empty is 0, "-" leaves the cost as it is). A count must be a short
// number (IsNumericText) that also reads as one; a cost other than "-" a short number.
// Nothing is written when a cell is refused.
CountRowWrite WriteCountRow(const CountRowEdit &edit);

// Empties the counted quantities of the goods `sql` lists.
void ResetCountColumn(const CountSheetSql &sql);
// Sets the counted quantity of every goods, listed or not, to "0".
void ZeroCountColumn();

// The first row (from 0) whose barcode, trimmed, is exactly `barcode`; -1 for none.
int FindScannedRow(const QStringList &barcodes, const QString &barcode);
// The count after one more scanned piece: "1" for an empty count, a whole number plus one;
// nothing for a count that is no whole number.
std::optional<QString> CountAfterScan(const QString &count);
// What a scan onto such a count says.
QString CountNotWholeMessage(const QString &goodsNo, const QString &count);

// The sheet as the workbook "导出资料" at `path`: `titles` in row 1, centred on grey, then one
// row per entry of `rows` (the seven shown texts of a sheet row); column A is text, the other
// cells numbers where their text is one. Every cell in 9-point 宋体 with thin lines. False with
// the reason in *error when the file could not be written.
bool WriteCountSheetBook(const QString &path, const QStringList &titles,
                         const QList<QStringList> &rows, const std::function<void()> &step,
                         QString *error);
