// The shipping window's menu tools: the order menu on opening, the return to review, the order
// tools (profit, order text, the buyer's orders, weight, actual profit, refund), the goods
// line moves and goods information, and the two exports.

#include "order/shipping/Gatheringconsigment.h"

#include "core/AppGlobals.h"
#include "operations/ShipTrade.h"
#include "order/registration/TradeCode.h"
#include "order/review/AfterSale.h"
#include "order/review/OrderGoodsList.h"
#include "order/review/OrderListData.h"
#include "order/review/OrderListExport.h"
#include "order/shipping/ShippingRevoke.h"
#include "order/shipping/ShippingTools.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/Guarded.h"
#include "ui/Openers.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

void TForm_gatheringconsigment::bindMenuTools()
{
    using W = TForm_gatheringconsigment;
    // The handlers without conditions are bound in one table; the refund entry, the contact tools
    // and the menu's opening need steps of their own below.
    bindHandlers<W>({{N1, &W::N1Click},
                     {N31, &W::N31Click},
                     {N34, &W::N34Click},
                     {N01, &W::N01Click},
                     {N46, &W::N46Click},
                     {N58, &W::N58Click},
                     {N51, &W::N51Click},
                     {N52, &W::N52Click},
                     {N45, &W::N45Click},
                     {Excel1, &W::Excel1Click},
                     {SpeedButton19, &W::SpeedButton19Click}});
    // Without an installed refund dialog N48 gets no handler. PopupMenu1Popup asks isBound(N48)
    // for this reason, so a paid order cannot enable an entry that does nothing.
    if (Openers::tradeReturnMoney().installed())
        bindOperation(N48, [this] { N48Click(); });
    bindContactTools();
    connect(PopupMenu1, &QMenu::aboutToShow, this,
            [this] { RunGuarded([this] { PopupMenu1Popup(); }); });
}

// Runs from aboutToShow, so the texts and states set here are in place when the menu appears. With
// no row selected it returns early and the entries keep what the last opening gave them.
void TForm_gatheringconsigment::PopupMenu1Popup()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // Counted again at each opening with a selected row: three orders give "3笔历史业务", which
    // replaces the "0笔历史业务" that buildMenus put there.
    N01->setText(QString::number(CustomerHistoryCount(rowKey(row))) + QStringLiteral("笔历史业务"));
    // The hidden cell holds text, not a bool. ShowSelectedOrderInfo writes "1" or "0" into it
    // through yesNo, so the two places must keep the same spelling.
    const bool paid =
        ListView2->rows()->hidden(row, OrderListModel::ReceivedCell) == QLatin1String("1");
    N48->setEnabled(paid && isBound(N48));
}

void TForm_gatheringconsigment::N1Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // An empty answer means the order went back. With a refusal the text is shown and the row
    // stays; the row leaves the list only once the return has succeeded.
    const QString refusal = ReturnOrderToReview(rowKey(row));
    if (!refusal.isEmpty()) {
        dialogs().message(refusal);
        return;
    }
    removeOrderRow(row);
}

void TForm_gatheringconsigment::N31Click()
{
    showProfitEstimate();
}

void TForm_gatheringconsigment::N34Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // The dialog lives on the stack and exec blocks until it closes. TradeID has to be set before
    // exec, since nothing is passed afterwards.
    TForm_tradeCode code(this);
    code.TradeID = rowKey(row);
    code.exec();
}

void TForm_gatheringconsigment::N01Click()
{
    showBuyerOrders();
}

void TForm_gatheringconsigment::N46Click()
{
    refreshOrderWeight();
}

void TForm_gatheringconsigment::N58Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // Here the text that CalcActualProfit returns is the whole result for the user; N48Click calls
    // it for its recalculation and drops the text.
    dialogs().message(CalcActualProfit(rowKey(row)));
}

void TForm_gatheringconsigment::N48Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const QString key = rowKey(row);
    // When no inputs come back the dialog and the booking are skipped, but the profit and the row
    // are still brought up to date. The dialog answers through the same struct: Confirmed and
    // RefundAmount are read from it after open returns.
    if (std::optional<Openers::TradeReturnMoney> refund = ReadRefundInputs(key)) {
        Openers::tradeReturnMoney().open(this, *refund);
        if (refund->Confirmed == 1) {
            const RefundBooking booking = BookOrderRefund(key, refund->RefundAmount);
            if (!booking.refusal.isEmpty())
                dialogs().error(booking.refusal);
        }
    }
    // Also after a cancelled dialog: the profit follows the refunds as stored.
    CalcActualProfit(key);
    // Comes last so that the row is read again after both the booking and the recalculation.
    RefreshOrderRow(row);
}

void TForm_gatheringconsigment::N51Click()
{
    // The argument is the direction of the move: -1 for 上移, and 1 for 下移 in N52Click.
    moveSelectedGoodsLine(-1);
}

void TForm_gatheringconsigment::N52Click()
{
    moveSelectedGoodsLine(1);
}

void TForm_gatheringconsigment::ListView1DblClick()
{
    showSelectedGoods();
}

void TForm_gatheringconsigment::N45Click()
{
    ListView1DblClick();
}

void TForm_gatheringconsigment::Excel1Click()
{
    ExportListToExcel(ListView1, ListExportKind::GoodsLines);
}

void TForm_gatheringconsigment::SpeedButton19Click()
{
    ExportListToExcel(ListView2, ListExportKind::Orders);
}
