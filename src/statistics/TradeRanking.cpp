#include "statistics/TradeRanking.h"

#include "core/AppGlobals.h"
#include "statistics/DateBasis.h"

QString TradeRankingField(TradeRankingMeasure measure)
{
    switch (measure) {
    case TradeRankingMeasure::Postage:
        return QStringLiteral("PostFee2");
    case TradeRankingMeasure::TradeValue:
        return QStringLiteral("TradeValue");
    case TradeRankingMeasure::Profit:
        break;
    }
    return QStringLiteral("Profit");
}

Db::RowSet ListRankedOrders(const LedgerPeriod &period, TradeRankingMeasure measure)
{
    const BoundSql finished = DateBasisCondition(DateBasis::FinishDate, period);
    return Db::selectRows(MainConnStr,
                          QStringLiteral("SELECT t.TradeNO, t.TradeValue, t.PostFee2, t.Profit, "
                                         "t.RecID, t.ID FROM zt_Trade t WHERE ") +
                              finished.sql + QStringLiteral(" ORDER BY t.") +
                              TradeRankingField(measure) + QStringLiteral(" DESC, t.RecID"),
                          finished.values);
}
