#include "statistics/OrderDayTotals.h"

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
    if (column.compare(QLatin1String("Orders"), Qt::CaseInsensitive) == 0)
        return 1;
    if (column.compare(QLatin1String("RateNet"), Qt::CaseInsensitive) == 0)
        return 100000000.0;
    for (const char *days : {"ToFinish", "ToPayment", "ToShipping"}) {
        if (column.compare(QLatin1String(days), Qt::CaseInsensitive) == 0)
            return 86400000.0;
    }
    return 10000.0;
}

QString OrderDaysSum(const QString &column, const QString &alias, const QString &when)
{
    const QString value = alias + u'.' + column;
    const QString sum =
        QStringLiteral("sum(") +
        (when.isEmpty() ? value
                        : QStringLiteral("CASE WHEN ") + when + QStringLiteral(" THEN ") + value +
                              QStringLiteral(" END")) +
        u')';
    const double unit = OrderDaysUnit(column);
    return unit == 1 ? sum : sum + QStringLiteral(" / ") + QString::number(unit, 'f', 1);
}
