#pragma once

#include <QString>

// The check that ends every download run: it settles which of the shop's staged orders the
// API order window may submit. In this order, on the main database:
//  1. the shop's complete, not yet submitted, paid rows ("买家已付款", "等待卖家发货",
//     "货到付款") of class "建议递交" or "延迟等待" (or not yet classed) are classed: held when
//     the same buyer (nickname and receiver) has an unpaid staged order dated after today,
//     else ready; a row whose number is in the order check list becomes handled as well;
//  2. every platform number the shop has staged more than once is settled, whatever shop its
//     other rows name: one copy already made into an order stays (shipped before submitted,
//     then the oldest), every other row of the number goes; one "处理重复订单" row is logged
//     (to the table only) however many numbers there were;
//  3. the shop's paid or cash-on-delivery rows without a staging key that are listed or
//     complete are removed.
// "Today" is the program clock's. A shop without staged rows changes nothing.
void CheckStagedOrders(const QString &shopName);

// Removes the staged rows of a platform number that occurs more than once, whatever shop they
// name, but for one copy already made into an order (shipped before submitted, then the
// oldest). Answers the number of rows removed.
int RemoveDuplicateStagedRows(const QString &tradeNo);

// Whether the platform order number occurs anywhere inside a number of API_TBOrderCheck, the
// list of platform orders that count as handled (no part of the program writes it).
bool IsInOrderCheckList(const QString &tradeNo);
