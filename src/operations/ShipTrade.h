#pragma once

#include <QString>

// What a shipment did, for callers that write the rest of the shipment (staging marks, trade
// log, notices) in the same transaction and must not write it twice.
enum class ShipOutcome {
    Shipped,        // this call wrote the bill, the stock and the profit
    StockClosed,    // stock management is switched off: nothing written
    AlreadyShipped, // the order's sale bill "出售" exists already: nothing written
    TradeMissing,   // not exactly one order with that key: nothing written
};

// The message the caller shows for an outcome: "订单记录不存在！" for TradeMissing, else empty.
QString ShipOutcomeMessage(ShipOutcome outcome);

// Ships the order `tradeID` out of stock: one stock-out bill "出售" with a line per goods
// (bundles expand into their components), stock lowered, reservations released, and the
// order's goodsCost, Profit and profitCalc written. All of it or nothing is written.
// True when shipped (or stock management is switched off); false when there is not exactly one
// order with that key (the caller shows ShipOutcomeMessage), and false when the order has
// been shipped already (by this program or the other one), which `outcome` tells apart.
// Shows nothing. The check and the shipment are one transaction, so two programs
// shipping the same order at once ship it once; callers run their own writes of the shipment
// in an enclosing Db::Transaction and skip them unless the outcome is Shipped. `spare` is
// accepted and not stored.
bool ShipTradeFromStock(const QString &tradeID, const QString &spare = QString(),
                        ShipOutcome *outcome = nullptr);

// Recomputes goodsCost, Profit, profitCalc and the line profits of a paid and shipped
// order, net of returned quantities and refunds, each figure exact. Returns the new formula, or
// the message why nothing was computed (shows nothing itself). A figure no currency column keeps
// throws OrderProfitRefused (operations/OrderRow.h) with nothing written; the same holds for
// the profit ShipTradeFromStock writes.
QString CalcActualProfit(const QString &tradeID);
