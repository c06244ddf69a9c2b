#include "platform/db/CurrencySum.h"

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

__int128 CurrencySumUnits(const QVariant &millions, const QVariant &rest)
{
    return __int128(millions.toLongLong()) * UnitsPerMillion + __int128(rest.toLongLong());
}

} // namespace Db
