#include "statistics/GoodsRanking.h"

#include "core/AppGlobals.h"
#include "core/KeptFigures.h"
#include "core/KeptForm.h"
#include "statistics/SummaryStatement.h"

namespace goodsranking_detail {

ScratchLedger goodsRank(bool withMargin)
{
    ScratchLedger ledger{QStringLiteral("sta_GoodsRank"),
                         QStringLiteral("GoodsNO"),
                         QStringLiteral("Name"),
                         {QStringLiteral("Count"), QStringLiteral("Total"), QStringLiteral("Profit")},
                         QString()};
    ledger.shownOrder = QStringLiteral("GoodsNO, rowid");
    if (withMargin) {
        ledger.derived = QStringList{QStringLiteral("ProfitMargin")};
        ledger.derive = [](const QList<MoneyFigure> &measures) {
            return QVariantList{ProfitMarginText(measures.at(1).value(), measures.at(2).value())};
        };
    }
    return ledger;
}

// What the lines of the orders finished in the period sold, per goods number, from their kept
// sums. The finish date alone decides: the order's stage is not looked at.
BoundSql soldInPeriod(const LedgerPeriod &period)
{
    return KeptDaySums(QStringLiteral("zt_TradeGoods_over_days"),
                       {QStringLiteral("Count"), QStringLiteral("Total"), QStringLiteral("Profit")},
                       period);
}

} // namespace goodsranking_detail

const ScratchLedger &GoodsRankLedger()
{
    static const ScratchLedger ledger = goodsranking_detail::goodsRank(true);
    return ledger;
}

const ScratchLedger &UnsalableGoodsLedger()
{
    static const ScratchLedger ledger = goodsranking_detail::goodsRank(false);
    return ledger;
}

QString ProfitMarginText(double total, double profit)
{
    const double divisor = total == 0 ? 1 : total;
    QString text = QString::number(profit / divisor * 100, 'f', 2);
    // A margin that rounds to nothing has no sign.
    if (text == QLatin1String("-0.00"))
        text = QStringLiteral("0.00");
    return text + u'%';
}

BoundSql GoodsRankingStatement(const LedgerPeriod &period)
{
    return NamedGoodsSummary(goodsranking_detail::soldInPeriod(period),
                             GoodsRankLedger().measures);
}

Db::RowSet ReadGoodsRanking(const LedgerPeriod &period)
{
    const BoundSql statement = GoodsRankingStatement(period);
    return WithKeptFigures(Db::selectRows(MainConnStr, statement.sql, statement.values),
                           GoodsRankLedger().measures);
}

void RunGoodsRanking(const LedgerPeriod &period, const std::function<void()> &step)
{
    WriteScratchRows(GoodsRankLedger(), ReadGoodsRanking(period), step);
}

BoundSql UnsalableGoodsStatement(const LedgerPeriod &period, int soldAtMost, int stockAbove)
{
    const BoundSql sold = goodsranking_detail::soldInPeriod(period);
    QString measures;
    for (const QString &measure : UnsalableGoodsLedger().measures)
        measures += QStringLiteral(", s.") + KeptColumns(measure).join(QStringLiteral(", s."));
    // The quantity sold is compared by value, exactly for any quantity a limit comes near; a
    // goods without lines sold none, one whose quantity is beyond range is no slow seller.
    const QStringList count = KeptColumns(QStringLiteral("Count"));
    BoundSql statement{QStringLiteral("SELECT g.GoodsNO AS GoodsNO, g.Name AS Name") + measures +
                           QStringLiteral(" FROM zt_Goods g LEFT JOIN (") + sold.sql +
                           QStringLiteral(") s ON s.GoodsNO = g.GoodsNO WHERE g.Stock > ? AND ") +
                           KeptValueSql(QStringLiteral("Count"), QStringLiteral("s.") + count.at(0),
                                        QStringLiteral("s.") + count.at(1),
                                        QStringLiteral("s.") + count.at(2)) +
                           QStringLiteral(" <= ? ORDER BY g.GoodsNO, g.RecID"),
                       sold.values};
    statement.values << stockAbove << soldAtMost;
    return statement;
}

Db::RowSet ReadUnsalableGoods(const LedgerPeriod &period, int soldAtMost, int stockAbove)
{
    const BoundSql statement = UnsalableGoodsStatement(period, soldAtMost, stockAbove);
    return WithKeptFigures(Db::selectRows(MainConnStr, statement.sql, statement.values),
                           UnsalableGoodsLedger().measures);
}

void RunUnsalableAnalysis(const LedgerPeriod &period, int soldAtMost, int stockAbove,
                          const std::function<void()> &step)
{
    WriteScratchRows(UnsalableGoodsLedger(), ReadUnsalableGoods(period, soldAtMost, stockAbove),
                     step);
}
