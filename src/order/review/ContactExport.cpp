// The review window's two list exports.

#include "order/review/Contact.h"

#include "order/review/OrderGoodsList.h"
#include "order/review/OrderListExport.h"

#include <QAction>
#include <QToolButton>

void TForm_contact::bindExports()
{
    bindOperation(SpeedButton19, [this] { SpeedButton19Click(); });
    bindOperation(Excel1, [this] { Excel1Click(); });
}

void TForm_contact::SpeedButton19Click()
{
    ExportListToExcel(this, ListView2, ListExportKind::Orders);
}

void TForm_contact::Excel1Click()
{
    ExportListToExcel(this, ListView1, ListExportKind::GoodsLines);
}
