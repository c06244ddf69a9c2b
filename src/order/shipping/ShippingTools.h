#pragma once

#include "ui/Openers.h"

#include <QString>

#include <optional>

// The order tools of the shipping window's menu that write or read the database: the buyer's
// count of completed orders and the refund dialog's inputs. The refund itself is booked by
// BookOrderRefund (order/review/AfterSale.h), as the order search books it.

// `times` of the customer of order `key` (the completed orders counted on the customer); 0
// when the order or its customer is not there.
int CustomerTimesOfOrder(const QString &key);

// The refund dialog's inputs from order `key`; none when the order is gone.
std::optional<Openers::TradeReturnMoney> ReadRefundInputs(const QString &key);
