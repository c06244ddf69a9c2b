/*
 * Turns the chosen kind of date into an SQL condition on the orders. DateBasisOf maps the choice's
 * text to a basis, and DateBasisCondition pairs that basis with the orders it admits and the date
 * column that must lie in the period.
 */
#include "statistics/DateBasis.h"

// The finish date has no test of its own: an empty or unknown text also ends there.
DateBasis DateBasisOf(const QString &text)
{
    if (text == QStringLiteral("订单成交日期"))
        return DateBasis::OrderDate;
    if (text == QStringLiteral("收款结算日期"))
        return DateBasis::SettlementDate;
    if (text == QStringLiteral("发货出库日期"))
        return DateBasis::ShippingDate;
    return DateBasis::FinishDate;
}

// Alias "t" with OrderDate gives "t.TradeStatus <> ? AND t.TradeTime >= ? AND t.TradeTime < ?". In
// the FinishDate case the unary plus keeps SQLite from using an index for the status term without
// changing its value.
BoundSql DateBasisCondition(DateBasis basis, const LedgerPeriod &period, const QString &alias)
{
    const QString a = alias + u'.';
    QString orders;
    QString column;
    QVariantList values;
    switch (basis) {
    case DateBasis::OrderDate:
        orders = a + QStringLiteral("TradeStatus <> ?");
        values << QStringLiteral("交易取消");
        column = QStringLiteral("TradeTime");
        break;
    case DateBasis::SettlementDate:
        orders = a + QStringLiteral("bRcv = 1");
        column = QStringLiteral("RcvTime");
        break;
    case DateBasis::ShippingDate:
        orders = a + QStringLiteral("bSnd = 1");
        column = QStringLiteral("sndTime");
        break;
    case DateBasis::FinishDate:
        // Most orders are complete: the stage's index would walk nearly all of them, the
        // date's index only the period.
        orders = u'+' + a + QStringLiteral("TradeStatus = ?");
        values << QStringLiteral("交易完成");
        column = QStringLiteral("overTime");
        break;
    }
    // Added after the switch so that a status bound there stays ahead of the dates, as in the
    // text.
    values << period.startText() << period.endText();
    return {orders + QStringLiteral(" AND ") + a + column + QStringLiteral(" >= ? AND ") + a +
                column + QStringLiteral(" < ?"),
            values};
}
