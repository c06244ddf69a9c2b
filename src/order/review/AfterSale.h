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

// How a refund booking ended.
struct RefundBooking
{
    bool booked = false;
    QString refusal; // why nothing was written, naming the refund; empty when booked or gone
};

// 补偿退款 confirmed: the order's refunded amount grows by `amount` (an exact sum), the log gets
// "退款：" + the amount, and the actual profit of a paid and shipped order is worked out again
// (CalcActualProfit), in one transaction. Not booked, and nothing changes, when the order is
// gone, or (with the refusal naming 退款额) when the refunds or the profit made again would be
// a figure no currency column keeps.
RefundBooking BookOrderRefund(const QString &key, double amount);
