#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

// Exact sums of a currency column over any number of rows. SQLite's sum() adds the REAL values
// as doubles, which drop digits once a total passes 2^53 ten-thousandths (about 9e11), and
// adding them as whole ten-thousandths (x * 10000) would round each value above that size and
// overflow past 9.2e18. Instead each value is split in SQL, without scaling it, into its whole
// millions and the rest in ten-thousandths; SQLite adds both as 64-bit integers, which no
// number of currency values overflows, and CurrencySumUnits joins the two sums exactly
// (MoneyFigure::fromSums gives the sum as a figure).
namespace Db {

// Ten-thousandths in a whole million: what one unit of the millions' sum counts in the rest's.
constexpr qint64 UnitsPerMillion = Q_INT64_C(10000000000);

// The two terms of a select list ("sum(...), sum(...)") that sum the currency column
// `column` exactly; CurrencySumUnits reads the two values they give. `column` is a name
// (or expression) the program chose, never user input. Each value counts as CurrencyUnitsSql
// takes it; one beyond the largest amount puts the sum beyond every range.
QString CurrencySumTerms(const QString &column);

// The statement that gives the two sums CurrencySumTerms gives of `column` over the rows of
// `from` (a table and its condition, "zt_Trade WHERE ..."; names the program chose), each value
// read by the money rule once rather than once for each sum: for a sum over many rows.
QString CurrencySumsSelect(const QString &column, const QString &from);

// The ten-thousandths of a stored value within the largest amount, as an SQL term over the
// value `value` (a name the program chose, or a term: it is used many times): what ToCurrency
// rounds it to, as a figure counts it (MoneyFigure::of), a value with more places than four
// rounded half to even where its decimal text shows a half. NULL for NULL; a value beyond the
// largest amount gives no meaningful number.
QString CurrencyUnitsSql(const QString &value);

// The name of the function lendCurrencyUnits lends a connection.
inline constexpr char CurrencyUnitsFunction[] = "currency_units";

// Lends the statements of the connection `connName` the function currency_units(x) while it
// stays open: the ten-thousandths `units` gives for a stored value x within the largest amount
// (the money rule, MoneyFigure::of), NULL for NULL, an infinity for any other value (one beyond
// the largest amount, a text, a blob): what CurrencyUnitsSql within its range test gives, worked
// out many times faster. For statements the program runs itself (a fill), never for a view or
// trigger the file keeps: another program opening the file has no such function.
void lendCurrencyUnits(const QString &connName, qint64 (*units)(double));

// The sum, in ten-thousandths, of the two values CurrencySumTerms gave; null values (no rows)
// count as 0.
__int128 CurrencySumUnits(const QVariant &millions, const QVariant &rest);

} // namespace Db
