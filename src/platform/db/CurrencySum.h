#pragma once

#include <QString>
#include <QVariant>

// Exact sums of a currency column over any number of rows. SQLite's sum() adds the REAL values
// as doubles, which drop digits once a total passes 2^53 ten-thousandths (about 9e11), and
// adding them as whole ten-thousandths (x * 10000) would round each value above that size and
// overflow past 9.2e18. Instead each value is split in SQL, without scaling it, into its whole
// millions and the rest in ten-thousandths; SQLite adds both as 64-bit integers, which no
// number of currency values overflows, and CurrencyTotal joins the two sums exactly.
namespace Db {

// The two terms of a select list ("sum(...), sum(...)") that sum the currency column
// `column` exactly; CurrencyTotal::fromSums reads the two values they give. `column` is a name
// (or expression) the program chose, never user input.
QString CurrencySumTerms(const QString &column);

// A sum of currency values, held exactly in ten-thousandths.
class CurrencyTotal
{
public:
    // Whether a currency column keeps the total as it is.
    enum class Fit {
        Kept,
        BeyondRange,   // beyond ±LargestCurrencyAmount
        TooManyDigits, // within the range, but the stored value would show other decimals
    };

    CurrencyTotal() = default;
    // The total of the two values CurrencySumTerms gave; null values (no rows) count as 0.
    static CurrencyTotal fromSums(const QVariant &millions, const QVariant &rest);
    static CurrencyTotal fromTenThousandths(__int128 tenThousandths);

    __int128 tenThousandths() const { return m_tenThousandths; }
    Fit fit() const;
    // The value a currency column stores for the total (the double nearest to it); the total
    // itself only when fit() is Kept.
    double amount() const;
    // The exact total in plain decimals, without exponent or separators and without trailing
    // zeros after the point: "41.5", "-0.0001", "9223372036854700000".
    QString text() const;

private:
    __int128 m_tenThousandths = 0;
};

} // namespace Db
