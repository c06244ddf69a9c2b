#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "operations/StockPostings.h"
#include "platform/db/Database.h"
#include "Timing.h"

#include <stdexcept>

namespace benchstockin_detail {

struct StockInLine
{
    QString goodsNO;
    double quantity = 0;
    double price = 0;
};

// Lines spread over the whole catalogue, the same on every run.
std::vector<StockInLine> drawLines(sqlite3 *db, int count)
{
    std::vector<std::pair<QString, double>> goods;
    Bare::Statement all(db, "SELECT GoodsNO, Price_cost FROM zt_Goods ORDER BY RecID");
    while (all.step())
        goods.emplace_back(all.qtext(0), all.real(1));
    if (goods.empty())
        throw std::runtime_error("the shop has no goods");
    Timing::Draws draws(12345);
    const auto next = [&draws](std::uint64_t n) { return draws.below(n); };
    std::vector<StockInLine> lines;
    for (int i = 0; i < count; ++i) {
        const auto &[no, cost] = goods[size_t(next(goods.size()))];
        const double factor = 0.9 + double(next(21)) / 100.0;
        lines.push_back({no, double(1 + next(20)), Db::ToCurrency(cost * factor)});
    }
    return lines;
}

} // namespace benchstockin_detail

QList<BenchRow> BenchStockIn(const BenchOptions &options)
{
    using benchstockin_detail::StockInLine;
    sqlite3 *db = Bare::handleOf(MainConnStr);
    const std::vector<StockInLine> lines =
        benchstockin_detail::drawLines(db, 2 * options.operations);

    // One statement per line: the average of the two decimals and the stock in one update.
    Bare::Statement begin(db, "BEGIN IMMEDIATE");
    Bare::Statement commit(db, "COMMIT");
    Bare::Statement post(
        db, "UPDATE zt_Goods SET Price_aver = CASE WHEN ?2 > 0 OR (?2 = 0 AND ?4 = 0) THEN "
            "CASE WHEN Price_aver > 0 AND Stock + ?1 > 0 THEN "
            "round((Price_aver * Stock + ?2 * ?1) / (Stock + ?1), 2) ELSE ?2 END "
            "ELSE Price_aver END, Stock = round(Stock + ?1, 4) WHERE RecID = "
            "(SELECT RecID FROM zt_Goods WHERE GoodsNO = ?3 ORDER BY RecID LIMIT 1)");
    const int skipZero = BaseSettings.bSkipZeroPrice ? 1 : 0;

    // A stock-in bill is posted in one transaction; both sides post bills of a thousand
    // lines, taking turns.
    BenchRow row;
    row.path = QStringLiteral("stock-in line PostStockIn, each");
    row.ratioMark = 2.0; // at least half the rate of the bare statements
    const size_t n = size_t(options.operations);
    const size_t billLines = std::min<size_t>(1000, n);
    for (size_t start = 0; start < n; start += billLines) {
        const size_t end = std::min(start + billLines, n);
        {
            Db::Transaction tx(MainConnStr, Db::Transaction::Mode::Immediate);
            for (size_t i = start; i < end; ++i) {
                const StockInLine &l = lines[i];
                row.function.add(Timing::measure(
                    [&] { PostStockIn(l.goodsNO, QString(), QString(), l.quantity, l.price); }));
            }
            tx.commit();
        }
        begin.run();
        for (size_t i = n + start; i < n + end; ++i) {
            const StockInLine &l = lines[i];
            row.bare.add(
                Timing::measure([&] { post.run(l.quantity, l.price, l.goodsNO, skipZero); }));
        }
        commit.run();
    }
    row.note = QStringLiteral("%1 lines each side, in bills of %2 lines")
                   .arg(row.function.count())
                   .arg(billLines);
    return {row};
}
