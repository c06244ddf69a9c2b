// The search window's printing (delivery notes, waybills, the cash-sale receipt), the order
// text and the two list exports.

#include "operations/OrderRow.h"
#include "order/review/Tradesearch.h"

#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "operations/Prices.h"
#include "order/registration/CashSalePosting.h"
#include "order/registration/TradeCode.h"
#include "order/review/OrderGoodsList.h"
#include "order/review/OrderListExport.h"
#include "order/review/SearchPrinting.h"
#include "platform/dialogs/UserDialogs.h"
#include "shell/ReportFiles.h"
#include "ui/Openers.h"

#include <QAction>
#include <QToolButton>

namespace tradesearchprint_detail {

// Shared by the delivery note and the cash-sale receipt, for an order that was deleted after its
// row was loaded.
const QString OrderGone = QStringLiteral("订单不存在!");

// Says why a report did not come out: its template is gone, or the engine's reason.
void reportFailure(const QString &error)
{
    dialogs().message(error.isEmpty() ? MissingTemplateText : error);
}

} // namespace tradesearchprint_detail

// The entries are bound without asking for an opener. N12Click asks for the overprint window
// itself, because only its path for a single order needs it.
void TForm_TradeSearch::bindPrintingAndExport()
{
    using W = TForm_TradeSearch;
    bindHandlers<W>({{N10, &W::N10Click},
                     {N12, &W::N12Click},
                     {N37, &W::N37Click},
                     {N21, &W::N21Click},
                     {SpeedButton3, &W::SpeedButton3Click},
                     {Excel1, &W::Excel1Click}});
}

// Ticked rows take precedence over the current one. They are printed together without a question,
// while a single order must first be confirmed. Both paths collect the record ids in `printed` and
// then share the code that builds and prints the report.
void TForm_TradeSearch::N10Click()
{
    using namespace tradesearchprint_detail;
    const OrderListModel *rows = ListView2->rows();
    const QList<int> ticked = rows->tickedRows();
    const int current = ListView2->currentRow();
    if (ticked.isEmpty() && current < 0)
        return;
    // Without its template nothing is counted for a note that cannot come out.
    if (!ReportTemplateExists(DeliveryNoteReport)) {
        dialogs().message(MissingTemplateText);
        return;
    }
    QList<qint64> printed;
    if (!ticked.isEmpty()) {
        // Goes through the ticked rows from the end: if tickedRows() gives 1, 4, 6, the orders are
        // handled as 6, 4, 1.
        for (auto row = ticked.crbegin(); row != ticked.crend(); ++row) {
            const QString key = rows->key(*row);
            // An order that is gone is skipped without a message, so the others still print. Its
            // row is refreshed all the same.
            if (const auto order = ReadDeliveryNoteOrder(key)) {
                CountDeliveryNote(key);
                printed << order->recId;
            }
            RefreshRow(*row);
        }
    } else {
        const QString key = rows->key(current);
        const auto order = ReadDeliveryNoteOrder(key);
        if (!order) {
            dialogs().message(OrderGone);
            return;
        }
        // Asked before CountDeliveryNote, so a refusal leaves the count as it was.
        if (!ConfirmSingleOrderPrint(order->customerName, order->receiver, order->printed))
            return;
        CountDeliveryNote(key);
        RefreshRow(current);
        printed << order->recId;
    }
    // The list keeps a selection by record id, not by the order key used for reading and counting.
    ListView2->keepQuery(DeliveryNoteSelection(printed, ListView2->FieldList()));
    QString error;
    // Built after the counting above. The goods lines come through the callback, one order key at
    // a time.
    const Report::ReportData data = DeliveryNoteData(
        printed, [this](const QString &tradeId) { return ADOQuery6AfterScroll(tradeId); });
    if (!PrintReport(DeliveryNoteReport, data, this, QString(), &error))
        reportFailure(error);
}

