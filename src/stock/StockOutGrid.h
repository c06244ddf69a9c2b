#pragma once

#include "stock/EntryGridModel.h"

// The entry grids of the stock-out window and of the assembly window.
namespace StockOutGrid {

enum Column {
    GoodsNOColumn = 1, // 商品编号
    NameColumn,        // 商品名称
    SpecColumn,        // 规格
    UnitColumn,        // 单位
    CountColumn,       // 数量
    PriceColumn,       // 单价
    RemarkColumn       // 备注
};

// Widths remembered as grid "出库单" whenever rows of it are stored; "..." over 商品编号
// (goods picker `BitBtn6`).
EntryGridShape shape();

} // namespace StockOutGrid

// A goods number typed into the goods-number column of either grid fills the row from the
// catalogue at each keystroke that makes a catalogue number: name and unit; spec, quantity "1"
// and, where `priceColumn` is not 0, price "0" while they are empty. A number of no goods
// changes nothing, so cells an earlier keystroke filled stay.
void FillTypedGoods(EntryGridModel *grid, int row, int column, int priceColumn);

namespace AssemblyGrid {

enum Column {
    GoodsNOColumn = 1, // 编号（必填）
    NameColumn,        // 名称
    SpecColumn,        // 规格
    UnitColumn,        // 单位
    CountColumn,       // 数量
    RemarkColumn       // 备注
};

// Fixed widths, nothing remembered, no delete; the current row follows the goods-number
// column only; "..." over 编号 named `pickerName`.
EntryGridShape shape(const QString &pickerName);

} // namespace AssemblyGrid
