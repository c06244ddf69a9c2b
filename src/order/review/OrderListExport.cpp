#include "order/review/OrderListExport.h"

#include "order/review/OrderGoodsModel.h"
#include "order/review/OrderListData.h"
#include "order/review/OrderListModel.h"
#include "ui/ExportGridToExcel.h"

#include <QTableView>

void ExportListToExcel(QTableView *list, ListExportKind kind)
{
    ListExportStyle style;
    style.fontSize = 9;
    style.listWidths = false;
    style.tidyTexts = false;
    style.progressCaption.clear();
    // Only figures go in as numbers, so that a sheet can sum them; a text that merely looks
    // like a number stays text.
    style.numberColumn = [](int) { return false; };
    if (kind == ListExportKind::GoodsLines) {
        // Goods number, name, spec and unit of the goods lines.
        style.textColumn = [](int column) { return column >= 1 && column <= 4; };
        if (const auto *lines = qobject_cast<const OrderGoodsModel *>(list->model()))
            style.numberColumn = [lines](int column) { return lines->holdsFigures(column); };
    } else if (const auto *orders = qobject_cast<const OrderListModel *>(list->model())) {
        const QStringList figureFields = OrderFigureFields(orders->spec().view);
        style.numberColumn = [orders, figureFields](int column) {
            return orders->holdsFigures(column, figureFields);
        };
    }
    ExportListViewToExcel(list, style);
}