// Two separate paths. Without ticks the current order goes to the overprint window; with ticks the
// waybills are written to a local table and printed as one report in the style the user picks.
void TForm_TradeSearch::N12Click()
{
    using namespace tradesearchprint_detail;
    const OrderListModel *rows = ListView2->rows();
    const QList<int> ticked = rows->tickedRows();
    if (ticked.isEmpty()) {
        // The current order alone goes to the overprint window, where the user may still edit.
        const int current = ListView2->currentRow();
        if (current < 0 || !Openers::packageBill().installed())
            return;
        const QString key = rows->key(current);
        const QSqlRecord order = ReadWaybillOrder(key);
        if (order.isEmpty())
            return;
        if (!ConfirmSingleWaybillPrint(order))
            return;
        const Openers::PackageBillRequest request = WaybillRequest(order);
        Openers::packageBill().open(this, request);
        // Counted whether or not the window printed.
        CountWaybillPrint(key);
        RefreshRow(current);
        return;
    }

    // The questions come first; rows, counts and logs only once a template is sure.
    QList<QSqlRecord> accepted;
    for (auto row = ticked.crbegin(); row != ticked.crend(); ++row) {
        const QSqlRecord order = ReadWaybillOrder(rows->key(*row));
        // Missing orders and declined reprints are left out. The record read here is the one
        // written and counted later, so the questions and the waybills rest on the same data.
        if (!order.isEmpty() && ConfirmWaybillReprint(order))
            accepted << order;
    }
    const QString style = PickWaybillStyle(this);
    // An empty style ends the run. Up to here only questions were asked, so no rows, counts or
    // refreshes have to be undone.
    if (style.isEmpty())
        return;
    if (!ReportTemplateExists(WaybillReport, style)) {
        dialogs().message(MissingTemplateText);
        return;
    }
    {
        // The old rows are cleared and the new ones written in one transaction, so a report does
        // not mix two runs. The block ends the transaction before WaybillData() reads the rows.
        Db::Transaction transaction(LocalConnStr);
        ClearWaybillRows();
        // Appended from the bottom of the list up and read newest first, the waybills come out
        // in the list's order.
        for (const QSqlRecord &order : accepted)
            WriteWaybillRow(order);
        transaction.commit();
    }
    for (const QSqlRecord &order : accepted)
        CountWaybillPrint(order.value(QStringLiteral("ID")).toString());
    // Refreshes all ticked rows, including those left out of the print.
    for (auto row = ticked.crbegin(); row != ticked.crend(); ++row)
        RefreshRow(*row);
    QString error;
    // WaybillData() takes no orders: it works from the rows written above. The style must be the
    // one whose template was tested.
    if (!PrintReport(WaybillReport, WaybillData(), this, style, &error))
        reportFailure(error);
}

// Tests the template first and then the order, so each cause gets its own message before the
// receipt is started.
void TForm_TradeSearch::N37Click()
{
    using namespace tradesearchprint_detail;
    const int current = ListView2->currentRow();
    if (current < 0)
        return;
    if (!ReportTemplateExists(CashSaleReport)) {
        dialogs().message(MissingTemplateText);
        return;
    }
    const QString key = ListView2->currentKey();
    if (!OrderExists(key)) {
        dialogs().message(OrderGone);
        return;
    }
    QString error;
    // Each result other than Shown is reported; an empty `error` then reads as a missing template.
    if (PrintCashSaleReceipt(key, this, &error) != ReceiptResult::Shown)
        reportFailure(error);
}

void TForm_TradeSearch::N21Click()
{
    if (ListView2->currentRow() < 0)
        return;
    // The order key must be set before exec(), which returns only when the dialog is closed.
    TForm_tradeCode code(this);
    code.TradeID = ListView2->currentKey();
    code.exec();
}

void TForm_TradeSearch::SpeedButton3Click()
{
    ExportListToExcel(ListView2, ListExportKind::Orders);
}

void TForm_TradeSearch::Excel1Click()
{
    ExportListToExcel(ListView1, ListExportKind::GoodsLines);
}
