#include "statistics/DashboardFigures.h"

#include "core/AppGlobals.h"
#include "platform/db/CurrencySum.h"
#include "platform/db/Database.h"
#include "statistics/OrderDayTotals.h"

#include <QSqlRecord>

namespace dashboardfigures_detail {

const QString Settled = QStringLiteral("已结算");

// The named sums of one statement, each read as currency; a sum over no rows reads 0.
QSqlRecord sums(const QString &sql, const QVariantList &values)
{
    return Db::selectFirst(MainConnStr, sql, values).value_or(QSqlRecord());
}

MoneyFigure money(const QSqlRecord &row, const char *name)
{
    return MoneyFigure::of(row.value(QString::fromLatin1(name)).toDouble());
}

int count(const QString &sql, const QVariantList &values)
{
    return Db::scalar(MainConnStr, sql, values).toInt();
}

// The kept order totals `figures` of the kept rows `rows`, each read whole.
QSqlRecord kept(const QStringList &figures, const BoundSql &rows)
{
    QStringList terms;
    for (const QString &figure : figures)
        terms.append(OrderDaysSums(figure));
    return sums(QStringLiteral("SELECT ") + terms.join(QStringLiteral(", ")) +
                    QStringLiteral(" FROM zt_Trade_days k WHERE ") + rows.sql,
                rows.values);
}

MoneyFigure keptMoney(const QSqlRecord &row, const QString &figure)
{
    return OrderDaysFigure(row, figure).money();
}

// The orders' turnover and profit of `period` by `basis`, from the kept order totals.
QSqlRecord orderTurnover(DateBasis basis, const LedgerPeriod &period)
{
    return kept({QStringLiteral("RateNet"), QStringLiteral("Profit")},
                OrderDaysRows(basis, period));
}

// The orders of `period` by the date of `basis`: those it counts, or every order with the date.
int ordersOn(DateBasis basis, const LedgerPeriod &period, KeptOrders orders = KeptOrders::Counted)
{
    const BoundSql rows = OrderDaysRows(basis, period, orders);
    return count(QStringLiteral("SELECT coalesce(sum(k.Orders), 0) FROM zt_Trade_days k WHERE ") +
                     rows.sql,
                 rows.values);
}

} // namespace dashboardfigures_detail

DashboardPeriods DashboardPeriodsOf(const QDate &today)
{
    const QDate first(today.year(), today.month(), 1);
    return {{today, today}, {first, first.addMonths(1).addDays(-1)}};
}

DashboardFigures ComputeDashboardFigures(const QDate &today, DateBasis basis)
{
    using namespace dashboardfigures_detail;
    const DashboardPeriods periods = DashboardPeriodsOf(today);
    const LedgerPeriod &day = periods.day;
    const LedgerPeriod &month = periods.month;
    const QVariantList monthDates{month.startText(), month.endText()};
    DashboardFigures f;

    const QSqlRecord dayOrders = orderTurnover(basis, day);
    // The day's exchanges are taken at face value, the month's at their rate.
    const QSqlRecord dayExchanges = sums(
        QStringLiteral("SELECT sum(Money_IN - Money_OUT + Postage_IN) AS nSum, "
                       "sum(Profit) AS nProfit, sum(Money_OUT - Money_IN - Postage_IN) AS nOut "
                       "FROM zt_ExchangePurchase WHERE curStatus = ? AND ChargeDate = ?"),
        {Settled, day.startText()});
    f.dayTurnover = keptMoney(dayOrders, QStringLiteral("RateNet")) + money(dayExchanges, "nSum");
    f.dayProfit = keptMoney(dayOrders, QStringLiteral("Profit")) + money(dayExchanges, "nProfit");
    f.dayExchangeOut = money(dayExchanges, "nOut");
    f.dayRegistered = ordersOn(DateBasis::OrderDate, day, KeptOrders::AnyState);
    f.dayPaid = ordersOn(DateBasis::SettlementDate, day);
    f.dayShipped = ordersOn(DateBasis::ShippingDate, day);
    f.dayNewExchanges =
        count(QStringLiteral("SELECT count(*) FROM zt_ExchangePurchase WHERE RegTime = ?"),
              {day.startText()});

    const QSqlRecord monthOrders = orderTurnover(basis, month);
    const QSqlRecord monthExchanges =
        sums(QStringLiteral("SELECT sum((Money_IN - Money_OUT + Postage_IN) * Rate) AS nSum, "
                            "sum(Profit) AS nProfit FROM zt_ExchangePurchase "
                            "WHERE curStatus = ? AND ChargeDate >= ? AND ChargeDate < ?"),
             QVariantList{Settled} + monthDates);
    f.monthTurnover =
        keptMoney(monthOrders, QStringLiteral("RateNet")) + money(monthExchanges, "nSum");
    f.monthProfit =
        keptMoney(monthOrders, QStringLiteral("Profit")) + money(monthExchanges, "nProfit");
    f.monthRegistered = ordersOn(DateBasis::OrderDate, month, KeptOrders::AnyState);
    f.monthPaid = ordersOn(DateBasis::SettlementDate, month);
    f.monthShipped = ordersOn(DateBasis::ShippingDate, month);
    const QSqlRecord orderPostage =
        kept({QStringLiteral("PostFee2")}, OrderDaysRows(DateBasis::ShippingDate, month));
    // Every exchange's postage counts, settled or not.
    const QSqlRecord exchangePostage =
        sums(QStringLiteral("SELECT sum(PostFee + PostFee2) AS nSum FROM zt_ExchangePurchase "
                            "WHERE ChargeDate >= ? AND ChargeDate < ?"),
             monthDates);
    f.monthPostage =
        keptMoney(orderPostage, QStringLiteral("PostFee2")) + money(exchangePostage, "nSum");

    const QSqlRecord receivables =
        sums(QStringLiteral("SELECT ") + Db::CurrencySumTerms(QStringLiteral("TradeValue")) +
                 QStringLiteral(" FROM zt_Trade WHERE TradeStatus IN (?, ?) AND bRcv = 0"),
             {QStringLiteral("确认订单"), QStringLiteral("收款发货")});
    f.receivables = MoneyFigure::fromSums(receivables.value(0), receivables.value(1));
    f.monthExchangeIn = money(monthExchanges, "nSum");
    f.monthExchanges = count(QStringLiteral("SELECT count(*) FROM zt_ExchangePurchase "
                                            "WHERE RegTime >= ? AND RegTime < ?"),
                             monthDates);
    return f;
}
