#include "statistics/ShopPerformance.h"

#include "core/AppGlobals.h"
#include "statistics/DateBasis.h"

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

// Every shop with its figures from one statement: each shop's orders of `condition` (alias t)
// read through the shop's own range of the shop and date index (the names in capitals match as
// the columns compare), so the period's orders are never sorted by shop. `measures` are the
// columns "Order", Turnover and Profit.
BoundSql perShop(const QString &measures, const BoundSql &condition)
{
    return {QStringLiteral("SELECT s.Name AS Name, ") + measures +
                QStringLiteral(" FROM zt_Shop s LEFT JOIN zt_Trade t ON "
                               "upper(t.Shop) = upper(s.Name) AND ") +
                condition.sql + QStringLiteral(" GROUP BY s.RecID ORDER BY s.RecID"),
            condition.values};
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
        QStringLiteral("count(t.Shop) AS \"Order\", "
                       "coalesce(sum(t.RcvValue - t.drawbackValue), 0) AS Turnover, "
                       "coalesce(sum(t.Profit), 0) AS Profit"),
        DateBasisCondition(DateBasis::ShippingDate, period));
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
    // The turnover is taken to the ten-thousandth, as a currency amount, before it is divided.
    return shopperformance_detail::perShop(
        QStringLiteral("count(t.Shop) AS \"Order\", "
                       "coalesce(round(sum((t.RcvValue - t.drawbackValue) * t.Rate), 4), 0) "
                       "AS Turnover, "
                       "coalesce(round(sum((t.RcvValue - t.drawbackValue) * t.Rate), 4) / "
                       "count(t.Shop), 0) AS Profit"),
        DateBasisCondition(DateBasis::OrderDate, period));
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
