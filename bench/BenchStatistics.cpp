#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "ScratchRuns.h"
#include "statistics/DailyReport.h"
#include "statistics/ScratchLedger.h"
#include "statistics/SellSummary.h"
#include "statistics/StockMovement.h"
#include "statistics/StockSummary.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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

// Steps through every row of each statement; the sum of the second column of the first.
double bareStatements(std::vector<std::unique_ptr<Bare::Statement>> &statements,
                      const QList<QVariantList> &values)
{
    double first = 0;
    for (std::size_t i = 0; i < statements.size(); ++i) {
        const ScratchRuns::BareFigures figures =
            ScratchRuns::bareFigures(*statements[i], values.at(int(i)), 1);
        if (i == 0)
            first = figures.measure;
    }
    return first;
}

// A report run against the bare grouped statements it stands on; `check` compares the run's
// result with the first bare statement's sum of its first measure.
template <typename Run, typename Check>
BenchRow benchReport(sqlite3 *db, const QString &path, Run run, const QList<BoundSql> &bare,
                     Check check, const BenchOptions &options)
{
    std::vector<std::unique_ptr<Bare::Statement>> statements;
    QList<QVariantList> values;
    for (const BoundSql &statement : bare) {
        statements.push_back(std::make_unique<Bare::Statement>(db, statement.sql.toStdString()));
        values.append(statement.values);
    }
    BenchRow row;
    row.path = path;
    row.ratioMark = ScratchRuns::RunMark;
    run();
    const double first = bareStatements(statements, values);
    if (!check(first))
        throw std::runtime_error("the two sides give different figures: " + path.toStdString());
    for (int r = 0; r < qMin(options.repeats, 5); ++r) {
        row.function.add(Timing::measure(run));
        row.bare.add(Timing::measure([&] { bareStatements(statements, values); }));
    }
    return row;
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

    // The daily report of a year of shipping dates, every shop, against its three grouped
    // statements (registrations, shipments, payments by day); both count the same orders
    // registered.
    const auto shop = QStringLiteral("所有");
    const auto byDay = [&](const char *figures, const char *orders, const char *column,
                           QVariantList values) {
        const QString c = QString::fromLatin1(column);
        values << sales.startText() << sales.endText();
        return BoundSql{QStringLiteral("SELECT substr(") + c + QStringLiteral(", 1, 10), ") +
                            QString::fromLatin1(figures) + QStringLiteral(" FROM zt_Trade WHERE ") +
                            QString::fromLatin1(orders) + QStringLiteral(" AND ") + c +
                            QStringLiteral(" >= ? AND ") + c + QStringLiteral(" < ? GROUP BY 1"),
                        values};
    };
    rows << benchReport(
        db, QStringLiteral("daily report, one year"),
        [&] { RunDailyReport(sales, shop); },
        {byDay("count(*)", "TradeStatus <> ?", "TradeTime", {QStringLiteral("交易取消")}),
         byDay("sum(RcvValue - drawbackValue), sum(Profit), count(*), sum(PostFee2)", "bSnd = 1",
               "sndTime", {}),
         byDay("count(*), sum(RcvValue)", "bRcv = 1", "RcvTime", {})},
        [](double registered) {
            const Db::RowSet table = ReadScratchTable(OperationLedger());
            return !table.isEmpty() &&
                   std::abs(table.value(table.rowCount() - 1, "Trade").toDouble() - registered) <
                       0.5;
        },
        options);
    rows.last().note = QStringLiteral("%1 days").arg(sales.from.daysTo(sales.to) + 1);

    // The stock movement of a year over the whole catalogue, written to zt_Goods, against the
    // statement of its figures; both find the same quantity shipped in all time.
    const BoundSql figures = StockMovementFigures(sales, QString());
    rows << benchReport(
        db, QStringLiteral("stock movement, one year, every goods"),
        [&] { RunStockMovement(sales, QString()); },
        {BoundSql{QStringLiteral("SELECT RecID, Sales_total FROM (") + figures.sql +
                      QStringLiteral(")"),
                  figures.values}},
        [](double shipped) {
            const double written =
                Db::scalar(MainConnStr, QStringLiteral("SELECT sum(Sales_total) FROM zt_Goods"))
                    .toDouble();
            return std::abs(written - shipped) <= 0.01 * qMax(1.0, std::abs(shipped));
        },
        options);
    rows.last().note = QStringLiteral("%1 goods").arg(
        Db::scalar(MainConnStr, QStringLiteral("SELECT count(*) FROM zt_Goods")).toInt());
    rows << BenchDashboard(options);
    return rows;
}
