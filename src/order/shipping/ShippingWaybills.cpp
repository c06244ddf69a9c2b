// The shipping window's printed papers (waybills, delivery notes), the picking summary and the
// waybill numbers.

#include "order/shipping/Gatheringconsigment.h"

#include "catalogue/SelExpressModal.h"
#include "core/AppGlobals.h"
#include "order/review/OrderListModel.h"
#include "order/review/SearchPrinting.h"
#include "order/shipping/PrintPackageBill.h"
#include "order/shipping/ShippingDeliveryNotes.h"
#include "order/shipping/StockConfig.h"
#include "order/shipping/WaybillBuffer.h"
#include "order/shipping/WaybillNumbers.h"
#include "order/shipping/WritePostID.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "shell/ReportFiles.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>

namespace shippingwaybills_detail {

const QString NamesDiffer = QStringLiteral("当前交易的收货人和成交客户姓名不同，请注意！");
const QString PrintedBefore = QStringLiteral("该订单的货运单可能已经打印，还要继续打印吗？");
const QString NoOrder = QStringLiteral("没有要操作的订单！");
const QString NoShippingStyle = QStringLiteral("请先填写有效的物流方式！【点击右上的修改物流】");

bool printAgain()
{
    return dialogs().ask(PrintedBefore, QStringLiteral("请确认"), UserDialogs::Buttons::OkCancel) ==
           UserDialogs::Answer::Ok;
}

} // namespace shippingwaybills_detail

void TForm_gatheringconsigment::bindPrintingOperations()
{
    bindOperation(BitBtn4, [this] { BitBtn4Click(); });
    bindOperation(N23, [this] { BitBtn4Click(); });
    bindOperation(BitBtn5, [this] { BitBtn5Click(); });
    bindOperation(N21, [this] { BitBtn5Click(); });
    bindOperation(SpeedButton8, [this] { SpeedButton8Click(); });
    bindOperation(suiButton1, [this] { suiButton1Click(); });
}

void TForm_gatheringconsigment::BitBtn4Click()
{
    const QList<int> ticked = tickedRowsLastFirst();
    if (ticked.isEmpty()) {
        printSelectedWaybill();
        return;
    }
    EnsureExpressGoodsValueSmall();
    {
        // Appended from the bottom of the list up and printed newest first, the waybills come
        // out in the list's order.
        Db::Transaction transaction(LocalConnStr);
        ClearWaybillRows();
        for (int row : ticked) {
            AddOrderToWaybillBatch(rowKey(row));
            RefreshOrderRow(row);
        }
        transaction.commit();
    }
    QString style;
    {
        TForm_selExpressModal picker(this);
        picker.exec();
        style = picker.SelTemplateStyle;
    }
    if (style.isEmpty())
        return;
    const QString failure = PrintWaybillBuffer(this, style, true);
    if (!failure.isEmpty())
        dialogs().message(failure);
}

void TForm_gatheringconsigment::printSelectedWaybill()
{
    using namespace shippingwaybills_detail;
    const int row = selectedRow();
    if (row < 0)
        return;
    const QString key = rowKey(row);
    const QSqlRecord order = ReadWaybillOrder(key);
    if (order.isEmpty())
        return;
    const auto text = [&order](const char *field) {
        return OrderFieldText(order.value(QLatin1String(field)));
    };
    if (text("CustomerName") != text("SndTo"))
        dialogs().message(NamesDiffer);
    if (order.value(QStringLiteral("PrintExpressCHK")).toInt() > 0 && !printAgain())
        return;
    Openers::PackageBillRequest request = WaybillRequest(order);
    request.GoodsValueSmall = text("Total");
    OpenPackageBill(this, request);
    // Counted whether or not the window printed.
    CountWaybillPrint(key);
    RefreshOrderRow(row);
}

void TForm_gatheringconsigment::BitBtn5Click()
{
    using namespace shippingwaybills_detail;
    const QList<int> ticked = tickedRowsLastFirst();
    const int current = selectedRow();
    if (ticked.isEmpty() && current < 0)
        return;
    // Nothing is counted for notes that cannot come out.
    if (!ReportTemplateExists(DeliveryNoteReport)) {
        dialogs().message(MissingTemplateText);
        return;
    }
    QList<qint64> printed;
    if (!ticked.isEmpty()) {
        int place = 1;
        for (int row : ticked) {
            const QString key = rowKey(row);
            if (const auto order = ReadDeliveryNoteOrder(key)) {
                MarkDeliveryNote(key, place++);
                ListView2->rows()->setHidden(row, OrderListModel::PickedCell, QStringLiteral("1"));
                printed << order->recId;
            }
            RefreshOrderRow(row);
        }
    } else {
        const QString key = rowKey(current);
        const auto order = ReadDeliveryNoteOrder(key);
        if (!order)
            return;
        if (order->customerName != order->receiver)
            dialogs().message(NamesDiffer);
        if (order->printed > 0 && !printAgain())
            return;
        MarkDeliveryNote(key, std::nullopt);
        ListView2->rows()->setHidden(current, OrderListModel::PickedCell, QStringLiteral("1"));
        RefreshOrderRow(current);
        printed << order->recId;
    }
    // 刷新 lists the printed orders from now on, as long as they stay in the stage.
    ListSql = ShippingDeliveryNoteSelection(printed, ListView2->FieldList);
    QString error;
    if (!PrintReport(DeliveryNoteReport, ShippingDeliveryNoteData(printed), this, QString(),
                     &error))
        dialogs().message(error.isEmpty() ? MissingTemplateText : error);
}

void TForm_gatheringconsigment::SpeedButton8Click()
{
    TForm_StockConfig window(this);
    window.exec();
}

void TForm_gatheringconsigment::suiButton1Click()
{
    using namespace shippingwaybills_detail;
    QList<int> rows = ListView2->rows()->tickedRows();
    if (rows.isEmpty()) {
        const int row = selectedRow();
        if (row < 0) {
            dialogs().message(NoOrder);
            return;
        }
        ListView2->rows()->setTicked(row, true);
        rows = {row};
    }
    for (int row : rows) {
        if (!HasValidShippingStyle(rowKey(row))) {
            dialogs().message(NoShippingStyle);
            return;
        }
    }
    {
        TForm_WritePostID window(this);
        for (int row : rows)
            if (const auto order = ReadWaybillNumberOrder(rowKey(row)))
                window.AddOrder(*order);
        window.exec();
    }
    for (int row : rows)
        RefreshOrderRow(row);
}
