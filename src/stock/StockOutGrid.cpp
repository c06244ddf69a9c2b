#include "stock/StockOutGrid.h"

EntryGridShape StockOutGrid::shape()
{
    EntryGridShape shape;
    shape.columns = {
        {QString(), 24, QString(), QString()},
        {QStringLiteral("商品编号"), 90, QStringLiteral("编号"), QStringLiteral("BitBtn6")},
        {QStringLiteral("商品名称"), 220, QStringLiteral("名称"), QString()},
        {QStringLiteral("规格"), 136, QStringLiteral("规格"), QString()},
        {QStringLiteral("单位"), 48, QStringLiteral("单位"), QString()},
        {QStringLiteral("数量"), 36, QStringLiteral("数量"), QString()},
        {QStringLiteral("单价"), 36, QStringLiteral("单价"), QString()},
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
    shape.columns = {
        {QString(), 24, QString(), QString()},
        {QStringLiteral("编号（必填）"), 100, QString(), pickerName},
        {QStringLiteral("名称"), 210, QString(), QString()},
        {QStringLiteral("规格"), 100, QString(), QString()},
        {QStringLiteral("单位"), 32, QString(), QString()},
        {QStringLiteral("数量"), 32, QString(), QString()},
        {QStringLiteral("备注"), 110, QString(), QString()},
    };
    shape.specColumn = SpecColumn;
    shape.countColumn = CountColumn;
    shape.widthsDraggable = false;
    shape.anyColumnSetsRow = false;
    shape.doubleClickDeletes = false;
    return shape;
}
