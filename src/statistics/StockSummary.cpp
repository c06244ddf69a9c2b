#include "statistics/StockSummary.h"

#include "core/AppGlobals.h"
#include "statistics/ScratchLedger.h"
#include "statistics/StatisticsChoices.h"
#include "statistics/SummaryStatement.h"
#include "stock/StockLedgers.h"
#include "stock/StockLists.h"

BoundSql StockSummaryStatement(StockBillKind kind, const LedgerPeriod &period,
                               const QString &reason)
{
    const StockBillProfile &bills = StockBillProfileOf(kind);
    BoundSql lines;
    lines.sql = QStringLiteral("SELECT a.GoodsNO AS GoodsNO, sum(a.\"Count\") AS \"Count\", "
                               "sum(a.") +
                Db::quoteName(StockLedgerProfileOf(kind).amountField) +
                QStringLiteral(") AS Total FROM ") + Db::quoteName(bills.headerTable) +
                QStringLiteral(" b JOIN ") + Db::quoteName(bills.lineTable) +
                QStringLiteral(" a ON a.ID = b.ID WHERE b.") + Db::quoteName(bills.statusColumn) +
                QStringLiteral(" = ? AND b.\"Date\" >= ? AND b.\"Date\" < ?");
    lines.values << QStringLiteral("已审核") << period.startText() << period.endText();
    if (reason != EveryOne) {
        lines.sql += QStringLiteral(" AND b.Reason = ?");
        lines.values << reason;
    }
    lines.sql += QStringLiteral(" GROUP BY a.GoodsNO");
    return NamedGoodsSummary(lines, StockSummaryLedger().measures);
}

Db::RowSet ReadStockSummary(StockBillKind kind, const LedgerPeriod &period, const QString &reason)
{
    const BoundSql statement = StockSummaryStatement(kind, period, reason);
    return Db::selectRows(MainConnStr, statement.sql, statement.values);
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
