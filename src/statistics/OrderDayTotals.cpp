/*
 * Builds the SQL pieces that reports share for reading zt_Trade_days: a row condition with its
 * bound values, and sum expressions over the kept columns. A report joins the condition and the
 * sums under the same alias, runs the query itself, and passes the resulting row to
 * OrderDaysFigure to get a figure back. Orders is a plain count, while the other columns go
 * through the kept form of three partial sums.
 */
#include "statistics/OrderDayTotals.h"

#include "core/KeptForm.h"

namespace orderdaytotals_detail {

bool isCount(const QString &column)
{
    return column.compare(QLatin1String("Orders"), Qt::CaseInsensitive) == 0;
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
    // FinishDate leaves the switch to arrive here.
    return QStringLiteral("overTime");
}

BoundSql OrderDaysRows(DateBasis basis, const QString &start, const QString &end, KeptOrders orders,
                       const QString &alias)
{
    const QString a = alias + u'.';
    // The end day is excluded: "2024-03-01" to "2024-04-01" reads March alone. Text comparison is
    // enough because yyyy-MM-dd sorts in date order.
    QString sql = a + QStringLiteral("Basis = ? AND ") + a + QStringLiteral("\"Day\" >= ? AND ") +
                  a + QStringLiteral("\"Day\" < ?");
    // Registrations and shipping dates are kept in both states, payments and completions in the
    // counted one alone.
    if (orders == KeptOrders::Counted)
        sql += QStringLiteral(" AND ") + a + QStringLiteral("State = 1");
    // The values stand in the order of the question marks; a caller that appends a condition must
    // append its value after these three.
    return {sql, {OrderDaysBasis(basis), start, end}};
}

BoundSql OrderDaysRows(DateBasis basis, const LedgerPeriod &period, KeptOrders orders,
                       const QString &alias)
{
    return OrderDaysRows(basis, period.startText(), period.endText(), orders, alias);
}

QString OrderDaysFigureOf(const QString &column, const QString &hiSum, const QString &loSum,
                          const QString &outSum)
{
    return KeptValueSql(column, hiSum, loSum, outSum);
}

QString OrderDaysSum(const QString &column, const QString &alias)
{
    const QString value = alias + u'.' + column;
    // A count has no partial columns, so it is summed directly; over no row this too is NULL.
    if (orderdaytotals_detail::isCount(column))
        return QStringLiteral("sum(") + value + u')';
    const QStringList columns = KeptColumns(value);
    // A CASE without ELSE yields NULL, which keeps "no rows" apart from a real sum of zero.
    return QStringLiteral("CASE WHEN count(*) > 0 THEN %1 END")
        .arg(OrderDaysFigureOf(column, QStringLiteral("sum(%1)").arg(columns.at(0)),
                               QStringLiteral("sum(%1)").arg(columns.at(1)),
                               QStringLiteral("sum(%1)").arg(columns.at(2))));
}

QString OrderDaysSums(const QString &column, const QString &alias, const QString &as)
{
    return KeptSums(column, alias, as);
}

KeptSum OrderDaysFigure(const QSqlRecord &row, const QString &column)
{
    return KeptSumOf(row, column);
}
