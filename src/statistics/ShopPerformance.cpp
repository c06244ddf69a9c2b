#include "statistics/ShopPerformance.h"

#include "core/AppGlobals.h"
#include "core/KeptForm.h"
#include "statistics/OrderDayTotals.h"

namespace shopperformance_detail {

// The columns of a shop's row as sta_Shop holds them.
const QStringList Shown{QStringLiteral("Name"), QStringLiteral("Order"), QStringLiteral("Turnover"),
                        QStringLiteral("Profit")};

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
        const qint64 orders = qMax<qint64>(qint64(measures.at(0).value()), 0);
        return QVariantList{QVariant::fromValue(FigureShared(measures.at(1), orders))};
    };
    return ledger;
}

// Every shop with the kept order totals of `rows` (alias k) summed per shop: Name, "Order" (0 for
// a shop without orders) and the three sums of each of `figures`, joined to each shop by its
// name as the orders' Shop column compares it (ASCII letters in either case).
BoundSql perShop(const QStringList &figures, const BoundSql &rows)
{
    QString sums;
    QString measures;
    for (const QString &figure : figures) {
        sums += QStringLiteral(", ") + OrderDaysSums(figure);
        for (const QString &column : KeptColumns(figure))
            measures += QStringLiteral(", t.") + column;
    }
    return {QStringLiteral("SELECT s.Name AS Name, coalesce(t.n, 0) AS \"Order\"") + measures +
                QStringLiteral(" FROM zt_Shop s LEFT JOIN (SELECT k.Shop AS Shop, ") +
                OrderDaysSum(QStringLiteral("Orders")) + QStringLiteral(" AS n") + sums +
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
    // The turnover is the received less the refunded amount, kept as Net.
    return shopperformance_detail::perShop({QStringLiteral("Net"), QStringLiteral("Profit")},
                                           OrderDaysRows(DateBasis::ShippingDate, period));
}

Db::RowSet ReadShopPerformance(const LedgerPeriod &period)
{
    const BoundSql statement = ShopPerformanceStatement(period);
    const Db::RowSet rows = Db::selectRows(MainConnStr, statement.sql, statement.values);
    return rows.withCells(shopperformance_detail::Shown, [](const Db::RowSet &read, int row) {
        return QVariantList{
            read.value(row, 0), read.value(row, 1),
            QVariant::fromValue(KeptSumAt(read, row, QStringLiteral("Net")).money()),
            QVariant::fromValue(KeptSumAt(read, row, QStringLiteral("Profit")).money())};
    });
}

void RunShopPerformance(const LedgerPeriod &period, const std::function<void()> &step)
{
    WriteScratchRows(ShopPerformanceLedger(), ReadShopPerformance(period), step);
}

BoundSql OrderPriceStatement(const LedgerPeriod &period)
{
    // Each order's turnover at its rate is kept as a currency amount, to the ten-thousandth.
    return shopperformance_detail::perShop({QStringLiteral("RateNet")},
                                           OrderDaysRows(DateBasis::OrderDate, period));
}

Db::RowSet ReadOrderPrice(const LedgerPeriod &period)
{
    const BoundSql statement = OrderPriceStatement(period);
    const Db::RowSet rows = Db::selectRows(MainConnStr, statement.sql, statement.values);
    return rows.withCells(shopperformance_detail::Shown, [](const Db::RowSet &read, int row) {
        const qint64 orders = read.value(row, 1).toLongLong();
        const KeptSum turnover = KeptSumAt(read, row, QStringLiteral("RateNet"));
        // The turnover per order, a currency amount: 0 without orders.
        return QVariantList{read.value(row, 0), orders, QVariant::fromValue(turnover.money()),
                            QVariant::fromValue(turnover.per(qMax<qint64>(orders, 0)))};
    });
}

void RunOrderPrice(const LedgerPeriod &period, const std::function<void()> &step)
{
    WriteScratchRows(OrderPriceLedger(), ReadOrderPrice(period), step);
}
