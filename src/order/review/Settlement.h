#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace Openers {
struct TradeReceipt;
}

// Settlement of reviewed orders: stage "确认订单" to "收款发货". Before an order is settled two
// checks run (further open orders of the same buyer, goods missing from the catalogue); then
// the current order is settled through the receipt dialog, or ticked orders in a batch with the
// amount due as the amount received and today as the settlement date.
//
// A settlement writes the order row, queues the notices of "收到货款" and logs "收款结算" in one
// transaction, together with the payment from the customer's pre-deposit for the charge type
// "客户预存款". Each writes only while the order is still in the stage the caller names, so an
// order that moved on since the list or the receipt was read changes nothing and is charged
// nothing.

// What a check asks the user in the question box: the text, and the value of its copy box.
struct StopOrGoQuestion
{
    QString text;
    QString copyText;
};
// Puts a question to the user; true for 确认.
using StopOrGoAsk = std::function<bool(const StopOrGoQuestion &)>;

// True when order `key` may go on to settlement. False without a question when the order is
// gone or no longer in `stage`; when the buyer has further orders in "确认订单", "收款结算" or
// "收款发货", the answer to `ask` decides.
bool CheckSameNameOrders(const QString &key, const QString &stage, const StopOrGoAsk &ask);

// True when every goods line of order `key` names goods or a bundle of the catalogue, or when
// stock management is switched off. The first line that names neither is shown through
// `notice` (whatever the answer) and the result is false.
bool CheckOrderGoods(const QString &key, const StopOrGoAsk &notice);

// Whether a settlement was written, and what its queued SMS could not fill ("获取商品信息失败！"
// for an order without goods lines), for the window to show; when a receipt found the order
// changed, why nothing was written.
struct SettlementOutcome
{
    bool settled = false;
    QStringList notices;
    QString refusal;
};

// Settles order `key` without the dialog: the amount due as received, today as the settlement
// date, and a pre-deposit payment for the charge type "客户预存款" unless the order was received
// already. Not settled, with nothing written, unless the order is in `stage`.
SettlementOutcome SettleOrderBatch(const QString &key, const QString &stage);

// The receipt dialog's inputs from order `key`; none unless exactly one order has that key.
std::optional<Openers::TradeReceipt> ReadReceiptInputs(const QString &key);

// Writes what a confirmed receipt returned into order `key`, with the payment of the received
// amount from the customer's pre-deposit when the charge type is "客户预存款", in one transaction
// that reads the order again first. Nothing is written or charged, and `refusal` says why, when
// the order is gone, settled, no longer in `stage`, or (with `receivableAsOpened`, the 合计应收
// the receipt opened with) its receivable changed meanwhile. An amount text that is no number
// is refused (thrown) before anything is written; an empty one leaves the column empty.
SettlementOutcome WriteReceiptSettlement(const QString &key, const QString &stage,
                                         const Openers::TradeReceipt &receipt,
                                         const std::optional<QString> &receivableAsOpened = {});

// Settles order `key` through the receipt dialog run over `owner`. Not settled when the order
// cannot be read, the dialog is not there, it was not confirmed, or the order changed while the
// dialog was open (WriteReceiptSettlement).
SettlementOutcome SettleOrderWithDialog(QWidget *owner, const QString &key, const QString &stage);
