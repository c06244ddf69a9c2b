#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// Decimal arithmetic on texts, for the tests that check what a writer of amounts keeps: worked
// out digit by digit, apart from the program's own money type, so that a fault shared by the
// program and its test cannot hide. Numbers are plain decimals ("-12.5", "0.0001"); results
// come without trailing zeros or a trailing point, "0" for nought.
namespace exact {

QString sum(const QStringList &numbers);
QString sum(const QString &a, const QString &b);
QString difference(const QString &a, const QString &b);
// The exact product, all its places kept.
QString product(const QString &a, const QString &b);
// `number` rounded to `places` places, a half to the even neighbour (as a currency column
// keeps an amount).
QString rounded(const QString &number, int places = 4);
// The product rounded to four places, a half to even.
QString amountProduct(const QString &a, const QString &b);
// Compares two numbers: -1, 0, 1.
int compare(const QString &a, const QString &b);
// True when |number| <= 922337203685477, the largest amount a currency column holds.
bool withinRange(const QString &number);

// Amounts of four places from 2^39 (where a double stops telling every ten-thousandth apart)
// up to the largest, drawn from `seed`, each one the money rule keeps as typed; about a third
// of them negative when `withNegatives`.
QStringList largeAmounts(std::uint32_t seed, int count, bool withNegatives = false);

} // namespace exact
