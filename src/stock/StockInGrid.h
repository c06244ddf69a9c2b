#pragma once

#include "stock/EntryGridModel.h"

// The entry grid of the stock-in window: its columns and its column table.
namespace StockInGrid {

enum Column {
    GoodsNOColumn = 1, // 编号（必填）
    NameColumn,        // 名称
    ClassColumn,       // 类别
    SpecColumn,        // 规格
    UnitColumn,        // 单位
    CountColumn,       // 数量
    PriceColumn,       // 单价
    AmountColumn,      // 金额
    RemarkColumn,      // 备注
    PlaceColumn        // 货位
};

// Widths remembered as grid "入库单" while zt_GridSet lists it (单价 and 金额 only while
// above 0); "..." over 编号 (goods picker `BitBtn4`) and 类别 (class picker `suiButton3`).
EntryGridShape shape();

} // namespace StockInGrid
