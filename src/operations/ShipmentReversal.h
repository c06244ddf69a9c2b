#pragma once

#include <QString>

// Taking an order's shipment back, for the order search, shipping and stock windows. Both
// write inside one transaction (the caller's, when it has one open).

// Reverses the sale stock-out bill ("出售" or "现款销售") of order `tradeID` with the lowest
// RecID: a posted bill's quantities go back into stock at the goods' current unit cost, each
// logged "删除出库单：<bill number>"; a "待审核" bill never lowered the stock. The bill and
// its lines are deleted. Without a bill nothing happens.
void RevokeShipment(const QString &tradeID);

// Reserves the order's goods again (a bundle line with its parts) and marks it unshipped.
void ReopenTradeForShipping(const QString &tradeID);
