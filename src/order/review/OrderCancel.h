#pragma once

#include <QString>

#include <functional>

class QDateTime;

// Cancelling orders that will not be carried out, and deleting them for good. A cancelled
// order is in stage "交易取消" with the reservations of its goods lines released; both happen
// in one transaction per order, so a failure leaves the order as it was.

// Cancels order `key` and logs "取消订单". Answers the refusal shown to the user, or the empty
// text when the order was cancelled: "订单不存在!", "订单:<no>已经被取消，不能重复操作!" or
// "订单:<no>已经结算或出库，不能取消!".
QString CancelTrade(const QString &key);

// What a batch cancel reports while it walks the waiting orders.
struct CancelBatchProgress
{
    std::function<void(int orders)> begin; // the number of orders it will look at
    std::function<void()> step;            // after each of them
};

// Cancels every order of stage "确认订单", neither shipped nor received, whose age at `now` in
// whole days (truncated toward zero) is greater than `days`; an order without an order time
// counts from 1899-12-30. Writes no log. Answers the number cancelled.
int CancelWaitingOrders(int days, const QDateTime &now, const CancelBatchProgress &progress = {});

enum class DeleteOutcome {
    Deleted,
    WrongStage, // the stage is neither "交易取消" nor "交易完成": nothing changes
    Changed,    // the order is no longer in that stage: nothing changes
    Gone,       // there is no such order any more
};

// Deletes order `key`, last seen in stage `stage`, with its goods lines; its log and follow-up
// records stay.
DeleteOutcome DeleteOrder(const QString &key, const QString &stage);
