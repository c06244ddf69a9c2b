#pragma once

#include <QString>

// Staging rows of platform orders kept in step with local shipping, the shops' commission and
// the customers of imported orders.

// Marks each platform order number of the comma-separated `tradeNos` as shipped locally with
// the shipping style and waybill number. Only a number that matches exactly one staging row
// already made into an order is marked; lists under 10 bytes, an empty style or an empty
// waybill number change nothing.
void MarkTradesShipped(const QString &tradeNos, const QString &sndStyle, const QString &sndId);

// Takes the shipped mark off again (back to "made into an order") for each number of the list
// whose one staging row is marked shipped.
void UnmarkTradesShipped(const QString &tradeNos);

// The shop's commission on `amount`: its CostRate times the amount; 0 for an unknown shop.
double GetShopCostRate(const QString &shopName, double amount);

// Whether the settings refuse orders of black-listed customers (false without a settings row).
bool GetRefuseBlackList();

// Makes sure the buyer of an imported order exists as a customer. A new nickname is added as
// a customer (operator "蜘蛛", registered today); an existing customer is never changed.
// Returns 1 when the order may go ahead, 0 when a black-listed buyer is refused (after telling
// the user).
int FindOrCreateOrderCustomer(const QString &nickname, const QString &name, const QString &city,
                              const QString &email, const QString &tel, const QString &adr,
                              const QString &zip, const QString &province, const QString &area);
