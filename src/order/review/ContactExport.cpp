// The review window's two list exports.

#include "order/review/Contact.h"

#include "order/review/OrderGoodsList.h"
#include "order/review/OrderListExport.h"

#include <QAction>
#include <QToolButton>

void TForm_contact::bindExports()
{
    using W = TForm_contact;
    bindHandlers<W>({{SpeedButton19, &W::SpeedButton19Click}, {Excel1, &W::Excel1Click}});
}

// Hands over the order list with its matching kind; Excel1Click does the same for the goods lines.
// List and kind have to be changed together.
void TForm_contact::SpeedButton19Click()
{
    ExportListToExcel(ListView2, ListExportKind::Orders);
}

void TForm_contact::Excel1Click()
{
    ExportListToExcel(ListView1, ListExportKind::GoodsLines);
}
