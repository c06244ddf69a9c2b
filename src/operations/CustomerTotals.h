#pragma once

#include "core/MoneyText.h"

#include <QString>

#include <optional>
#include <stdexcept>

// A customer's running totals of completed orders (count, goods amount, amount with postage,
// profit, last order date), the points balance with the member grade it earns, and the
// pre-deposit balance orders can be paid from.

// A customer's running total (交易额, 毛利, 消费积分, 预存余额) that its column cannot keep as a
// booking would make it: beyond the currency range, or with cents no stored value keeps. The
// booking throws it before the customer row is written; inside the caller's transaction nothing
// of the booking then stays. what() names the customer, the total and its figure.
class CustomerTotalRefused : public std::domain_error
{
public:
    CustomerTotalRefused(const QString &customerId, const QString &total,
                         const MoneyFigure &figure);

    // The refusal of the amount in `box` that would make the total:
    // "客户“buyer”的累计交易额将成为922337203763792.25，超出了可记的范围
    // （-922337203685477到922337203685477），实际结算不能记入！".
    QString refusalOf(const QString &box) const;

    QString customerId;
    QString total;
    MoneyFigure figure;
};

// The member grade for a points balance: the first grade reached by points whose range holds
// `points` strictly inside; otherwise (no such grade, a boundary, 0 or less) `currentGrade`.
QString GetGradeForPoints(const QString &currentGrade, int points);

// Books a completed order into its customer's totals and points, and writes the points
// ledger row. Nothing happens without a settings row or without the customer. A total the
// booking would take beyond what its column keeps throws CustomerTotalRefused, writing nothing.
void AddTradeToCustomer(const QString &tradeKey, const QString &customerId,
                        double valueIncludePostage, double goodsValue, const QString &text);

// The profit an order line stores when it is completed: its amount less its count × unit cost,
// that product rounded as a product of two currency values is.
MoneyFigure LineProfit(double total, double count, const MoneyFigure &unitCost);

// Completes an order for its customer: books it (AddTradeToCustomer) and stores each line's
// profit at the current cost (LineProfit), marking the lines as completed. An order whose lines
// are all completed already is not booked again. A line profit no currency column keeps throws
// OrderProfitRefused (operations/OrderRow.h), naming the line's goods.
void SettleTrade(const QString &tradeKey, const QString &customerName, const QString &customerId,
                 double valueIncludePostage, double goodsValue, const QString &text);

// Takes a completed order out of its customer's totals: the points (as the current settings
// compute them), amounts, profit and count; CustomerTotalRefused as AddTradeToCustomer.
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
// customer carries the nickname. A balance its column cannot keep throws CustomerTotalRefused
// ("预存余额"), writing nothing.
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
