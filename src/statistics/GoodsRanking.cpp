/*
 * Works out the goods ranking and the slow-seller list from the kept day sums of finished order
 * lines, and writes either one to sta_GoodsRank. A run goes from a statement, built for the read
 * form that ReadKeptDaySums asks for, to the rows and on to WriteScratchRows. Both lists use the
 * same sums per goods number but start from opposite sides: the ranking from what was sold, the
 * slow sellers from the catalogue, so that goods without a sale can appear.
 */
#include "statistics/GoodsRanking.h"

#include "core/AppGlobals.h"
#include "core/KeptFigures.h"
#include "core/KeptForm.h"
#include "statistics/SummaryStatement.h"

namespace goodsranking_detail {

// Both ledgers name the same table, key and measures; the flag decides only whether ProfitMargin
// is derived.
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
        // The measures are taken by position, 1 for Total and 2 for Profit, so a change to the
        // measure list above has to be followed here.
        ledger.derive = [](const QList<MoneyFigure> &measures) {
            return QVariantList{ProfitMarginText(measures.at(1).value(), measures.at(2).value())};
        };
    }
    return ledger;
}

const QString FinishedLines = QStringLiteral("zt_TradeGoods_over_days");

// What the lines of the orders finished in the period sold, per goods number, from their kept
// sums. The finish date alone decides: the order's stage is not looked at.
BoundSql soldInPeriod(const LedgerPeriod &period, KeptRead read)
{
    return KeptDaySums(FinishedLines,
                       {QStringLiteral("Count"), QStringLiteral("Total"), QStringLiteral("Profit")},
                       period, {}, read);
}

} // namespace goodsranking_detail

const ScratchLedger &GoodsRankLedger()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid.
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
    // A total of 0 would divide by zero. With 1 in its place a profit of 5 on no amount shows as
    // 500.00%, while 30 on 240 shows as 12.50%.
    const double divisor = total == 0 ? 1 : total;
    QString text = QString::number(profit / divisor * 100, 'f', 2);
    // A margin that rounds to nothing has no sign.
    if (text == QLatin1String("-0.00"))
        text = QStringLiteral("0.00");
    return text + u'%';
}

BoundSql GoodsRankingStatement(const LedgerPeriod &period, KeptRead read)
{
    return NamedGoodsSummary(goodsranking_detail::soldInPeriod(period, read),
                             GoodsRankLedger().measures, read);
}

Db::RowSet ReadGoodsRanking(const LedgerPeriod &period)
{
    // The statement is built inside the callback because its columns depend on the read form,
    // which is known only when ReadKeptDaySums calls back.
    return ReadKeptDaySums(goodsranking_detail::FinishedLines, period, GoodsRankLedger().measures,
                           [&](KeptRead read) { return GoodsRankingStatement(period, read); });
}

void RunGoodsRanking(const LedgerPeriod &period, const std::function<void()> &step)
{
    WriteScratchRows(GoodsRankLedger(), ReadGoodsRanking(period), step);
}

BoundSql UnsalableGoodsStatement(const LedgerPeriod &period, int soldAtMost, int stockAbove,
                                 KeptRead read)
{
    const BoundSql sold = goodsranking_detail::soldInPeriod(period, read);
    QString measures;
    // A measure can stand for several columns in the given read form. The join puts the "s."
    // prefix before the second and later ones, and the text ahead of it covers the first.
    for (const QString &measure : UnsalableGoodsLedger().measures)
        measures +=
            QStringLiteral(", s.") + KeptReadColumns(measure, read).join(QStringLiteral(", s."));
    // The quantity sold is compared by value, exactly for any quantity a limit comes near; a
    // goods without lines sold none, one whose quantity is beyond range is no slow seller.
    const QStringList count = KeptColumns(QStringLiteral("Count"));
    // Outside a Whole read only the middle column of Count takes part in the comparison, and empty
    // texts take the place of the other two.
    const bool whole = read == KeptRead::Whole;
    // The LEFT JOIN keeps the goods rows that have no finished line in the period; an inner join
    // would drop the goods that sold nothing at all. RecID settles the order of goods rows that
    // share a number.
    BoundSql statement{QStringLiteral("SELECT g.GoodsNO AS GoodsNO, g.Name AS Name") + measures +
                           QStringLiteral(" FROM zt_Goods g LEFT JOIN (") + sold.sql +
                           QStringLiteral(") s ON s.GoodsNO = g.GoodsNO WHERE g.Stock > ? AND ") +
                           KeptValueSql(QStringLiteral("Count"),
                                        whole ? QStringLiteral("s.") + count.at(0) : QString(),
                                        QStringLiteral("s.") + count.at(1),
                                        whole ? QStringLiteral("s.") + count.at(2) : QString()) +
                           QStringLiteral(" <= ? ORDER BY g.GoodsNO, g.RecID"),
                       sold.values};
    // Placeholders are filled by position: first those of the inner statement, then the stock
    // limit, then the limit on the quantity sold. Reordering the text above means reordering these
    // values.
    statement.values << stockAbove << soldAtMost;
    return statement;
}

Db::RowSet ReadUnsalableGoods(const LedgerPeriod &period, int soldAtMost, int stockAbove)
{
    return ReadKeptDaySums(goodsranking_detail::FinishedLines, period,
                           UnsalableGoodsLedger().measures, [&](KeptRead read) {
                               return UnsalableGoodsStatement(period, soldAtMost, stockAbove, read);
                           });
}

void RunUnsalableAnalysis(const LedgerPeriod &period, int soldAtMost, int stockAbove,
                          const std::function<void()> &step)
{
    WriteScratchRows(UnsalableGoodsLedger(), ReadUnsalableGoods(period, soldAtMost, stockAbove),
                     step);
}
