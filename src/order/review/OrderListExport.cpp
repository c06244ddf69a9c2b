#include "order/review/OrderListExport.h"

#include "platform/sheet/SheetWriter.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Importprocess.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QProgressBar>
#include <QTableView>

void ExportListToExcel(QWidget *owner, QTableView *list, ListExportKind kind)
{
    // The menu or button that started the export is drawn again first.
    QCoreApplication::processEvents();
    const QAbstractItemModel *rows = list->model();
    if (!rows)
        return;
    const QString path = ChooseExportFile();
    if (path.isEmpty())
        return;

    const int rowCount = rows->rowCount();
    TForm_Importprocess progress(owner ? owner : list->window());
    progress.ProgressBar1->setRange(0, rowCount);
    progress.show();

    Sheet::CellFormat plain;
    plain.fontName = QStringLiteral("宋体");
    plain.fontSize = 9;
    plain.border = true;
    Sheet::CellFormat caption = plain;
    caption.centred = true;
    caption.fill = QColor(128, 128, 128);
    Sheet::CellFormat text = plain;
    text.numberFormat = QStringLiteral("@");
    // Goods number, name, spec and unit of the goods lines.
    const auto formatOf = [&](int sheetColumn) -> const Sheet::CellFormat & {
        return kind == ListExportKind::GoodsLines && sheetColumn >= 1 && sheetColumn <= 4 ? text
                                                                                          : plain;
    };

    Sheet::WorkbookWriter book(path);
    book.addSheet(QStringLiteral("导出资料"));
    const QHeaderView *header = list->horizontalHeader();
    const int columnCount = header->count();
    for (int visual = 0; visual < columnCount; ++visual)
        book.writeText(0, visual,
                       rows->headerData(header->logicalIndex(visual), Qt::Horizontal).toString(),
                       caption);
    for (int row = 0; row < rowCount; ++row) {
        for (int visual = 0; visual < columnCount; ++visual) {
            const QModelIndex cell = rows->index(row, header->logicalIndex(visual));
            book.writeText(row + 1, visual, cell.data().toString(), formatOf(visual));
        }
        progress.step();
    }
    QString error;
    const bool saved = book.save(&error);
    progress.close();
    ShowExportResult(saved, error, path);
}
