#pragma once

#include "core/MoneyText.h"

#include <QString>

#include <optional>

// The write-off of an order's receivable (核销应收款): the settled amount RcvValue is owed,
// CashMoney counts what came in so far and CashStatus tells how far the collection is. Every
// booking writes the order and its trade-log line in one transaction that reads the order
// first and changes it only in the state it read. Amounts are compared as currency; an empty
// RcvValue or CashMoney counts as 0.

// The collection of one order.
struct ChargeState
{
    double RcvValue = 0;  // the receivable
    double CashMoney = 0; // collected so far
    QString CashStatus;

    // What is still to collect (Cashleft), exact.
    MoneyFigure Cashleft() const;
};

// The collection of order `tradeId`; none when there is no such order.
std::optional<ChargeState> ReadChargeState(const QString &tradeId);

// Which of 收款, 坏账注销 and 收款清零 an order in collection state `cashStatus` offers.
struct ChargeCommands
{
    bool receive = true;
    bool badDebt = true;
    bool reset = true;
};
ChargeCommands ChargeCommandsFor(const QString &cashStatus);

enum class ChargeResult {
    Missing,         // the order is gone
    NotANumber,      // the amount is no number
    TooLarge,        // the amount and what came in exceed the receivable
    AlreadyComplete, // the order is "收款完毕" (collected or written off) already
    Complete,        // 收款: the whole rest came in
    Partial,         // 收款: part of the rest came in
    WrittenOff,      // 坏账注销 done
    Reset,           // 收款清零 done
    Refused,         // the amount, or what came in with it, is one no currency column keeps
};

// How a booking ended, with the order's collection after it (as read when nothing was booked).
struct ChargeOutcome
{
    ChargeResult result = ChargeResult::Missing;
    ChargeState state;
    QString refusal; // Refused: why, naming 本次收款
};

// 收款: books `amountText` (negative and zero amounts too) with the remark `remark`. The rest
// in full makes the order "收款完毕" with CashMoney its receivable, less makes it "部分收款"
// with CashMoney raised by the amount; the log reads "本次收款:<amount>,收款备注:<remark> 。".
// Refused without writing: an amount that is no number, one beyond the rest, an order that is
// gone or "收款完毕", and an amount (or a sum of what came in) no currency column keeps.
ChargeOutcome BookChargeReceipt(const QString &tradeId, const QString &amountText,
                                const QString &remark);

// 坏账注销: the order becomes "收款完毕" keeping what was collected; logged "坏账注销！ 备注:
// <remark> 。". Refused without writing when the order is gone or "收款完毕" already.
ChargeOutcome WriteOffBadDebt(const QString &tradeId, const QString &remark);

// 收款清零: the order goes back to "待收款" with CashMoney 0; logged "收款清零！ 备注:<remark> 。".
// Refused when the order is gone.
ChargeOutcome ResetCharge(const QString &tradeId, const QString &remark);
