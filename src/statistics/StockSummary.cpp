/*
 * Sums stock-in or stock-out bill lines per goods number from sums already kept per day, so the
 * lines themselves are not read. The reader hands its statement builder to ReadKeptDaySums, which
 * first finds out whether narrow or whole sums are needed and then runs the statement in the same
 * read transaction. The run passes the rows so read on to the scratch ledger.
 */
#include "statistics/StockSummary.h"

#include "core/AppGlobals.h"
#include "core/KeptFigures.h"
#include "statistics/ScratchLedger.h"
#include "statistics/StatisticsChoices.h"
#include "statistics/SummaryStatement.h"
#include "stock/StockLists.h"

QString KeptBillLineSums(StockBillKind kind)
{
    return kind == StockBillKind::In ? QStringLiteral("zt_StockIN_Detail_days")
                                     : QStringLiteral("zt_StockOut_Detail_days");
}

BoundSql StockSummaryStatement(StockBillKind kind, const LedgerPeriod &period,
                               const QString &reason, KeptRead read)
{
    // The lines of the approved bills, by bill day, from their kept sums (which hold the
    // stock-in lines' money as Total).
    BoundSql bills{QStringLiteral("k.Approved = 1"), {}};
    // EveryOne adds no condition, so Approved alone decides. One reason is bound as a value, which
    // KeptDaySums appends after each stretch's bounds, in the order of the question marks.
    if (reason != EveryOne) {
        bills.sql += QStringLiteral(" AND k.Reason = ?");
        bills.values << reason;
    }
    const QStringList &measures = StockSummaryLedger().measures;
    return NamedGoodsSummary(KeptDaySums(KeptBillLineSums(kind), measures, period, bills, read),
                             measures, read);
}

Db::RowSet ReadStockSummary(StockBillKind kind, const LedgerPeriod &period, const QString &reason)
{
    return ReadKeptDaySums(
        KeptBillLineSums(kind), period, StockSummaryLedger().measures,
        [&](KeptRead read) { return StockSummaryStatement(kind, period, reason, read); });
}

void RunStockSummary(StockBillKind kind, const LedgerPeriod &period, const QString &reason,
                     const std::function<void()> &step)
{
    WriteScratchRows(StockSummaryLedger(), ReadStockSummary(kind, period, reason), step);
}

QStringList StockSummaryReasons(StockBillKind kind)
{
    if (kind == StockBillKind::In)
        return StockInReasonList() << EveryOne;
    return StockOutReasonList() << EveryOne << QStringLiteral("出售") << QStringLiteral("现款销售")
                                << QStringLiteral("换货增货");
}
