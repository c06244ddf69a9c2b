#pragma once

#include <QString>

// A shop whose kept sums pass what a double holds to the ten-thousandth: goods G1 of supplier
// 供甲 (and G2) sold in shop 甲店 on two orders of FirstAmount and SecondAmount, each registered,
// paid, shipped and completed on 2012-03-05 with that amount received, as profit and as postage
// paid, and a line of G1 at that amount (price, total and profit); the first order has a line of
// G2 too, a barcode's count at the largest price, whose value lies beyond what any figure holds,
// its total and profit 1. Approved stock bills in and out of G1 on that day carry a line of each
// amount. A double makes the two amounts' sum 42395556300748.445.
namespace largekeptsales {

constexpr double FirstAmount = 26101477941195.9336;
constexpr double SecondAmount = 16294078359552.5078;
inline const QString SumText = QStringLiteral("42395556300748.4414");

// Writes the shop's rows into the test program folder's main file.
void AddSales();

} // namespace largekeptsales
