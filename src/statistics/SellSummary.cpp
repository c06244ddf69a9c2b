/*
 * Sums sales per goods number from the day sums kept in zt_TradeGoods_snd_days and stores the
 * result in the scratch table. The run reads first and writes after; the read hands over a
 * callback that builds the statement for whichever KeptRead it is asked for.
 */
#include "statistics/SellSummary.h"

#include "core/AppGlobals.h"
#include "core/KeptFigures.h"
#include "statistics/ScratchLedger.h"
#include "statistics/StatisticsChoices.h"
#include "statistics/SummaryStatement.h"

BoundSql SellSummaryStatement(const LedgerPeriod &period, const QString &shop, KeptRead read)
{
    // The lines of the orders not cancelled, by shipping day, from their kept sums.
    BoundSql orders{QStringLiteral("k.Live = 1"), {}};
    // For EveryOne no shop condition is added, so the sums run over all shops.
    if (shop != EveryOne) {
        orders.sql += QStringLiteral(" AND k.Shop = ?");
        orders.values << shop;
    }
    // One list names the columns in both query layers and in WriteScratchRows, which reads cells
    // by these names.
    const QStringList &measures = SellGoodsLedger().measures;
    return NamedGoodsSummary(
        KeptDaySums(QStringLiteral("zt_TradeGoods_snd_days"), measures, period, orders, read),
        measures, read);
}

Db::RowSet ReadSellSummary(const LedgerPeriod &period, const QString &shop)
{
    return ReadKeptDaySums(QStringLiteral("zt_TradeGoods_snd_days"), period,
                           SellGoodsLedger().measures,
                           [&](KeptRead read) { return SellSummaryStatement(period, shop, read); });
}

void RunSellSummary(const LedgerPeriod &period, const QString &shop,
                    const std::function<void()> &step)
{
    WriteScratchRows(SellGoodsLedger(), ReadSellSummary(period, shop), step);
}
