/*
 * Times the posting of received goods through PostStockIn and PostStockInBill against hand-written
 * SQLite statements on the same database, and returns one result row for single lines and one for
 * whole bills. Both comparisons draw goods from the catalogue with a fixed seed and split the
 * draw, so the two sides post different lines of the same random sequence. Single lines are posted
 * in shared transactions that stay outside the timing, while a whole bill is timed with its own
 * transaction. At the end the bills, lines and new goods are counted in the tables, and a
 * shortfall throws instead of returning a result.
 */
#include "BareNumbers.h"
#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "operations/StockPostings.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "stock/StockInPosting.h"
#include "Timing.h"

#include <stdexcept>

namespace benchstockin_detail {

// One random receipt: an existing goods number, a whole quantity from 1 to 20 and a price near the
// goods' cost.
struct DrawnLine
{
    QString goodsNO;
    double quantity = 0;
    double price = 0;
};

// Lines spread over the whole catalogue, the same on every run.
std::vector<DrawnLine> drawLines(sqlite3 *db, int count)
{
    std::vector<std::pair<QString, double>> goods;
    // The order by RecID ties a drawn index to the same goods on each run; without it SQLite could
    // return the rows in another order.
    Bare::Statement all(db, "SELECT GoodsNO, Price_cost FROM zt_Goods ORDER BY RecID");
    while (all.step())
        goods.emplace_back(all.qtext(0), all.real(1));
    // An empty catalogue must stop here, because the draw below needs at least one index to choose
    // from.
    if (goods.empty())
        throw std::runtime_error("the shop has no goods");
    // The generator starts afresh in each call, so two calls on an unchanged catalogue agree from
    // the first line on, whatever their counts.
    Timing::Draws draws(12345);
    const auto next = [&draws](std::uint64_t n) { return draws.below(n); };
    std::vector<DrawnLine> lines;
    for (int i = 0; i < count; ++i) {
        const auto &[no, cost] = goods[size_t(next(goods.size()))];
        // A draw from 0 to 20 gives a factor from 0.90 to 1.10, so a cost of 10 with a draw of 5
        // becomes a price of 9.50. Adding or reordering draws in this loop changes all later
        // lines.
        const double factor = 0.9 + double(next(21)) / 100.0;
        lines.push_back({no, double(1 + next(20)), Db::ToCurrency(cost * factor)});
    }
    return lines;
}

// The stock-in window's bills: lines of catalogue goods and one new goods number each.
std::vector<StockInBill> drawBills(const std::vector<DrawnLine> &lines, int linesPerBill,
                                   const QString &newPrefix)
{
    std::vector<StockInBill> bills;
    // Only full bills are made: 45 lines at 20 per bill give two bills and the last 5 lines go
    // unused. linesPerBill must be positive, or start would never advance.
    for (size_t start = 0; start + linesPerBill <= lines.size(); start += linesPerBill) {
        StockInBill bill;
        bill.date = Clock::dateText(Clock::today());
        bill.reason = QStringLiteral("进货");
        bill.provider = QStringLiteral("甲厂");
        bill.otherFees = QStringLiteral("5");
        for (int i = 0; i < linesPerBill; ++i) {
            const DrawnLine &drawn = lines[start + i];
            StockInLine line;
            line.row = i + 1;
            // The last line keeps its drawn quantity and price but gets a number of its own. The
            // bill is not in the list yet, so the first one yields prefix plus 1, and no two bills
            // of a run share a new number.
            line.goodsNO = i + 1 < linesPerBill ? drawn.goodsNO
                                                : newPrefix + QString::number(bills.size() + 1);
            line.name = QStringLiteral("入库货品");
            line.unit = QStringLiteral("件");
            line.count = Text::generalNumber(drawn.quantity);
            line.price = Text::generalNumber(drawn.price);
            line.amount = Text::generalNumber(drawn.quantity * drawn.price);
            bill.lines.append(line);
        }
        bills.push_back(bill);
    }
    return bills;
}

// A stock-in bill written by hand: the lines checked for bundle numbers, the number, the
// header, and per line its row and the stock update (or a new goods row), in one transaction.
class BareStockIn
{
public:
    // The statements are constructed once and reused by all post calls, which keeps this work out
    // of the timed part. The number source receives today's date here and is not given another one
    // later.
    explicit BareStockIn(sqlite3 *db)
        : m_db(db)
        , m_begin(db, "BEGIN IMMEDIATE")
        , m_commit(db, "COMMIT")
        , m_kind(db, "SELECT EXISTS (SELECT 1 FROM zt_Goods WHERE GoodsNO = ?1), "
                     "EXISTS (SELECT 1 FROM zt_GoodsFit WHERE GoodsNO = ?1)")
        , m_numbers(db, "RKD", Clock::dateText(Clock::today()).toStdString(),
                    Clock::yymmdd(Clock::today()).toStdString())
        , m_bill(db, "INSERT INTO zt_StockIN (BillID, \"Date\", Reason, Provider, ID, \"Value\", "
                     "Remark, OperationID, curStatus) VALUES (?, ?, ?, ?, ?, ?, '', '', '已审核')")
        , m_line(db, "INSERT INTO zt_StockIN_Detail (ID, GoodsNO, Name, Unit, Spec, \"Count\", "
                     "Price, money, Remark, Reserved2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        , m_post(db, "UPDATE zt_Goods SET Price_aver = CASE WHEN ?2 >= 0 THEN CASE WHEN "
                     "Price_aver > 0 AND Stock + ?1 > 0 THEN round((Price_aver * Stock + ?2 * ?1) "
                     "/ (Stock + ?1), 2) ELSE ?2 END ELSE Price_aver END, "
                     "Stock = round(Stock + ?1, 4) WHERE RecID = "
                     "(SELECT RecID FROM zt_Goods WHERE GoodsNO = ?3 ORDER BY RecID LIMIT 1)")
        , m_create(db, "INSERT INTO zt_Goods (GoodsNO, Name, pyCode, Class, Spec, Unit, Provider, "
                       "Stock, Price_cost, Price_aver) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
    {}

    void post(const StockInBill &bill)
    {
        // The immediate mode takes the write lock at once, so the check, the number and the rows
        // all belong to one transaction that no other writer can interrupt.
        m_begin.run();
        for (const StockInLine &line : bill.lines) {
            // A number counts as a bundle only if zt_GoodsFit has it and zt_Goods does not. A
            // number in both tables is ordinary goods, and one in neither passes as new goods. The
            // query yields exactly one row, so the result of step is not needed.
            m_kind.bind(1, line.goodsNO);
            m_kind.step();
            const bool bundleOnly = m_kind.integer(0) == 0 && m_kind.integer(1) != 0;
            // Both columns are read before the reset ends the row, and SQLite accepts new bindings
            // for the next line only after it.
            m_kind.reset();
            if (bundleOnly)
                throw std::runtime_error("a bundle number among the drawn lines");
        }
        const QString number = QString::fromStdString(m_numbers.next());
        // This key goes into the ID column of the header and of all its lines, and is what joins
        // them in the final count.
        const QString key = NewUniqueId() + number;
        m_bill.run(number, bill.date, bill.reason, bill.provider, key,
                   StockInAmountTotal(bill).value());
        for (const StockInLine &line : bill.lines) {
            const double quantity = line.count.toDouble();
            const double price = line.price.toDouble();
            m_line.run(key, line.goodsNO, line.name, line.unit, line.spec, Db::ToCurrency(quantity),
                       Db::ToCurrency(price), Db::ToCurrency(quantity * price), line.remark,
                       line.place);
            // The update must come directly before sqlite3_changes, which reports the rows of the
            // latest write. Zero means that no goods has this number, so a row is created with the
            // quantity as stock and the price as both cost and average. A second line with the
            // same new number would then find that row.
            m_post.run(quantity, price, line.goodsNO);
            if (sqlite3_changes(m_db) == 0)
                m_create.run(line.goodsNO, line.name, GetPinyinInitials(line.name), line.classPath,
                             line.spec, line.unit, bill.provider, Db::ToCurrency(quantity),
                             Db::ToCurrency(price), Db::ToCurrency(price));
        }
        m_commit.run();
    }

private:
    sqlite3 *m_db;
    Bare::Statement m_begin;
    Bare::Statement m_commit;
    Bare::Statement m_kind;
    BareNumbers m_numbers;
    Bare::Statement m_bill;
    Bare::Statement m_line;
    // Weighted average and stock in one update; both expressions see the old row. Stock 10 at 4.00
    // plus 10 at 6.00 gives (40 + 60) / 20 = 5.00 and stock 20. Without a positive old average and
    // a positive resulting stock the new price is taken as it is, and a negative price leaves the
    // average alone. Of several rows with one number, the lowest RecID is changed.
    Bare::Statement m_post;
    Bare::Statement m_create;
};

} // namespace benchstockin_detail

QList<BenchRow> BenchStockIn(const BenchOptions &options)
{
    using benchstockin_detail::DrawnLine;
    sqlite3 *db = Bare::handleOf(MainConnStr);
    const std::vector<DrawnLine> lines = benchstockin_detail::drawLines(db, 2 * options.operations);

    // One statement per line: the average of the two decimals and the stock in one update.
    Bare::Statement begin(db, "BEGIN IMMEDIATE");
    Bare::Statement commit(db, "COMMIT");
    // ?4 decides about a zero price. With 0 it enters the average, so 5 pieces at 8.00 plus 5 at 0
    // give 4.00; with 1 the average would stay 8.00.
    Bare::Statement post(
        db, "UPDATE zt_Goods SET Price_aver = CASE WHEN ?2 > 0 OR (?2 = 0 AND ?4 = 0) THEN "
            "CASE WHEN Price_aver > 0 AND Stock + ?1 > 0 THEN "
            "round((Price_aver * Stock + ?2 * ?1) / (Stock + ?1), 2) ELSE ?2 END "
            "ELSE Price_aver END, Stock = round(Stock + ?1, 4) WHERE RecID = "
            "(SELECT RecID FROM zt_Goods WHERE GoodsNO = ?3 ORDER BY RecID LIMIT 1)");
    const int skipZero = 0; // the stock-in window counts a zero price

    // A stock-in bill is posted in one transaction; both sides post bills of a thousand
    // lines, taking turns.
    BenchRow row;
    row.path = QStringLiteral("stock-in line PostStockIn, each");
    row.ratioMark = 2.0; // at least half the rate of the bare statements
    const size_t n = size_t(options.operations);
    // With 2500 operations the batches hold 1000, 1000 and 500 lines; fewer than 1000 operations
    // make a single batch.
    const size_t billLines = std::min<size_t>(1000, n);
    for (size_t start = 0; start < n; start += billLines) {
        const size_t end = std::min(start + billLines, n);
        {
            // The inner block ends this transaction before the bare side begins its own, since
            // SQLite does not nest them.
            Db::Transaction tx(MainConnStr, Db::Transaction::Mode::Immediate);
            for (size_t i = start; i < end; ++i) {
                const DrawnLine &l = lines[i];
                row.function.add(Timing::measure([&] {
                    PostStockIn(l.goodsNO, QString(), QString(), l.quantity, l.price, false);
                }));
            }
            tx.commit();
        }
        begin.run();
        // The bare side takes the second half of the draw: for n = 2500 its second batch covers
        // indexes 3500 to 4499.
        for (size_t i = n + start; i < n + end; ++i) {
            const DrawnLine &l = lines[i];
            row.bare.add(
                Timing::measure([&] { post.run(l.quantity, l.price, l.goodsNO, skipZero); }));
        }
        commit.run();
    }
    row.note = QStringLiteral("%1 lines each side, in bills of %2 lines")
                   .arg(row.function.count())
                   .arg(billLines);

    // Whole bills as the stock-in window posts them: check, number, header, lines, stock and
    // one new goods each, one transaction per bill, both sides taking turns.
    constexpr int linesPerBill = 20;
    // The lower bound of 20 gives at least 40 lines, hence one bill for each side even with few
    // operations.
    const std::vector<DrawnLine> billDraw =
        benchstockin_detail::drawLines(db, 2 * std::max(options.operations, linesPerBill));
    const std::vector<StockInBill> bills =
        benchstockin_detail::drawBills(billDraw, linesPerBill, QStringLiteral("BENCH-RK-"));
    benchstockin_detail::BareStockIn bare(db);
    BenchRow billRow;
    billRow.path = QStringLiteral("stock-in bill PostStockInBill, each");
    billRow.ratioMark = 2.0; // at least half the rate of the bare statements
    // Even bills go to PostStockInBill and odd ones to the bare side; an unpaired last bill is
    // skipped.
    for (size_t i = 0; i + 1 < bills.size(); i += 2) {
        StockBillCheck check;
        QString number;
        billRow.function.add(Timing::measure([&] { number = PostStockInBill(bills[i], &check); }));
        if (number.isEmpty())
            throw std::runtime_error("PostStockInBill refused a bill: " +
                                     check.message.toStdString());
        billRow.bare.add(Timing::measure([&] { bare.post(bills[i + 1]); }));
    }
    // Each side must have written its bills with all their lines and one new goods per bill.
    Bare::Statement written(
        db, "SELECT count(*), (SELECT count(*) FROM zt_StockIN_Detail d JOIN zt_StockIN s "
            "ON s.ID = d.ID WHERE s.\"Date\" = ?1), (SELECT count(*) FROM zt_Goods WHERE "
            "GoodsNO LIKE 'BENCH-RK-%') FROM zt_StockIN WHERE \"Date\" = ?1");
    written.bind(1, Clock::dateText(Clock::today()));
    written.step();
    const std::int64_t billCount = written.integer(0);
    const std::int64_t lineCount = written.integer(1);
    const std::int64_t newGoods = written.integer(2);
    written.reset();
    // Both sides together: 5 pairs mean 10 bills, 200 lines and 10 new goods.
    const std::int64_t posted = std::int64_t(2 * billRow.function.count());
    // Bills and lines are counted by date and may include others of the same day, so they are only
    // a minimum; the new goods must match exactly.
    if (billCount < posted || lineCount < posted * linesPerBill || newGoods != posted)
        throw std::runtime_error("the stock-in bills were not written in full");
    billRow.note = QStringLiteral("%1 bills of %2 lines each side, alternating")
                       .arg(billRow.function.count())
                       .arg(linesPerBill);
    return {row, billRow};
}
