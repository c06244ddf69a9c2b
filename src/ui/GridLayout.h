#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QAbstractScrollArea;
class QFontMetrics;

// Column layouts of the list windows. A list is known by its layout name ("客户档案",
// "商品目录", "订单查询", ...). Its columns are the user's own layout (zt_DBGridSet switched on,
// columns in zt_DBGridDetail) or else the built-in one (defaultGrid in init.db).
struct GridColumn
{
    QString caption;
    QString fieldName;
    int width = 0;

    bool operator==(const GridColumn &) const = default;
};

// Values some columns must show whole whatever the desktop's font: an order or bill number
// ("JY-261213-004"), a goods number of 13 characters, a waybill number, a mobile or fixed phone
// number, a payment's transaction number, a buyer's nickname, a time and the longest province
// name. The sample of such a field (TradeNO, BillID, GoodsNO, PostID, RcvID, cellphone,
// mobile, phone, Tel, CustomerID, the times TradeTime, RegTime, SndTime, RcvTime, overTime and
// PayTime, province, City; letter case ignored), else empty; and the column width a sample
// needs in `metrics`, cell padding included.
QString FittingSample(const QString &fieldName);
int FittingWidth(const QFontMetrics &metrics, const QString &sample);
// A built-in width `width` widened to what `caption` and `sample` (either may be empty) need
// in the program's font; as it is where no window is shown.
int FittedColumnWidth(int width, const QString &caption, const QString &sample);

// Figures a goods line of a sale shows whole at its columns' default widths (the order goods
// grids, the order detail, the batch picker, the order split): a count, a price, a discount
// factor, an amount and an available stock.
namespace SaleLineSamples {
inline QString count() { return QStringLiteral("9999"); }
inline QString price() { return QStringLiteral("9999.99"); }
inline QString discount() { return QStringLiteral("0.95"); }
inline QString amount() { return QStringLiteral("99999.99"); }
inline QString stock() { return QStringLiteral("99999"); }
} // namespace SaleLineSamples

// The sample of a sale line's column by its caption (数量 and the other counts ending in 数量,
// 单价, 折扣, 金额, 库存); empty for a column of text.
QString SaleLineSampleOf(const QString &caption);
// A sale line's column designed `width` wide, widened to what its caption and its sample need in
// the program's font.
int FittedSaleLineWidth(int width, const QString &caption);

// The width `table` takes to show columns `columnsWidth` wide in all (a row-number column
// included) without a horizontal scroll bar: its frame and a vertical scroll bar added.
int TableWidthShowing(const QAbstractScrollArea *table, int columnsWidth);

// The columns of a list, in order, by the rule above. An unknown name gives no column.
// Built-in columns of the fields above are widened to their sample in the program's font; the
// user's own layout keeps its widths.
QList<GridColumn> LoadGridLayout(const QString &gridName);
// The same, keeping only the columns that rows of `fields` can fill (the columns of the table
// or query behind the list): a layout may name a field the rows lack, and such a column is
// dropped. Letter case is ignored; a kept column takes the spelling of `fields`, so its field
// name is one the program knows.
QList<GridColumn> LoadGridLayout(const QString &gridName, const QStringList &fields);
// The built-in columns alone (defaultGrid), all of them or filtered by `fields` in the same way.
QList<GridColumn> LoadBuiltInGridLayout(const QString &gridName);
QList<GridColumn> LoadBuiltInGridLayout(const QString &gridName, const QStringList &fields);

// Stores `columns` as the user's own layout of `gridName` (shown, positions from 0) and
// switches it on; replaces any earlier one. One transaction.
void SaveGridLayout(const QString &gridName, const QList<GridColumn> &columns);

// The layout editor's view of the same tables: every grid with a switch row, every column row
// of a grid (shown or not), and the rebuild of both tables.

// One column row of a layout (zt_DBGridDetail), hidden ones included. `rowId` finds the row
// again; `width` and `sequence` may be empty.
struct GridLayoutRow
{
    qint64 rowId = 0;
    QString grid;
    QString fieldName;
    QString caption;
    std::optional<int> width;
    bool shown = false;
    std::optional<int> sequence;

    bool operator==(const GridLayoutRow &) const = default;
};

// The names of the grids with a switch row, in the order the rows were stored.
QStringList GridLayoutNames();
// All rows of `gridName` by position (rows without a position first).
QList<GridLayoutRow> LoadGridLayoutRows(const QString &gridName);
// Whether the grid's own layout is switched on; nullopt when it has no switch row.
std::optional<bool> LoadGridLayoutSwitch(const QString &gridName);
// Stores an edited row back over the row it was read from. Throws when that row is gone (a
// rebuild in between), so an edit is never reported as stored when it was not.
void SaveGridLayoutRow(const GridLayoutRow &row);
// The editor's "保存": the pending row (if any) and the switch of `gridName` set to `custom`
// when the grid has a switch row; one transaction. Answers whether a switch row was written.
bool SaveGridLayoutEdits(const QString &gridName, const std::optional<GridLayoutRow> &pending,
                         bool custom);

// The eight layouts the editor rebuilds, in their order.
QStringList EditableGridLayoutNames();
// The caption of a database column from the caption table of Local.db (ExcelField); empty
// when it has none.
QString ExcelFieldCaption(const QString &tableName, const QString &columnName);
// Rebuilds both layout tables from scratch in one transaction: every grid's rows go, the eight
// layouts get a switch row each (off) and one hidden row of width 60 without a position per
// column of their source table, in the table's column order, captioned from ExcelField.
void ResetGridLayouts();

// The widths of a list whose columns are fixed (the goods lines of an order), remembered by
// column caption in zt_GridDetail under the list's grid name. A row may hold no width.
struct CaptionWidth
{
    QString caption;
    std::optional<int> width;

    bool operator==(const CaptionWidth &) const = default;
};
// The rows of `grid`, in the order they were stored.
QList<CaptionWidth> LoadCaptionWidths(const QString &grid);
// Stores the widths under `grid` (one transaction): the first row of each caption is rewritten,
// or a row is added when there is none. A caption without a width leaves its row as it is, or
// adds one without a width. A null caption is stored as the empty text, so it is found again.
void SaveCaptionWidths(const QString &grid, const QList<CaptionWidth> &widths);

// The fields a layout may offer for a table or view (TableFieldIndex), in table order.
QList<GridColumn> GridFieldIndex(const QString &tableName);
// One field of that index; nullopt when the table does not offer it.
std::optional<GridColumn> GridFieldIndexEntry(const QString &tableName, const QString &fieldName);
