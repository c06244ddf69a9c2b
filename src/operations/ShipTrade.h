#pragma once

#include <QString>

// Ships the order `tradeID` out of stock: one stock-out bill "出售" with a line per goods
// (bundles expand into their components), stock lowered, reservations released, and the
// order's goodsCost, Profit and profitCalc written. All of it or nothing is written.
// True when shipped (or stock management is switched off); false after showing
// "订单记录不存在！" when there is not exactly one order with that key. `spare` is
// accepted and not stored.
bool ShipTradeFromStock(const QString &tradeID, const QString &spare = QString());

// Recomputes goodsCost, Profit, profitCalc and the line profits of a paid and shipped
// order, net of returned quantities and refunds. Returns the new formula, or the message
// why nothing was computed (shows nothing itself).
QString CalcActualProfit(const QString &tradeID);
