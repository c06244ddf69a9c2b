#include "statistics/SellSummary.h"

#include "core/AppGlobals.h"
#include "statistics/ScratchLedger.h"
#include "statistics/StatisticsChoices.h"
#include "statistics/SummaryStatement.h"

BoundSql SellSummaryStatement(const LedgerPeriod &period, const QString &shop)
{
    BoundSql lines;
    lines.sql = QStringLiteral(
        "SELECT a.GoodsNO AS GoodsNO, sum(a.\"Count\") AS \"Count\", sum(a.Total) AS Total, "
        "sum(a.Profit) AS Profit, sum(a.Count_sellback) AS Count_sellback, "
        "sum(a.Count_sellback * a.Price * a.Dis) AS Value_sellback, "
        "sum(a.\"Count\" - a.Count_sellback) AS Net_Count, "
        "sum((a.\"Count\" - a.Count_sellback) * a.Price * a.Dis) AS Net_Value "
        "FROM zt_Trade b JOIN zt_TradeGoods a ON a.TradeID = b.ID "
        "WHERE b.TradeStatus <> ? AND b.sndTime >= ? AND b.sndTime < ?");
    lines.values << QStringLiteral("交易取消") << period.startText() << period.endText();
    if (shop != EveryOne) {
        lines.sql += QStringLiteral(" AND b.Shop = ?");
        lines.values << shop;
    }
    lines.sql += QStringLiteral(" GROUP BY a.GoodsNO");
    return NamedGoodsSummary(lines, SellGoodsLedger().measures);
}

Db::RowSet ReadSellSummary(const LedgerPeriod &period, const QString &shop)
{
    const BoundSql statement = SellSummaryStatement(period, shop);
    return Db::selectRows(MainConnStr, statement.sql, statement.values);
}

void RunSellSummary(const LedgerPeriod &period, const QString &shop,
                    const std::function<void()> &step)
{
    WriteScratchRows(SellGoodsLedger(), ReadSellSummary(period, shop), step);
}
