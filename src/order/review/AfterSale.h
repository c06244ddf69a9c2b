#pragma once

#include <QString>

// After-sale corrections of one order from the order search window. Each writes in one
// transaction on MainConnStr, values bound; a failure throws (Db::SqlError) and changes nothing.

// 恢复交易: an order still in "交易取消" goes back to "确认订单" with its goods reserved again (a
// bundle with its parts), its refund and received amounts 0 and bRcv off; logs "恢复交易".
// False, and nothing changes, when the order is gone or no longer cancelled.
bool RestoreCancelledOrder(const QString &key);

// Whether the escrow order `key` is in collection state `cashStatus`.
bool IsEscrowInCashStatus(const QString &key, const QString &cashStatus);
// 确认到款: "待收款" becomes "收款完毕" with CashMoney the amount received; logs. False when
// the order was not waiting.
bool ConfirmEscrowPayment(const QString &key);
// 反确认到款: back to "待收款" with CashMoney 0; logs. False when the order was not confirmed.
bool ReverseEscrowPayment(const QString &key);

// 返回处理: a finished order goes back to "收款发货" with its shipment undone — stage, customer
// totals, the sale stock-out bill, reservations, unshipped, the platform staging marks, the
// collection and postage states, and the log "返回处理撤销发货", all in one transaction.
// Answers the refusal message (nothing changed), or the empty text when done.
QString TakeOrderBackToShipping(const QString &key);

// The order's fields the return, refund and write-off dialogs are given.
struct AfterSaleOrder
{
    bool found = false;
    QString tradeNo;
    QString customerId;
    QString customerName;
    QString shop;
    QString chargeType;
};
AfterSaleOrder ReadAfterSaleOrder(const QString &key);

// 补偿退款 confirmed: the order's refunded amount grows by `amount` (a currency sum) and the
// log gets "退款：" + the amount. False, and nothing changes, when the order is gone.
bool BookOrderRefund(const QString &key, double amount);

// An amount as the logs and boxes show it: no trailing zeros.
QString GeneralNumberText(double amount);
