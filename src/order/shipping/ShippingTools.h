#pragma once

#include "ui/Openers.h"

#include <QString>

#include <optional>

// The order tools of the shipping window's menu that read the database: the refund dialog's
// inputs. The refund itself is booked by BookOrderRefund (order/review/AfterSale.h), as the
// order search books it; the buyer's count of completed orders is CustomerHistoryCount
// (order/review/OrderListData.h).

// The refund dialog's inputs from order `key`; none when the order is gone.
std::optional<Openers::TradeReturnMoney> ReadRefundInputs(const QString &key);
