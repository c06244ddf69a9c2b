#include "statistics/SellSummary.h"

#include "core/AppGlobals.h"
#include "core/KeptFigures.h"
#include "statistics/ScratchLedger.h"
#include "statistics/StatisticsChoices.h"
#include "statistics/SummaryStatement.h"

BoundSql SellSummaryStatement(const LedgerPeriod &period, const QString &shop)
{
    // The lines of the orders not cancelled, by shipping day, from their kept sums.
    BoundSql orders{QStringLiteral("k.Live = 1"), {}};
    if (shop != EveryOne) {
        orders.sql += QStringLiteral(" AND k.Shop = ?");
        orders.values << shop;
    }
    const QStringList &measures = SellGoodsLedger().measures;
    return NamedGoodsSummary(
        KeptDaySums(QStringLiteral("zt_TradeGoods_snd_days"), measures, period, orders), measures);
}

Db::RowSet ReadSellSummary(const LedgerPeriod &period, const QString &shop)
{
    const BoundSql statement = SellSummaryStatement(period, shop);
    return WithKeptFigures(Db::selectRows(MainConnStr, statement.sql, statement.values),
                           SellGoodsLedger().measures);
}

void RunSellSummary(const LedgerPeriod &period, const QString &shop,
                    const std::function<void()> &step)
{
    WriteScratchRows(SellGoodsLedger(), ReadSellSummary(period, shop), step);
}
