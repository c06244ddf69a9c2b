#pragma once

#include <QString>

// Staging rows of platform orders kept in step with local shipping.

// Marks each platform order number of the comma-separated `tradeNos` as shipped locally with
// the shipping style and waybill number. Only a number that matches exactly one staging row
// already made into an order is marked; lists under 10 bytes, an empty style or an empty
// waybill number change nothing.
void MarkTradesShipped(const QString &tradeNos, const QString &sndStyle, const QString &sndId);

// Takes the shipped mark off again (back to "made into an order") for each number of the list
// whose one staging row is marked shipped.
void UnmarkTradesShipped(const QString &tradeNos);
