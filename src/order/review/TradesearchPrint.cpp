// The search window's printing (delivery notes, waybills, the cash-sale receipt), the order
// text and the two list exports.

#include "order/review/Tradesearch.h"

#include "catalogue/SelExpressModal.h"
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

const QString NamesDiffer = QStringLiteral("当前交易的收货人和成交客户姓名不同，请注意！");
const QString PrintedBefore = QStringLiteral("该订单的货运单可能已经打印，还要继续打印吗？");
const QString OrderGone = QStringLiteral("订单不存在!");

// Says why a report did not come out: its template is gone, or the engine's reason.
void reportFailure(const QString &error)
{
    dialogs().message(error.isEmpty() ? MissingTemplateText : error);
}

bool printAgain()
{
    return dialogs().ask(PrintedBefore, QStringLiteral("请确认"), UserDialogs::Buttons::OkCancel) ==
           UserDialogs::Answer::Ok;
}

} // namespace tradesearchprint_detail

void TForm_TradeSearch::bindPrintingAndExport()
{
    bindOperation(N10, [this] { N10Click(); });
    bindOperation(N12, [this] { N12Click(); });
    bindOperation(N37, [this] { N37Click(); });
    bindOperation(N21, [this] { N21Click(); });
    bindOperation(SpeedButton3, [this] { SpeedButton3Click(); });
    bindOperation(Excel1, [this] { Excel1Click(); });
}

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
        for (auto row = ticked.crbegin(); row != ticked.crend(); ++row) {
            const QString key = rows->key(*row);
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
        if (order->customerName != order->receiver)
            dialogs().message(NamesDiffer);
        if (order->printed > 0 && !printAgain())
            return;
        CountDeliveryNote(key);
        RefreshRow(current);
        printed << order->recId;
    }
    ListView2->PageSql = DeliveryNoteSelection(printed, ListView2->FieldList);
    QString error;
    const Report::ReportData data = DeliveryNoteData(
        printed, [this](const QString &tradeId) { return ADOQuery6AfterScroll(tradeId); });
    if (!PrintReport(DeliveryNoteReport, data, this, QString(), &error))
        reportFailure(error);
}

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
        const auto text = [&order](const char *field) {
            return OrderFieldText(order.value(QLatin1String(field)));
        };
        if (text("CustomerName") != text("SndTo"))
            dialogs().message(NamesDiffer);
        if (order.value(QStringLiteral("PrintExpressCHK")).toInt() > 0 && !printAgain())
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
        if (!order.isEmpty() && ConfirmWaybillReprint(order))
            accepted << order;
    }
    QString style;
    {
        TForm_selExpressModal picker(this);
        picker.exec();
        style = picker.SelTemplateStyle;
    }
    if (style.isEmpty())
        return;
    if (!ReportTemplateExists(WaybillReport, style)) {
        dialogs().message(MissingTemplateText);
        return;
    }
    {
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
    for (auto row = ticked.crbegin(); row != ticked.crend(); ++row)
        RefreshRow(*row);
    QString error;
    if (!PrintReport(WaybillReport, WaybillData(), this, style, &error))
        reportFailure(error);
}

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
    if (!Db::exists(MainConnStr, QStringLiteral("SELECT 1 FROM zt_Trade WHERE ID = ?"), {key})) {
        dialogs().message(OrderGone);
        return;
    }
    QString error;
    if (PrintCashSaleReceipt(key, this, &error) != ReceiptResult::Shown)
        reportFailure(error);
}

void TForm_TradeSearch::N21Click()
{
    if (ListView2->currentRow() < 0)
        return;
    TForm_tradeCode code(this);
    code.TradeID = ListView2->currentKey();
    code.exec();
}

void TForm_TradeSearch::SpeedButton3Click()
{
    ExportListToExcel(this, ListView2, ListExportKind::Orders);
}

void TForm_TradeSearch::Excel1Click()
{
    ExportListToExcel(this, ListView1, ListExportKind::GoodsLines);
}
