#pragma once

class QTableView;

// What an order window's list export writes besides the shown texts: the goods lines keep
// their goods number, name, spec and unit (sheet columns 2 to 5) as text cells.
enum class ListExportKind { Orders, GoodsLines };

// Copies a list on screen into a new workbook through the kit's export: sheet "导出资料", row 1
// the caption of every column of the list, the zero-width hidden ones included, then every row
// in the list's current order with the texts its cells show. The figures (amounts, quantities,
// counts, flags) are number cells, a figure of more than fifteen significant digits its exact
// text at the right of its cell; every other cell is text, order, phone and waybill numbers
// too. The header
// is centred on grey; the whole table is in 9-point 宋体 with thin lines on every cell. Where to
// save and opening the saved file are the steps every export shares; a progress window runs over
// the list's window meanwhile. A workbook that cannot be written is reported with its reason
// after the progress window has closed. The list is not changed.
void ExportListToExcel(QTableView *list, ListExportKind kind);
