#include "statistics/ShopPerformance.h"

#include "core/AppGlobals.h"
#include "statistics/OrderDayTotals.h"

namespace shopperformance_detail {

ScratchLedger shopLedger()
{
    ScratchLedger ledger{QStringLiteral("sta_Shop"),
                         QString(),
                         QStringLiteral("Name"),
                         {QStringLiteral("Order"), QStringLiteral("Turnover"),
                          QStringLiteral("Profit")}};
    return ledger;
}

ScratchLedger orderPriceLedger()
{
    ScratchLedger ledger = shopLedger();
    ledger.total = [](QList<double> sums) {
        const double orders = sums.at(0);
        sums[2] = orders < 1 ? 0 : sums.at(1) / orders;
        return sums;
    };
    return ledger;
}

// Every shop with its figures from one statement: the kept order totals of `rows` (alias k)
// summed per shop as `sums` (named n, and more), joined to each shop by its name as the orders'
// Shop column compares it (ASCII letters in either case). `measures` are the columns "Order",
// Turnover and Profit over those sums (alias t, NULL for a shop without orders).
BoundSql perShop(const QString &sums, const BoundSql &rows, const QString &measures)
{
    return {QStringLiteral("SELECT s.Name AS Name, ") + measures +
                QStringLiteral(" FROM zt_Shop s LEFT JOIN (SELECT k.Shop AS Shop, ") + sums +
                QStringLiteral(" FROM zt_Trade_days k WHERE ") + rows.sql +
                QStringLiteral(" GROUP BY k.Shop) t ON t.Shop = s.Name ORDER BY s.RecID"),
            rows.values};
}

} // namespace shopperformance_detail

const ScratchLedger &ShopPerformanceLedger()
{
    static const ScratchLedger ledger = shopperformance_detail::shopLedger();
    return ledger;
}

const ScratchLedger &OrderPriceLedger()
{
    static const ScratchLedger ledger = shopperformance_detail::orderPriceLedger();
    return ledger;
}

BoundSql ShopPerformanceStatement(const LedgerPeriod &period)
{
    return shopperformance_detail::perShop(
        QStringLiteral("%1 AS n, %2 AS net, %3 AS profit")
            .arg(OrderDaysSum(QStringLiteral("Orders")), OrderDaysSum(QStringLiteral("Net")),
                 OrderDaysSum(QStringLiteral("Profit"))),
        OrderDaysRows(DateBasis::ShippingDate, period),
        QStringLiteral("coalesce(t.n, 0) AS \"Order\", coalesce(t.net, 0) AS Turnover, "
                       "coalesce(t.profit, 0) AS Profit"));
}

Db::RowSet ReadShopPerformance(const LedgerPeriod &period)
{
    const BoundSql statement = ShopPerformanceStatement(period);
    return Db::selectRows(MainConnStr, statement.sql, statement.values);
}

void RunShopPerformance(const LedgerPeriod &period, const std::function<void()> &step)
{
    WriteScratchRows(ShopPerformanceLedger(), ReadShopPerformance(period), step);
}

BoundSql OrderPriceStatement(const LedgerPeriod &period)
{
    // Each order's turnover at its rate is kept as a currency amount, to the ten-thousandth.
    return shopperformance_detail::perShop(
        QStringLiteral("%1 AS n, %2 AS turnover")
            .arg(OrderDaysSum(QStringLiteral("Orders")), OrderDaysSum(QStringLiteral("RateNet"))),
        OrderDaysRows(DateBasis::OrderDate, period),
        QStringLiteral("coalesce(t.n, 0) AS \"Order\", coalesce(t.turnover, 0) AS Turnover, "
                       "coalesce(t.turnover / t.n, 0) AS Profit"));
}

Db::RowSet ReadOrderPrice(const LedgerPeriod &period)
{
    const BoundSql statement = OrderPriceStatement(period);
    return Db::selectRows(MainConnStr, statement.sql, statement.values);
}

void RunOrderPrice(const LedgerPeriod &period, const std::function<void()> &step)
{
    WriteScratchRows(OrderPriceLedger(), ReadOrderPrice(period), step);
}
