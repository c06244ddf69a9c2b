#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "ScratchRuns.h"
#include "statistics/SellSummary.h"
#include "statistics/StockSummary.h"

#include <stdexcept>

namespace benchstatistics_detail {

// A year up to the newest date of `column` in `table`.
LedgerPeriod yearUpTo(const QString &table, const QString &column)
{
    const QDate last = Clock::parseDate(
        Db::scalar(MainConnStr, QStringLiteral("SELECT max(substr(") + Db::quoteName(column) +
                                    QStringLiteral(", 1, 10)) FROM ") + table)
            .toString());
    return {last.addYears(-1).addDays(1), last};
}

} // namespace benchstatistics_detail

QList<BenchRow> BenchStatistics(const BenchOptions &options)
{
    using namespace benchstatistics_detail;
    using ScratchRuns::benchRun;
    if (!Db::hasConnection(LocalConnStr))
        throw std::runtime_error("the statistics need the shop's Local.db");
    sqlite3 *db = Bare::handleOf(MainConnStr);
    QList<BenchRow> rows;

    // The sales summary of a year of shipping dates, every shop, as 确定 runs it without the
    // window, against the single aggregate statement giving the same figures.
    const LedgerPeriod sales = yearUpTo(QStringLiteral("zt_Trade"), QStringLiteral("sndTime"));
    rows << benchRun(
        db, QStringLiteral("sales summary, one year"), SellGoodsLedger(), QStringLiteral("Count"),
        [&] { RunSellSummary(sales, QStringLiteral("所有")); },
        "SELECT a.GoodsNO, sum(a.\"Count\"), sum(a.Total), sum(a.Profit), sum(a.Count_sellback), "
        "sum(a.Count_sellback * a.Price * a.Dis), sum(a.\"Count\" - a.Count_sellback), "
        "sum((a.\"Count\" - a.Count_sellback) * a.Price * a.Dis) "
        "FROM zt_Trade b JOIN zt_TradeGoods a ON a.TradeID = b.ID "
        "WHERE b.TradeStatus <> ? AND b.sndTime >= ? AND b.sndTime < ? GROUP BY a.GoodsNO",
        {QStringLiteral("交易取消"), sales.startText(), sales.endText()}, 1, options);

    // The stock-out summary of a year of bill dates, every reason.
    const LedgerPeriod out = yearUpTo(QStringLiteral("zt_StockOut"), QStringLiteral("Date"));
    rows << benchRun(
        db, QStringLiteral("stock-out summary, one year"), StockSummaryLedger(),
        QStringLiteral("Count"), [&] { RunStockSummary(StockBillKind::Out, out, QStringLiteral("所有")); },
        "SELECT a.GoodsNO, sum(a.\"Count\"), sum(a.Total) FROM zt_StockOut b "
        "JOIN zt_StockOut_Detail a ON a.ID = b.ID "
        "WHERE b.Status = ? AND b.\"Date\" >= ? AND b.\"Date\" < ? GROUP BY a.GoodsNO",
        {QStringLiteral("已审核"), out.startText(), out.endText()}, 1, options);
    return rows;
}
