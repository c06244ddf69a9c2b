#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "statistics/GoodsRanking.h"
#include "statistics/ProviderAnalysis.h"
#include "statistics/ScratchLedger.h"
#include "statistics/ShopPerformance.h"
#include "Timing.h"

#include <cmath>
#include <stdexcept>

namespace benchgoods_detail {

constexpr double RunMark = 2.0;

// The bare side: the one grouped statement, every row stepped through; the groups it found and
// the sum of one measure over them.
struct BareFigures
{
    int groups = 0;
    double measure = 0;
};

BareFigures bareFigures(Bare::Statement &statement, const QVariantList &values, int measure)
{
    int index = 0;
    for (const QVariant &value : values)
        statement.bind(++index, value.toString());
    BareFigures figures;
    const int columns = statement.columnCount();
    while (statement.step()) {
        ++figures.groups;
        figures.measure += statement.real(measure);
        for (int c = 1; c < columns; ++c)
            statement.real(c);
    }
    return figures;
}

// Both sides must give the same sum of the measure, and the scratch table a row for every
// group the bare statement found (a report of every shop or supplier lists more).
void checkSame(const ScratchLedger &ledger, const QString &measure, const BareFigures &bare,
               const QString &what)
{
    const Db::RowSet table = ReadScratchTable(ledger);
    int groups = 0;
    double sum = 0;
    for (int row = 0; row < table.rowCount(); ++row) {
        if (!ledger.totalName.isEmpty() &&
            table.value(row, ledger.nameColumn).toString() == ledger.totalName)
            continue;
        ++groups;
        sum += table.value(row, measure).toDouble();
    }
    if (groups < bare.groups || std::abs(sum - bare.measure) > 0.01)
        throw std::runtime_error("the two sides give different figures: " + what.toStdString());
}

template <typename Run>
BenchRow benchLedger(sqlite3 *db, const QString &path, const ScratchLedger &ledger,
                     const QString &measure, Run run, const char *bareSql,
                     const QVariantList &values, int bareMeasure, const BenchOptions &options)
{
    Bare::Statement bare(db, bareSql);
    BenchRow row;
    row.path = path;
    row.ratioMark = RunMark;
    run();
    const BareFigures figures = bareFigures(bare, values, bareMeasure);
    checkSame(ledger, measure, figures, path);
    row.note = QStringLiteral("%1 rows").arg(ReadScratchTable(ledger).rowCount());
    for (int r = 0; r < qMin(options.repeats, 5); ++r) {
        row.function.add(Timing::measure(run));
        row.bare.add(Timing::measure([&] { bareFigures(bare, values, bareMeasure); }));
    }
    return row;
}

} // namespace benchgoods_detail

QList<BenchRow> BenchStatisticsGoods(const BenchOptions &options)
{
    using namespace benchgoods_detail;
    if (!Db::hasConnection(LocalConnStr))
        throw std::runtime_error("the statistics need the shop's Local.db");
    sqlite3 *db = Bare::handleOf(MainConnStr);
    QList<BenchRow> rows;
    // The year up to the last day with orders (the clock stands on the day after it).
    const LedgerPeriod year{Clock::today().addYears(-1), Clock::today().addDays(-1)};
    const QVariantList period{year.startText(), year.endText()};

    // The goods ranking of a year of finish dates, as 确定 runs it without the window.
    rows << benchLedger(
        db, QStringLiteral("goods ranking, one year"), GoodsRankLedger(), QStringLiteral("Count"),
        [&] { RunGoodsRanking(year); },
        "SELECT a.GoodsNO, sum(a.\"Count\"), sum(a.Total), sum(a.Profit) "
        "FROM zt_Trade b JOIN zt_TradeGoods a ON a.TradeID = b.ID "
        "WHERE b.overTime >= ? AND b.overTime < ? GROUP BY a.GoodsNO",
        period, 1, options);

    // The supplier analysis of a year of completed orders.
    rows << benchLedger(
        db, QStringLiteral("supplier analysis, one year"), ProviderLedger(), QStringLiteral("Sale"),
        [&] { RunProviderAnalysis(year); },
        "SELECT p.Name, g.Stock, g.Total, s.Sale, s.Profit FROM zt_Provider p "
        "LEFT JOIN (SELECT Provider, sum(Stock) AS Stock, sum(Stock * Price_cost) AS Total "
        "FROM zt_Goods GROUP BY Provider) g ON p.Name = g.Provider "
        "LEFT JOIN (SELECT v.Provider AS Provider, sum(a.Total) AS Sale, sum(a.Profit) AS Profit "
        "FROM zt_Trade t JOIN zt_TradeGoods a ON a.TradeID = t.ID "
        "JOIN (SELECT DISTINCT Provider, GoodsNO FROM zt_Goods) v ON v.GoodsNO = a.GoodsNO "
        "WHERE t.TradeStatus = '交易完成' AND t.overTime >= ? AND t.overTime < ? "
        "GROUP BY v.Provider) s ON p.Name = s.Provider",
        period, 3, options);

    // The shop performance of a year of shipping dates.
    rows << benchLedger(
        db, QStringLiteral("shop performance, one year"), ShopPerformanceLedger(),
        QStringLiteral("Turnover"), [&] { RunShopPerformance(year); },
        "SELECT t.Shop, count(*), sum(t.RcvValue - t.drawbackValue), sum(t.Profit) "
        "FROM zt_Trade t WHERE t.bSnd = 1 AND t.sndTime >= ? AND t.sndTime < ? "
        "AND t.Shop IN (SELECT Name FROM zt_Shop) GROUP BY t.Shop",
        period, 2, options);
    return rows;
}
