#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "ScratchRuns.h"
#include "statistics/GoodsRanking.h"
#include "statistics/ProviderAnalysis.h"
#include "statistics/ShopPerformance.h"

#include <stdexcept>

QList<BenchRow> BenchStatisticsGoods(const BenchOptions &options)
{
    using ScratchRuns::benchRun;
    if (!Db::hasConnection(LocalConnStr))
        throw std::runtime_error("the statistics need the shop's Local.db");
    sqlite3 *db = Bare::handleOf(MainConnStr);
    QList<BenchRow> rows;
    // The year up to the last day with orders (the clock stands on the day after it).
    const LedgerPeriod year{Clock::today().addYears(-1), Clock::today().addDays(-1)};
    const QVariantList period{year.startText(), year.endText()};

    // The goods ranking of a year of finish dates, as 确定 runs it without the window.
    rows << benchRun(
        db, QStringLiteral("goods ranking, one year"), GoodsRankLedger(), QStringLiteral("Count"),
        [&] { RunGoodsRanking(year); },
        "SELECT a.GoodsNO, sum(a.\"Count\"), sum(a.Total), sum(a.Profit) "
        "FROM zt_Trade b JOIN zt_TradeGoods a ON a.TradeID = b.ID "
        "WHERE b.overTime >= ? AND b.overTime < ? GROUP BY a.GoodsNO",
        period, 1, options);

    // The supplier analysis of a year of completed orders.
    rows << benchRun(
        db, QStringLiteral("supplier analysis, one year"), ProviderLedger(), QStringLiteral("Sale"),
        [&] { RunProviderAnalysis(year); },
        "SELECT p.Name, g.Stock, g.Total, s.Sale, s.Profit FROM zt_Provider p "
        "LEFT JOIN (SELECT Provider, sum(Stock) AS Stock, sum(Stock * Price_cost) AS Total "
        "FROM zt_Goods GROUP BY Provider) g ON p.Name = g.Provider "
        // The lines summed by goods first, then the goods' suppliers joined (a few thousand
        // rows, not every line); the stage kept out of the index choice, so the year's dates
        // are walked, not the whole stage.
        "LEFT JOIN (SELECT v.Provider AS Provider, sum(l.Sale) AS Sale, sum(l.Profit) AS Profit "
        "FROM (SELECT a.GoodsNO AS GoodsNO, sum(a.Total) AS Sale, sum(a.Profit) AS Profit "
        "FROM zt_Trade t JOIN zt_TradeGoods a ON a.TradeID = t.ID "
        "WHERE +t.TradeStatus = ? AND t.overTime >= ? AND t.overTime < ? GROUP BY a.GoodsNO) l "
        "JOIN (SELECT DISTINCT Provider, GoodsNO FROM zt_Goods) v ON v.GoodsNO = l.GoodsNO "
        "GROUP BY v.Provider) s ON p.Name = s.Provider",
        QVariantList{QStringLiteral("交易完成")} + period, 3, options);

    // The shop performance of a year of shipping dates.
    rows << benchRun(
        db, QStringLiteral("shop performance, one year"), ShopPerformanceLedger(),
        QStringLiteral("Turnover"), [&] { RunShopPerformance(year); },
        "SELECT t.Shop, count(*), sum(t.RcvValue - t.drawbackValue), sum(t.Profit) "
        "FROM zt_Trade t WHERE t.bSnd = 1 AND t.sndTime >= ? AND t.sndTime < ? "
        "AND t.Shop IN (SELECT Name FROM zt_Shop) GROUP BY t.Shop",
        period, 2, options);
    return rows;
}
