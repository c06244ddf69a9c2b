// The search window's order edits and after-sale operations.

#include "order/review/Tradesearch.h"

#include "operations/ShipTrade.h"
#include "order/review/AfterSale.h"
#include "order/review/OrderContact.h"
#include "order/review/OrderEdits.h"
#include "order/review/OrderListRules.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/Openers.h"

#include <QAction>

#include <QPushButton>
#include <QToolButton>

// Whether the SMS and mail subsystems are there is asked once, while this runs, so their openers
// must be installed before it. N6 needs both SMS openers; with only one of them it stays unbound.
void TForm_TradeSearch::bindOrderEdits()
{
    using W = TForm_TradeSearch;
    bindOperation(SpeedButton5, [this] { appendRemark(); });
    // SMS and mails are sent by the messaging subsystem.
    if (Openers::orderSms().installed() && Openers::bulkSms().installed())
        bindOperation(N6, [this] { N6Click(); });
    if (Openers::noticeMail().installed())
        bindOperation(Emailto1, [this] { Emailto1Click(); });
    bindHandlers<W>({{QQ1, &W::QQ1Click},
                     {N17, &W::N17Click},
                     {N8, &W::N8Click},
                     {SpeedButton10, &W::SpeedButton10Click},
                     {N23, &W::N23Click},
                     {N15, &W::N15Click},
                     {SpeedButton4, &W::SpeedButton4Click},
                     {N14, &W::N14Click}});
    bindPaymentOperations();
}

void TForm_TradeSearch::N6Click()
{
    SendOrderSms({this, ListView2, QStringLiteral("订单查询"), true});
}

void TForm_TradeSearch::QQ1Click()
{
    OpenQqChat({this, ListView2, QStringLiteral("订单查询"), true});
}

void TForm_TradeSearch::N17Click()
{
    OpenWangwang({this, ListView2, QStringLiteral("订单查询"), true});
}

void TForm_TradeSearch::Emailto1Click()
{
    SendTradeReminder({this, ListView2, QStringLiteral("订单查询"), true});
}

// Only the key is taken from the row. RestoreCancelledOrder decides by its result whether the
// order could be restored, and a refusal leaves the row as it was.
void TForm_TradeSearch::N8Click()
{
    const int row = ListView2->currentRow();
    if (row < 0)
        return;
    // The menu judges the row as loaded; the order may have moved on since.
    if (!RestoreCancelledOrder(ListView2->rows()->key(row))) {
        dialogs().message(QStringLiteral("订单被删除或者无效，操作被取消！"));
        return;
    }
    RefreshRow(row);
    dialogs().message(QStringLiteral("该订单被返回到“确认订单”处理！"));
}

// The stored cash status is tested before the question, so the user is not asked about an order
// that is no longer waiting for payment. The result of ConfirmEscrowPayment is tested as well,
// because the order can change while the question is open.
void TForm_TradeSearch::SpeedButton10Click()
{
    const int row = ListView2->currentRow();
    if (row < 0)
        return;
    const QString key = ListView2->rows()->key(row);
    if (!IsEscrowInCashStatus(key, QStringLiteral("待收款"))) {
        dialogs().message(QStringLiteral("订单被删除或者无效，操作被取消！"));
        return;
    }
    if (dialogs().ask(QStringLiteral("该订单在网店已经确认到款？"), QStringLiteral("请确认"),
                      UserDialogs::Buttons::YesNo) != UserDialogs::Answer::Yes)
        return;
    if (!ConfirmEscrowPayment(key)) {
        dialogs().message(QStringLiteral("订单被删除或者无效，操作被取消！"));
        return;
    }
    // Set by hand because the button otherwise takes its state in ListView2SelectItem, when a row
    // is selected; the same row stays current here.
    SpeedButton10->setEnabled(false);
    RefreshRow(row);
}

// The counterpart of SpeedButton10Click: it accepts only an order whose cash status is "收款完毕" and
// follows the same steps of test, question and tested write.
void TForm_TradeSearch::N23Click()
{
    const int row = ListView2->currentRow();
    if (row < 0)
        return;
    const QString key = ListView2->rows()->key(row);
    if (!IsEscrowInCashStatus(key, QStringLiteral("收款完毕"))) {
        dialogs().message(QStringLiteral("订单被删除或者无效，操作被取消！"));
        return;
    }
    if (dialogs().ask(QStringLiteral("对该担保交易订单做“反确认到款”？"), QStringLiteral("请确认"),
                      UserDialogs::Buttons::YesNo) != UserDialogs::Answer::Yes)
        return;
    if (!ReverseEscrowPayment(key)) {
        dialogs().message(QStringLiteral("订单被删除或者无效，操作被取消！"));
        return;
    }
    // The payment can be confirmed again at once, without selecting the row anew.
    SpeedButton10->setEnabled(true);
    RefreshRow(row);
}

// Runs without a question for each row actionRows() gives. The profit is calculated before the row
// is refreshed, so the refresh comes after the new figure.
void TForm_TradeSearch::N15Click()
{
    for (int row : actionRows()) {
        CalcActualProfit(ListView2->rows()->key(row));
        RefreshRow(row);
    }
}

void TForm_TradeSearch::SpeedButton4Click()
{
    const int row = ListView2->currentRow();
    if (row < 0)
        return;
    // The answer is the reason for a refusal, ready to be shown; an empty text means that the
    // order was moved.
    const QString refusal = TakeOrderBackToShipping(ListView2->rows()->key(row));
    if (!refusal.isEmpty()) {
        dialogs().message(refusal);
        return;
    }
    RefreshOrderPanel();
    dialogs().message(QStringLiteral("该订单被转入订单处理！"));
    RefreshRow(row);
}
