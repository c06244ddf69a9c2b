#pragma once

#include "ui/Openers.h"

#include <QString>

#include <optional>

// The order tools of the shipping window's menu that write or read the database: the buyer's
// count of completed orders, and the refund booking. Writes run in one transaction on
// MainConnStr, values bound; a failure throws (Db::SqlError) and changes nothing.

// `times` of the customer of order `key` (the completed orders counted on the customer); 0
// when the order or its customer is not there.
int CustomerTimesOfOrder(const QString &key);

// The refund dialog's inputs from order `key`; none when the order is gone.
std::optional<Openers::TradeReturnMoney> ReadRefundInputs(const QString &key);

// The amount as the refund log writes it: its shortest decimal form.
QString RefundAmountText(double amount);

// Adds `amount` (as currency) to the refunded total of order `key` and logs "退款：" with the
// amount. Nothing happens when the order is gone.
void BookOrderRefund(const QString &key, double amount);
