#include "order/review/OrderListExport.h"

#include "ui/ExportGridToExcel.h"

void ExportListToExcel(QTableView *list, ListExportKind kind)
{
    ListExportStyle style;
    style.fontSize = 9;
    style.listWidths = false;
    style.tidyTexts = false;
    style.numbersAsText = true;
    style.progressCaption.clear();
    // Goods number, name, spec and unit of the goods lines.
    if (kind == ListExportKind::GoodsLines)
        style.textColumn = [](int column) { return column >= 1 && column <= 4; };
    ExportListViewToExcel(list, style);
}
