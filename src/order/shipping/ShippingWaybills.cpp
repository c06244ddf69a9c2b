// The shipping window's printed papers (waybills, delivery notes), the picking summary and the
// waybill numbers.

#include "order/shipping/Gatheringconsigment.h"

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

const QString NoOrder = QStringLiteral("没有要操作的订单！");
const QString NoShippingStyle = QStringLiteral("请先填写有效的物流方式！【点击右上的修改物流】");

} // namespace shippingwaybills_detail

void TForm_gatheringconsigment::bindPrintingOperations()
{
    using W = TForm_gatheringconsigment;
    // Waybill and delivery note printing are each bound to two controls, so both ways in run the
    // same checks and counting.
    bindHandlers<W>({{BitBtn4, &W::BitBtn4Click},
                     {N23, &W::BitBtn4Click},
                     {BitBtn5, &W::BitBtn5Click},
                     {N21, &W::BitBtn5Click},
                     {SpeedButton8, &W::SpeedButton8Click},
                     {suiButton1, &W::suiButton1Click}});
}

void TForm_gatheringconsigment::BitBtn4Click()
{
    // Ticked rows go through the batch buffer; with none ticked, the selected order takes the
    // single print path with its own confirmation.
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
        // Rows of an earlier batch would otherwise be printed again with this one.
        ClearWaybillRows();
        for (int row : ticked) {
            AddOrderToWaybillBatch(rowKey(row));
            RefreshOrderRow(row);
        }
        transaction.commit();
    }
    // The buffer is committed before this dialog opens, so no transaction stays open while the
    // user chooses. An empty style means no printing, and the filled buffer stays until the next
    // batch clears it.
    const QString style = PickWaybillStyle(this);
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
    // An empty record means there is no order to print, and the click ends without a message.
    const QSqlRecord order = ReadWaybillOrder(key);
    if (order.isEmpty())
        return;
    // Asked before the window opens and before counting, so a refusal leaves the print count
    // alone.
    if (!ConfirmSingleWaybillPrint(order))
        return;
    Openers::PackageBillRequest request = WaybillRequest(order);
    // The goods value printed on the waybill is the order's Total, turned into text here.
    request.GoodsValueSmall = OrderFieldText(order.value(QStringLiteral("Total")));
    OpenPackageBill(this, request);
    // Counted whether or not the window printed.
    CountWaybillPrint(key);
    RefreshOrderRow(row);
}

void TForm_gatheringconsigment::BitBtn5Click()
{
    using namespace shippingwaybills_detail;
    // The ticked orders from the last row up, else the selected one.
    const QList<int> rows = actionRows();
    if (rows.isEmpty())
        return;
    // Nothing is counted for notes that cannot come out.
    if (!ReportTemplateExists(DeliveryNoteReport)) {
        dialogs().message(MissingTemplateText);
        return;
    }
    // actionRows gives ticked rows or the selected one without saying which, so the ticks are
    // asked again to choose between numbering a run and confirming a single print.
    const bool batch = !tickedRowsLastFirst().isEmpty();
    QList<qint64> printed;
    if (batch) {
        // Places count only orders that could still be read. If the middle one of three rows is
        // gone, the others get 1 and 2 with no gap. The rows come last first, so the highest place
        // belongs to the topmost order.
        int place = 1;
        for (int row : rows) {
            const QString key = rowKey(row);
            if (const auto order = ReadDeliveryNoteOrder(key)) {
                MarkDeliveryNote(key, place++);
                // Keeps the list's hidden picked mark in step with the bPackage that
                // MarkDeliveryNote sets.
                ListView2->rows()->setHidden(row, OrderListModel::PickedCell, QStringLiteral("1"));
                printed << order->recId;
            }
            RefreshOrderRow(row);
        }
    } else {
        const int current = rows.first();
        const QString key = rowKey(current);
        // Read before marking, because the confirmation needs the customer, the receiver and
        // whether a note was printed earlier.
        const auto order = ReadDeliveryNoteOrder(key);
        if (!order)
            return;
        if (!ConfirmSingleOrderPrint(order->customerName, order->receiver, order->printed))
            return;
        // A single note has no place in a run, so none is passed and PrintOrder is not stored.
        MarkDeliveryNote(key, std::nullopt);
        ListView2->rows()->setHidden(current, OrderListModel::PickedCell, QStringLiteral("1"));
        RefreshOrderRow(current);
        printed << order->recId;
    }
    // 刷新 lists the printed orders from now on, as long as they stay in the stage.
    ListSql = ShippingDeliveryNoteSelection(printed, ListView2->FieldList());
    // The orders are already marked at this point, so a failed report is told to the user but the
    // marks stay. An empty error text falls back to the missing template message.
    QString error;
    if (!PrintReport(DeliveryNoteReport, ShippingDeliveryNoteData(printed), this, QString(),
                     &error))
        dialogs().message(error.isEmpty() ? MissingTemplateText : error);
}

void TForm_gatheringconsigment::SpeedButton8Click()
{
    // Modal; the order list is not refreshed when it closes.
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
        // The selected row is ticked so that the list shows which order is being worked on; the
        // tick remains afterwards.
        ListView2->rows()->setTicked(row, true);
        rows = {row};
    }
    // All rows are checked before the window opens, so one order without a valid style stops the
    // whole set and no number is entered for part of it.
    for (int row : rows) {
        if (!HasValidShippingStyle(rowKey(row))) {
            dialogs().message(NoShippingStyle);
            return;
        }
    }
    {
        // Orders that can no longer be read are left out of the window. Its result is not looked
        // at: the rows are refreshed whichever way it closes.
        TForm_WritePostID window(this);
        for (int row : rows)
            if (const auto order = ReadWaybillNumberOrder(rowKey(row)))
                window.AddOrder(*order);
        window.exec();
    }
    for (int row : rows)
        RefreshOrderRow(row);
    // The strip under the list shows the selected order's new number too.
    ShowSelectedOrderInfo();
}
