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

BoundSql RankedOrdersStatement(const LedgerPeriod &period)
{
    // The period's range of the ranking's index holds every column read.
    const BoundSql finished = DateBasisCondition(DateBasis::FinishDate, period);
    return {QStringLiteral("SELECT t.TradeNO, t.TradeValue, t.PostFee2, t.Profit, t.RecID, t.ID "
                           "FROM zt_Trade t WHERE ") +
                finished.sql,
            finished.values};
}

Db::RowSet ListRankedOrders(const LedgerPeriod &period, TradeRankingMeasure measure)
{
    // Ordered here rather than by the statement: a year's orders sorted by SQLite took twice
    // as long as reading them, and more than twice as long for twice as many.
    const BoundSql statement = RankedOrdersStatement(period);
    const Db::RowSet rows = Db::selectRows(MainConnStr, statement.sql, statement.values);
    return rows.sorted({{rows.columnIndex(TradeRankingField(measure)), true},
                        {rows.columnIndex(QStringLiteral("RecID")), false}});
}
