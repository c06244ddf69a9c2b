/*
 * Computes the dashboard's figures for one day and its calendar month. Order turnover, profit,
 * postage and counts come from the totals kept per day in zt_Trade_days, exchanges from their own
 * records, and receivables straight from zt_Trade. The helpers join a condition to a statement,
 * run it and turn the sums into exact money; ComputeDashboardFigures then adds the orders' and the
 * exchanges' shares.
 */
#include "statistics/DashboardFigures.h"

#include "core/AppGlobals.h"
#include "platform/db/CurrencySum.h"
#include "platform/db/Database.h"
#include "statistics/ExchangeFigures.h"
#include "statistics/OrderDayTotals.h"

#include <QSqlRecord>

namespace dashboardfigures_detail {

const QString Settled = QStringLiteral("已结算");

// The first row of a statement of sums.
QSqlRecord sums(const QString &sql, const QVariantList &values)
{
    // Without a row an empty record goes on, whose values read as invalid variants.
    return Db::selectFirst(MainConnStr, sql, values).value_or(QSqlRecord());
}

// A NULL result reads as 0.
int count(const QString &sql, const QVariantList &values)
{
    return Db::scalar(MainConnStr, sql, values).toInt();
}

// The kept order totals `figures` of the kept rows `rows`, each read whole.
QSqlRecord kept(const QStringList &figures, const BoundSql &rows)
{
    // Each figure adds its own sum terms, and keptMoney finds them again by the figure's name. A
    // figure must therefore be asked for here under the same name before it can be read from the
    // row.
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
    // Adds up the order counts of the kept rows, as one row stands for many orders. Over no rows
    // SQL's sum is NULL, hence the coalesce.
    return count(QStringLiteral("SELECT coalesce(sum(k.Orders), 0) FROM zt_Trade_days k WHERE ") +
                     rows.sql,
                 rows.values);
}

} // namespace dashboardfigures_detail

// Both ends of a period are days that belong to it. For 10 February 2024 the month runs from 1
// February to 1 March less one day, 29 February, so leap years and month lengths need no case of
// their own.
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

    // The day is matched by equality, which relies on ChargeDate holding the bare day text; the
    // month is a range that leaves out its end.
    const BoundSql settledOnDay{QStringLiteral("curStatus = ? AND ChargeDate = ?"),
                                {Settled, day.startText()}};
    const BoundSql inMonth{QStringLiteral("ChargeDate >= ? AND ChargeDate < ?"), monthDates};
    // The status is bound ahead of the two dates because its placeholder stands first in the
    // joined text.
    const BoundSql settledInMonth{QStringLiteral("curStatus = ? AND ") + inMonth.sql,
                                  QVariantList{Settled} + monthDates};

    const QSqlRecord dayOrders = orderTurnover(basis, day);
    // The day's exchanges are taken at face value, the month's at their rate.
    const ExchangeSums dayExchanges = ReadExchangeTotal(settledOnDay);
    f.dayTurnover = keptMoney(dayOrders, QStringLiteral("RateNet")) + dayExchanges.intake;
    f.dayProfit = keptMoney(dayOrders, QStringLiteral("Profit")) + dayExchanges.profit;
    // The payout is the net intake with its sign turned: an intake of -30 shows as 30, and one of
    // 30 as -30.
    f.dayExchangeOut = MoneyFigure() - dayExchanges.intake;
    // Registered orders are the one count taken in any state; the paid and shipped counts use the
    // default, counted orders only.
    f.dayRegistered = ordersOn(DateBasis::OrderDate, day, KeptOrders::AnyState);
    f.dayPaid = ordersOn(DateBasis::SettlementDate, day);
    f.dayShipped = ordersOn(DateBasis::ShippingDate, day);
    f.dayNewExchanges =
        count(QStringLiteral("SELECT count(*) FROM zt_ExchangePurchase WHERE RegTime = ?"),
              {day.startText()});

    const QSqlRecord monthOrders = orderTurnover(basis, month);
    const ExchangeSums monthExchanges = ReadExchangeTotal(settledInMonth);
    f.monthTurnover =
        keptMoney(monthOrders, QStringLiteral("RateNet")) + monthExchanges.intakeAtRate;
    // Only the intake has a variant at the rate; the exchanges' profit is added the same way for
    // day and month.
    f.monthProfit = keptMoney(monthOrders, QStringLiteral("Profit")) + monthExchanges.profit;
    f.monthRegistered = ordersOn(DateBasis::OrderDate, month, KeptOrders::AnyState);
    f.monthPaid = ordersOn(DateBasis::SettlementDate, month);
    f.monthShipped = ordersOn(DateBasis::ShippingDate, month);
    const QSqlRecord orderPostage =
        kept({QStringLiteral("PostFee2")}, OrderDaysRows(DateBasis::ShippingDate, month));
    // Every exchange's postage counts, settled or not.
    f.monthPostage =
        keptMoney(orderPostage, QStringLiteral("PostFee2")) + ReadExchangeTotal(inMonth).postage;

    // The second argument carries the table together with its condition, and no date narrows it.
    // The amount comes back as two partial sums, which have to reach fromSums in their order.
    const QSqlRecord receivables =
        sums(Db::CurrencySumsSelect(QStringLiteral("TradeValue"),
                                    QStringLiteral("zt_Trade WHERE TradeStatus IN (?, ?) AND "
                                                   "bRcv = 0")),
             {QStringLiteral("确认订单"), QStringLiteral("收款发货")});
    f.receivables = MoneyFigure::fromSums(receivables.value(0), receivables.value(1));
    f.monthExchangeIn = monthExchanges.intakeAtRate;
    // Goes by registration, not settlement: an exchange registered in March and settled in April
    // counts here in March, while its intake falls in April.
    f.monthExchanges = count(QStringLiteral("SELECT count(*) FROM zt_ExchangePurchase "
                                            "WHERE RegTime >= ? AND RegTime < ?"),
                             monthDates);
    return f;
}
