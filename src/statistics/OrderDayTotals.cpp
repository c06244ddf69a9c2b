#include "statistics/OrderDayTotals.h"

namespace orderdaytotals_detail {

// What one unit of a kept column's X_hi is in units of its X_lo.
constexpr qint64 HiUnit = 10000000000LL;
// Sums of X_hi within this put together with their X_lo stay inside 64 bits, as long as the sum
// of X_lo does (below 10^10 a row, it takes tens of millions of rows to come near).
constexpr qint64 WholeHi = 900000000LL;

bool isCount(const QString &column)
{
    return column.compare(QLatin1String("Orders"), Qt::CaseInsensitive) == 0;
}

// A real number as an SQL literal, so that it divides and multiplies in floating point.
QString realLiteral(double value)
{
    QString text = QString::number(value, 'g', 17);
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace orderdaytotals_detail

QString OrderDaysBasis(DateBasis basis)
{
    switch (basis) {
    case DateBasis::OrderDate:
        return QStringLiteral("TradeTime");
    case DateBasis::SettlementDate:
        return QStringLiteral("RcvTime");
    case DateBasis::ShippingDate:
        return QStringLiteral("sndTime");
    case DateBasis::FinishDate:
        break;
    }
    return QStringLiteral("overTime");
}

BoundSql OrderDaysRows(DateBasis basis, const QString &start, const QString &end, KeptOrders orders,
                       const QString &alias)
{
    const QString a = alias + u'.';
    QString sql = a + QStringLiteral("Basis = ? AND ") + a + QStringLiteral("\"Day\" >= ? AND ") +
                  a + QStringLiteral("\"Day\" < ?");
    // Registrations and shipping dates are kept in both states, payments and completions in the
    // counted one alone.
    if (orders == KeptOrders::Counted)
        sql += QStringLiteral(" AND ") + a + QStringLiteral("State = 1");
    return {sql, {OrderDaysBasis(basis), start, end}};
}

BoundSql OrderDaysRows(DateBasis basis, const LedgerPeriod &period, KeptOrders orders,
                       const QString &alias)
{
    return OrderDaysRows(basis, period.startText(), period.endText(), orders, alias);
}

double OrderDaysUnit(const QString &column)
{
    if (orderdaytotals_detail::isCount(column))
        return 1;
    for (const char *days : {"ToFinish", "ToPayment", "ToShipping"}) {
        if (column.compare(QLatin1String(days), Qt::CaseInsensitive) == 0)
            return 86400000.0;
    }
    return 10000.0;
}

QString OrderDaysFigureOf(const QString &column, const QString &hiSum, const QString &loSum)
{
    using namespace orderdaytotals_detail;
    const double unit = OrderDaysUnit(column);
    // Beyond 64 bits X_hi goes in at its worth in the unit (a whole million yuan, exact in a
    // double) and X_lo after it.
    return QStringLiteral("CASE WHEN %1 BETWEEN %2 AND %3 THEN (%1 * %4 + %5) / %6 "
                          "ELSE %1 * %7 + %5 / %6 END")
        .arg(hiSum, QString::number(-WholeHi), QString::number(WholeHi), QString::number(HiUnit),
             loSum, realLiteral(unit), realLiteral(double(HiUnit) / unit));
}

QString OrderDaysSum(const QString &column, const QString &alias)
{
    const QString value = alias + u'.' + column;
    if (orderdaytotals_detail::isCount(column))
        return QStringLiteral("sum(") + value + u')';
    return OrderDaysFigureOf(column, QStringLiteral("sum(%1_hi)").arg(value),
                             QStringLiteral("sum(%1_lo)").arg(value));
}

QString OrderDaysSums(const QString &column, const QString &alias)
{
    return QStringLiteral("sum(%1.%2_hi), sum(%1.%2_lo)").arg(alias, column);
}

double OrderDaysFigure(const QString &column, qint64 hiSum, qint64 loSum)
{
    using namespace orderdaytotals_detail;
    const double unit = OrderDaysUnit(column);
    const __int128 units = __int128(hiSum) * HiUnit + loSum;
    if (hiSum >= -WholeHi && hiSum <= WholeHi && units >= INT64_MIN && units <= INT64_MAX)
        return double(qint64(units)) / unit;
    return double(hiSum) * (double(HiUnit) / unit) + double(loSum) / unit;
}
