#pragma once

#include "core/Questions.h"

#include <QString>

#include <optional>

// A refund paid to the customer of one order without goods coming back (补偿退款): what the
// refund dialog shows of the order and what its OK decides. The dialog writes nothing; its
// openers book the confirmed amount.

// The order's received amount as text (empty when none is stored) and what was refunded so far.
struct RefundFigures
{
    QString received;
    double refunded = 0;
};

// The figures of order `tradeId`; none when the order is gone.
std::optional<RefundFigures> ReadRefundFigures(const QString &tradeId);

// "已经退款：" with the amount when something was refunded before, else the empty text.
QString RefundedBeforeText(double refunded);

struct RefundDecision
{
    bool confirmed = false;
    double amount = 0;
    QString message; // a refusal to show; empty when confirmed or a question was declined
};

// The OK with `received` and `refund` as they stand in the boxes: an amount that is no number is
// refused; one above the received amount (an empty received amount counts as 0) is asked about
// first; every amount, 0 and negative ones too, is then asked about for the profit it lowers.
RefundDecision ConfirmRefund(const QString &received, const QString &refund, const AskUser &ask);
