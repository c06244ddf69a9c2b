/*
 * Builds the column table and settings that the stock-in entry grid is set up with, tying its
 * special columns to the StockInGrid::Column numbers.
 */
#include "stock/StockInGrid.h"

EntryGridShape StockInGrid::shape()
{
    EntryGridShape shape;
    // An entry's position is its column number: the untitled one is 0, so 编号 falls on
    // GoodsNOColumn (1) and 货位 on PlaceColumn (10). A column added or moved here needs the same
    // change in the enum, or cells land under the wrong heading.
    shape.columns = {
        {QString(), 24, QString(), QString()},
        {QStringLiteral("编号（必填）"), 80, QStringLiteral("编号"), QStringLiteral("BitBtn4"),
         EntrySamples::goodsNumber()},
        {QStringLiteral("名称"), 210, QStringLiteral("名称"), QString()},
        {QStringLiteral("类别"), 100, QStringLiteral("类别"), QStringLiteral("suiButton3")},
        {QStringLiteral("规格"), 100, QStringLiteral("规格"), QString()},
        {QStringLiteral("单位"), 32, QStringLiteral("单位"), QString()},
        {QStringLiteral("数量"), 32, QStringLiteral("数量"), QString(), EntrySamples::count()},
        {QStringLiteral("单价"), 32, QStringLiteral("单价"), QString(), EntrySamples::price()},
        {QStringLiteral("金额"), 32, QStringLiteral("金额"), QString(), EntrySamples::amount()},
        {QStringLiteral("备注"), 60, QStringLiteral("备注"), QString()},
        {QStringLiteral("货位"), 50, QString(), QString()},
    };
    shape.specColumn = SpecColumn;
    shape.countColumn = CountColumn;
    shape.layoutName = QStringLiteral("入库单");
    shape.layoutSwitch = GridWidthMemory::Switch::WhenListed;
    shape.storedAboveZero = {PriceColumn, AmountColumn};
    return shape;
}
