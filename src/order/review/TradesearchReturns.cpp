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

#include <cmath>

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
    Openers::tradeReturnGoods().open(this, request);
    if (request.Done != 0) {
        RefreshRow(row);
        RefreshOrderPanel();
        if (PageControl1->currentWidget() == TabSheet1)
            LoadGoodsLines();
        double amount = 0;
        if (order.chargeType == QStringLiteral("客户预存款") &&
            askReturnToPreDeposit(request.RefundAmount, amount) &&
            !BookReturnToPreDeposit(key, order.customerId, order.tradeNo, request.ReturnBillNo,
                                    amount))
            dialogs().message(QStringLiteral("该客户不存在，退货款未转入预存款！"));
    }
    RefreshRow(row);
}

// Whether the refund of a return paid from the pre-deposit goes back to it, and how much.
// Cancel at the question or in the amount box books nothing.
bool TForm_TradeSearch::askReturnToPreDeposit(double proposed, double &amount)
{
    if (dialogs().ask(QStringLiteral("原订单是用客户预存款结算：退货款是否增加客户预存款？"),
                      QStringLiteral("请确认"),
                      UserDialogs::Buttons::OkCancel) != UserDialogs::Answer::Ok)
        return false;
    const QString initial = GeneralNumberText(proposed);
    for (;;) {
        const std::optional<QString> typed =
            dialogs().input(QStringLiteral("退客户货款转预存款"),
                            QStringLiteral("  该客户预存款增加：      "), initial);
        if (!typed)
            return false;
        bool ok = false;
        const double value = typed->trimmed().toDouble(&ok);
        if (ok && std::isfinite(value)) {
            amount = value;
            return true;
        }
        dialogs().message(QStringLiteral("补偿预存款金额必须为数字！请重新输入！"));
    }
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
        if (request.Confirmed == 1)
            BookOrderRefund(key, request.RefundAmount);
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
