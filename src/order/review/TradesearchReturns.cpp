// The search window's after-sale operations that run a dialog of the payments subsystem: the
// return into stock, the compensating refund and the receivable write-off.

#include "order/review/Tradesearch.h"

#include "operations/ShipTrade.h"
#include "order/review/AfterSale.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/Openers.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>

void TForm_TradeSearch::bindPaymentOperations()
{
    // Each stays disabled until the payments subsystem installs its dialog.
    using W = TForm_TradeSearch;
    if (Openers::tradeReturnGoods().installed())
        bindOperation(suiButton1, [this] { suiButton1Click(); });
    if (Openers::tradeReturnMoney().installed())
        bindOperation(suiButton2, [this] { suiButton2Click(); });
    if (Openers::tradeChargeAR().installed())
        bindHandlers<W>({{suiButton3, &W::suiButton3Click}, {N42, &W::N42Click}});
}

void TForm_TradeSearch::suiButton1Click()
{
    const int row = ListView2->currentRow();
    if (row < 0)
        return;
    const QString key = ListView2->rows()->key(row);
    const AfterSaleOrder order = ReadAfterSaleOrder(key);
    Openers::TradeReturnGoods request;
    request.TradeID = key;
    request.TradeNO = order.tradeNo;
    // The dialog asks whether the refund goes back to the pre-deposit before it writes, so that
    // the return and the transfer are booked together or not at all.
    request.PaidFromPreDeposit = order.chargeType == QStringLiteral("客户预存款");
    request.CustomerID = order.customerId;
    Openers::tradeReturnGoods().open(this, request);
    if (request.Done != 0) {
        RefreshRow(row);
        RefreshOrderPanel();
        if (PageControl1->currentWidget() == TabSheet1)
            LoadGoodsLines();
    }
    RefreshRow(row);
}

void TForm_TradeSearch::suiButton2Click()
{
    const int row = ListView2->currentRow();
    if (row < 0)
        return;
    const QString key = ListView2->rows()->key(row);
    const AfterSaleOrder order = ReadAfterSaleOrder(key);
    if (order.found) {
        Openers::TradeReturnMoney request;
        request.TradeID = key;
        request.TradeNO = order.tradeNo;
        request.CustomerID = order.customerId;
        request.CustomerName = order.customerName;
        request.ShopName = order.shop;
        Openers::tradeReturnMoney().open(this, request);
        if (request.Confirmed == 1) {
            const RefundBooking booking = BookOrderRefund(key, request.RefundAmount);
            if (!booking.refusal.isEmpty())
                dialogs().error(booking.refusal);
        }
    }
    // Also without a refund: the profit may be stale.
    CalcActualProfit(key);
    RefreshRow(row);
}

void TForm_TradeSearch::suiButton3Click()
{
    const int row = ListView2->currentRow();
    if (row < 0)
        return;
    const QString key = ListView2->rows()->key(row);
    if (ReadAfterSaleOrder(key).found)
        Openers::tradeChargeAR().open(this, key);
    RefreshRow(row);
}

void TForm_TradeSearch::N42Click()
{
    suiButton3Click();
}
