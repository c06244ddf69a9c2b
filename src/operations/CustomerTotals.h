#pragma once

#include <QString>

#include <optional>

// A customer's running totals of completed orders (count, goods amount, amount with postage,
// profit, last order date), the points balance with the member grade it earns, and the
// pre-deposit balance orders can be paid from.

// The member grade for a points balance: the first grade reached by points whose range holds
// `points` strictly inside; otherwise (no such grade, a boundary, 0 or less) `currentGrade`.
QString GetGradeForPoints(const QString &currentGrade, int points);

// Books a completed order into its customer's totals and points, and writes the points
// ledger row. Nothing happens without a settings row or without the customer.
void AddTradeToCustomer(const QString &tradeKey, const QString &customerId,
                        double valueIncludePostage, double goodsValue, const QString &text);

// Completes an order for its customer: books it (AddTradeToCustomer) and stores each line's
// profit at the current cost, marking the lines as completed. An order whose lines are all
// completed already is not booked again.
void SettleTrade(const QString &tradeKey, const QString &customerName, const QString &customerId,
                 double valueIncludePostage, double goodsValue, const QString &text);

// Takes a completed order out of its customer's totals: the points (as the current settings
// compute them), amounts, profit and count.
void RemoveTradeFromCustomer(const QString &tradeKey, const QString &text,
                             const QString &customerId, double valueIncludePostage,
                             double goodsValue);

// Returns a completed order to processing: RemoveTradeFromCustomer, and its lines are no
// longer marked completed (their profits stay).
void ReopenTrade(const QString &tradeKey, const QString &text, const QString &customerId,
                 double valueIncludePostage, double goodsValue);

// 1 when the customer's pre-deposit covers `amount`, 0 when it does not or there is no such
// customer. The two are the same check under the names their callers know.
int HasEnoughPreDeposit(const QString &customerId, double amount);
int CheckPreDepositBalance(const QString &customerId, double amount);

// One movement of a customer's pre-deposit: the balance of the first row of `customerId` moves
// by `change`, and the ledger row (zt_preDeposit) records `type` ("存", "取", "消", "返", "退"),
// `value`, the balance after it, `remark` and `tradeId`, dated `date`. One transaction (or
// inside the caller's). Answers the new balance; nothing, with nothing written, when no
// customer carries the nickname.
std::optional<double> BookPreDepositMovement(const QString &customerId, const QString &type,
                                             double change, double value, const QString &date,
                                             const QString &remark, const QString &tradeId);

// Pays `amount` of an order from the customer's pre-deposit and writes the ledger row ("消")
// dated `date` ("yyyy-MM-dd"; empty: today). Only for the charge type "客户预存款" and a
// non-zero amount; the balance is not checked here and may go below zero. The balance and its
// ledger row are written together or not at all.
void PayFromPreDeposit(double amount, const QString &chargeType, const QString &customerId,
                       const QString &remark, const QString &tradeKey, const QString &text1,
                       const QString &text2, const QString &text3,
                       const QString &date = QString());

// The number of orders of the buyer, whatever their stage.
int CountCustomerTrades(const QString &customerId);
