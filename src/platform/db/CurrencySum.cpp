#include "platform/db/CurrencySum.h"

#include "platform/db/Database.h"

namespace currencysum_detail {

QString digitsOf(unsigned __int128 value)
{
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(value % 10)));
        value /= 10;
    } while (value != 0);
    return digits;
}

// "-12.3400": the total with all four decimals, as a stored amount is compared.
QString fourDecimals(__int128 tenThousandths)
{
    const unsigned __int128 size = tenThousandths < 0 ? -(unsigned __int128)(tenThousandths)
                                                      : (unsigned __int128)(tenThousandths);
    const QString fraction = digitsOf(size % 10000).rightJustified(4, u'0');
    return (tenThousandths < 0 ? QStringLiteral("-") : QString()) + digitsOf(size / 10000) + u'.' +
           fraction;
}

} // namespace currencysum_detail

namespace Db {

QString CurrencySumTerms(const QString &column)
{
    // w: the whole part (cut toward zero); f: the fraction in ten-thousandths, taken from
    // x - w, which is exact, so no product of x itself is ever formed.
    const QString whole = QStringLiteral("CAST(%1 AS INTEGER)").arg(column);
    return QStringLiteral("sum(%2 / 1000000), sum((%2 % 1000000) * 10000 + "
                          "CAST(round((%1 - %2) * 10000) AS INTEGER))")
        .arg(column, whole);
}

CurrencyTotal CurrencyTotal::fromSums(const QVariant &millions, const QVariant &rest)
{
    return fromTenThousandths(__int128(millions.toLongLong()) * 10'000'000'000 +
                              __int128(rest.toLongLong()));
}

CurrencyTotal CurrencyTotal::fromTenThousandths(__int128 tenThousandths)
{
    CurrencyTotal total;
    total.m_tenThousandths = tenThousandths;
    return total;
}

CurrencyTotal::Fit CurrencyTotal::fit() const
{
    const __int128 largest = __int128(qint64(LargestCurrencyAmount)) * 10000;
    if (m_tenThousandths > largest || m_tenThousandths < -largest)
        return Fit::BeyondRange;
    // Above some 5e11 a double no longer holds every ten-thousandth: the total is kept only
    // when the stored value shows the same four decimals.
    const QString stored = QString::number(ToCurrency(amount()), 'f', 4);
    return stored == currencysum_detail::fourDecimals(m_tenThousandths) ? Fit::Kept
                                                                        : Fit::TooManyDigits;
}

double CurrencyTotal::amount() const
{
    // Read from the decimals: one rounding to the nearest double.
    return text().toDouble();
}

QString CurrencyTotal::text() const
{
    QString text = currencysum_detail::fourDecimals(m_tenThousandths);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace Db
