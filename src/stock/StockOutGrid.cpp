/*
 * Describes the columns of two entry grids and fills a row from the goods catalogue when a number
 * is typed. The grids share the positions of their first five titled columns, which lets
 * FillTypedGoods serve both using the stock-out column names. They part after the quantity, so the
 * price column is passed in by the caller.
 */
#include "stock/StockOutGrid.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

EntryGridShape StockOutGrid::shape()
{
    EntryGridShape shape;
    // The position in this list is the column number used by the Column enum. The untitled entry
    // takes 0, so 商品编号 is 1 and 备注 is 7; a column added or moved here needs the same change in the
    // enum.
    shape.columns = {
        {QString(), 24, QString(), QString()},
        {QStringLiteral("商品编号"), 90, QStringLiteral("编号"), QStringLiteral("BitBtn6"),
         EntrySamples::goodsNumber()},
        {QStringLiteral("商品名称"), 220, QStringLiteral("名称"), QString()},
        {QStringLiteral("规格"), 136, QStringLiteral("规格"), QString()},
        {QStringLiteral("单位"), 48, QStringLiteral("单位"), QString()},
        {QStringLiteral("数量"), 36, QStringLiteral("数量"), QString(), EntrySamples::count()},
        {QStringLiteral("单价"), 36, QStringLiteral("单价"), QString(), EntrySamples::price()},
        {QStringLiteral("备注"), 90, QStringLiteral("备注"), QString()},
    };
    shape.specColumn = SpecColumn;
    shape.countColumn = CountColumn;
    shape.layoutName = QStringLiteral("出库单");
    shape.layoutSwitch = GridWidthMemory::Switch::Always;
    return shape;
}

EntryGridShape AssemblyGrid::shape(const QString &pickerName)
{
    EntryGridShape shape;
    // There is no price here, so 备注 sits at 6, the position of the price in the stock-out grid. A
    // caller filling this grid must pass 0 as priceColumn, or an empty remark would receive "0".
    shape.columns = {
        {QString(), 24, QString(), QString()},
        {QStringLiteral("编号（必填）"), 100, QString(), pickerName, EntrySamples::goodsNumber()},
        {QStringLiteral("名称"), 210, QString(), QString()},
        {QStringLiteral("规格"), 100, QString(), QString()},
        {QStringLiteral("单位"), 32, QString(), QString()},
        {QStringLiteral("数量"), 32, QString(), QString(), EntrySamples::count()},
        {QStringLiteral("备注"), 110, QString(), QString()},
    };
    shape.specColumn = SpecColumn;
    shape.countColumn = CountColumn;
    shape.widthsDraggable = false;
    shape.anyColumnSetsRow = false;
    shape.doubleClickDeletes = false;
    return shape;
}

void FillTypedGoods(EntryGridModel *grid, int row, int column, int priceColumn)
{
    // Both grids hold number, name, spec, unit and quantity in the same columns.
    namespace Columns = StockOutGrid;
    const QString goodsNO = grid->cell(row, column);
    // Edits in other columns end here, before any query is run.
    if (column != Columns::GoodsNOColumn || goodsNO.isEmpty())
        return;
    const Db::Rows found = Db::select(
        MainConnStr,
        QStringLiteral("SELECT Name, Unit, Spec FROM zt_Goods WHERE GoodsNO = ? LIMIT 1"),
        {goodsNO});
    if (found.isEmpty())
        return;
    const QSqlRecord &goods = found.first();
    // Name and unit follow the number and are overwritten, while the cells below are filled when
    // empty. With quantity "5" typed and the price empty, the quantity stays 5 and the price
    // becomes "0".
    grid->setCell(row, Columns::NameColumn, goods.value(0).toString());
    grid->setCell(row, Columns::UnitColumn, goods.value(1).toString());
    const auto fillEmpty = [&](int at, const QString &text) {
        // The test for a column above 0 is what makes priceColumn 0 mean no price; it also keeps
        // text out of the untitled column.
        if (at > 0 && grid->cell(row, at).isEmpty())
            grid->setCell(row, at, text);
    };
    fillEmpty(Columns::SpecColumn, goods.value(2).toString());
    fillEmpty(Columns::CountColumn, QStringLiteral("1"));
    fillEmpty(priceColumn, QStringLiteral("0"));
}
