#include "statistics/ShopPerformance.h"

#include "core/AppGlobals.h"
#include "statistics/ExactFigures.h"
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

// The average order value, the total row's too: the turnover over the orders, to the
// ten-thousandth, 0 without orders.
ScratchLedger orderPriceLedger()
{
    ScratchLedger ledger = shopLedger();
    ledger.measures.removeLast();
    ledger.derived = QStringList{QStringLiteral("Profit")};
    ledger.derive = [](const QList<MoneyFigure> &measures) {
        const qint64 orders = qint64(measures.at(0).value());
        return QVariantList{QVariant::fromValue(
            orders < 1 ? MoneyFigure() : FigureDividedBy(measures.at(1), orders))};
    };
    return ledger;
}

// Every shop with its figures from one statement: the orders (n) and each of `figures` of the
// kept order totals of `rows` (alias k) summed per shop, joined to each shop by its name as the
// orders' Shop column compares it (ASCII letters in either case): "Order", and each figure
// under its measure's name in its two parts (0 for a shop without orders).
BoundSql perShop(const BoundSql &rows, const QList<std::pair<QString, QString>> &figures)
{
    QString sums = QStringLiteral("sum(k.Orders) AS n");
    QString measures = QStringLiteral("coalesce(t.n, 0) AS \"Order\"");
    for (const auto &[measure, kept] : figures) {
        for (const char *part : {"_hi", "_lo"}) {
            const QString name = measure + QLatin1String(part);
            sums += QStringLiteral(", sum(k.%1%2) AS %3").arg(kept, QLatin1String(part), name);
            measures += QStringLiteral(", coalesce(t.%1, 0) AS %1").arg(name);
        }
    }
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
    return shopperformance_detail::perShop(OrderDaysRows(DateBasis::ShippingDate, period),
                                           {{QStringLiteral("Turnover"), QStringLiteral("Net")},
                                            {QStringLiteral("Profit"), QStringLiteral("Profit")}});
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
        OrderDaysRows(DateBasis::OrderDate, period),
        {{QStringLiteral("Turnover"), QStringLiteral("RateNet")}});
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
