#include "platform/db/CurrencySum.h"

#include "platform/db/CurrencyRange.h"

namespace currencysum_detail {

// True in SQL where the stored value `value` lies within the largest amount.
QString heldSql(const QString &value)
{
    return QStringLiteral("%1 BETWEEN -%2 AND %2")
        .arg(value, QString::number(qint64(Db::LargestCurrencyAmount)));
}

// The two sums of the values `value` whose ten-thousandths are `units` where `held` is true. A
// value beyond the largest amount counts as 10^15 millions of its sign: the sum is then beyond
// every range (MoneyFigure::fromSums).
QString sumsSql(const QString &held, const QString &units, const QString &value)
{
    return QStringLiteral("sum(CASE WHEN %1 THEN %2 / %3 WHEN %4 < 0 THEN -1000000000000000 "
                          "WHEN %4 > 0 THEN 1000000000000000 END), "
                          "sum(CASE WHEN %1 THEN %2 % %3 END)")
        .arg(held, units, QString::number(Db::UnitsPerMillion), value);
}

} // namespace currencysum_detail

namespace Db {

QString CurrencySumTerms(const QString &column)
{
    using namespace currencysum_detail;
    return sumsSql(heldSql(column), CurrencyUnitsSql(column), column);
}

QString CurrencySumsSelect(const QString &column, const QString &from)
{
    using namespace currencysum_detail;
    // The units worked out once a row (u, NULL for a value beyond the largest amount or none);
    // OFFSET keeps SQLite from copying their term into each sum.
    return QStringLiteral("SELECT %1 FROM (SELECT %2 AS v, CASE WHEN %3 THEN %4 END AS u FROM %5 "
                          "LIMIT -1 OFFSET 0)")
        .arg(sumsSql(QStringLiteral("u IS NOT NULL"), QStringLiteral("u"), QStringLiteral("v")),
             column, heldSql(column), CurrencyUnitsSql(column), from);
}

QString CurrencyUnitsSql(const QString &value)
{
    // As ToCurrency works: from 2^39 on a value is its own rounding, its ten-thousandths those
    // of its exact binary value with a half away from zero, as its decimal text has them
    // (the fraction times 10^4 is exact there). Below, the value times 10^4 (s) rounded to the
    // nearest whole number, a half to the even one; only next to a half does the decimal text
    // decide, and there a half at the fifth place of its twelve goes to the even neighbour of s
    // cut toward zero. The text's half is found on the fraction f: f * 10^4 less the half,
    // worked out exactly as a * 10^4 + b * 10^4 with a the fraction cut at 2^-30 (both products
    // exact), lies within half a unit of the twelfth place. The constants are worked out as
    // ToCurrency's literals are (1.0 / 10^6 is the double nearest 1e-6).
    QString s = QStringLiteral("(%1 * 10000.0)").arg(value);
    const QString cut = QStringLiteral("CAST(%1 AS INTEGER)").arg(s);
    const QString sign = QStringLiteral("(CASE WHEN %1 < 0 THEN -1 ELSE 1 END)").arg(value);
    const QString fraction = QStringLiteral("abs(%1 - %2)").arg(s, cut);
    const QString near = QStringLiteral("abs(%1 - 0.5) <= 1.0 / 1000000 + abs(%2) * (1.0 / "
                                        "100000000000000)")
                             .arg(fraction, s);
    const QString f = QStringLiteral("(abs(%1) - CAST(abs(%1) AS INTEGER))").arg(value);
    const QString a = QStringLiteral("(CAST(%1 * 1073741824 AS INTEGER) / 1073741824.0)").arg(f);
    const QString textHalf =
        QStringLiteral("abs(%1 * 10000 - (CAST(%2 * 10000 AS INTEGER) + 0.5) + (%2 - %1) * 10000) "
                       "< 0.000000005")
            .arg(a, f);
    const QString odd = QStringLiteral("%1 % 2 <> 0").arg(cut);
    return QStringLiteral(
               "(CASE WHEN abs(%1) >= 549755813888.0 THEN CAST(%1 AS INTEGER) * 10000 + "
               "CAST(round((%1 - CAST(%1 AS INTEGER)) * 10000) AS INTEGER) "
               "WHEN NOT (%2) THEN CAST(round(%3) AS INTEGER) "
               "WHEN %4 THEN %5 + CASE WHEN %6 THEN %7 ELSE 0 END "
               "ELSE %5 + CASE WHEN %8 > 0.5 OR (%8 = 0.5 AND %6) THEN %7 ELSE 0 END END)")
        .arg(value, near, s, textHalf, cut, odd, sign, fraction);
}

__int128 CurrencySumUnits(const QVariant &millions, const QVariant &rest)
{
    return __int128(millions.toLongLong()) * UnitsPerMillion + __int128(rest.toLongLong());
}

} // namespace Db
