/*
 * Times stock-out bills and assemblies posted by PostStockOutBill and PostAssembly against the
 * same work done with hand-written SQLite statements. Goods numbers are drawn once with a fixed
 * seed and cut into blocks of 20; even blocks go to the program's functions and odd ones to
 * BareStock, in alternation. An assembly uses half a block as materials to issue and the other
 * half as products to receive, which the bare side does inside one transaction. Negative stock is
 * allowed during the measurements through the shared BaseSettings, and the earlier value is put
 * back before the results are returned.
 */
#include "BareNumbers.h"
#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "stock/AssemblyPosting.h"
#include "stock/StockOutPosting.h"
#include "Timing.h"

#include <stdexcept>

namespace benchstockout_detail {

// Catalogue goods numbers spread over the whole catalogue, the same on every run.
std::vector<QString> drawGoods(sqlite3 *db, int count)
{
    // The numbers are read in RecID order so that the same draw means the same goods on each run.
    std::vector<QString> goods;
    Bare::Statement all(db, "SELECT GoodsNO FROM zt_Goods ORDER BY RecID");
    while (all.step())
        goods.push_back(all.qtext(0));
    // The remainder below divides by the size of this list, so it must not be empty.
    if (goods.empty())
        throw std::runtime_error("the shop has no goods");
    std::uint64_t state = 54321;
    std::vector<QString> drawn;
    for (int i = 0; i < count; ++i) {
        // A linear congruential step; the unsigned product wraps at 64 bits by definition, which
        // keeps the sequence the same on all platforms. The shift leaves the upper 31 bits,
        // because the low bits of such a generator repeat after short periods.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        drawn.push_back(goods[size_t((state >> 33) % goods.size())]);
    }
    return drawn;
}

// The quantity follows from the row: rows 1, 2 and 3 give 2, 3 and 1 pieces, and then the pattern
// repeats. The values are assigned by position, so their order must match the members of
// StockEntryLine.
StockEntryLine entryLine(int row, const QString &goodsNO, const QString &price)
{
    return {row,
            goodsNO,
            QStringLiteral("出库货品"),
            QString(),
            QStringLiteral("件"),
            QString::number(1 + row % 3),
            price,
            QString()};
}

// Issue and receipt written by hand, each in the caller's immediate transaction: the
// catalogue row of a goods (stock, shelf place, unit cost) read once per line, the headers,
// the lines and one stock update per line (or a new goods row).
class BareStock
{
public:
    // Constructing the statements once keeps this work out of the timed calls. m_today is declared
    // last and so initialised last, which is why the initialisers before it ask the clock
    // themselves.
    explicit BareStock(sqlite3 *db)
        : m_db(db)
        , m_begin(db, "BEGIN IMMEDIATE")
        , m_commit(db, "COMMIT")
        , m_goods(db, "SELECT Stock, Stock_Place, CASE WHEN Price_aver = 0 AND Price_cost > 0 "
                      "THEN Price_cost ELSE Price_aver END FROM zt_Goods WHERE GoodsNO = ? "
                      "ORDER BY RecID LIMIT 1")
        , m_outNumbers(db, "CKD", Clock::dateText(Clock::today()).toStdString(),
                       Clock::yymmdd(Clock::today()).toStdString())
        , m_inNumbers(db, "RKD", Clock::dateText(Clock::today()).toStdString(),
                      Clock::yymmdd(Clock::today()).toStdString())
        , m_outBill(db, "INSERT INTO zt_StockOut (BillID, TradeID, \"Date\", Reason, Remark, ID, "
                        "Status) VALUES (?, '', ?, ?, ?, ?, '已审核')")
        , m_outLine(db, "INSERT INTO zt_StockOut_Detail (ID, GoodsNO, Name, Unit, Spec, \"Count\", "
                        "Price, Total, Remark, Place) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        , m_takeOut(db, "UPDATE zt_Goods SET Stock = round(Stock - ?1, 4), Chg = ?2, Chg0 = ?2 "
                        "WHERE RecID = (SELECT RecID FROM zt_Goods WHERE GoodsNO = ?3 "
                        "ORDER BY RecID LIMIT 1)")
        , m_inBill(db, "INSERT INTO zt_StockIN (BillID, \"Date\", Reason, Provider, ID, \"Value\", "
                       "Remark, OperationID, curStatus) VALUES (?, ?, ?, '', ?, 0, '', '', "
                       "'已审核')")
        , m_inLine(db, "INSERT INTO zt_StockIN_Detail (ID, GoodsNO, Name, Unit, Spec, \"Count\", "
                       "Price, money, Remark, Reserved2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        , m_putIn(db, "UPDATE zt_Goods SET Price_aver = CASE WHEN ?2 > 0 THEN CASE WHEN "
                      "Price_aver > 0 AND Stock + ?1 > 0 THEN round((Price_aver * Stock + ?2 * ?1) "
                      "/ (Stock + ?1), 2) ELSE ?2 END ELSE Price_aver END, "
                      "Stock = round(Stock + ?1, 4) WHERE RecID = "
                      "(SELECT RecID FROM zt_Goods WHERE GoodsNO = ?3 ORDER BY RecID LIMIT 1)")
        , m_create(db, "INSERT INTO zt_Goods (GoodsNO, Name, pyCode, Class, Spec, Unit, Provider, "
                       "Stock, Price_cost, Price_aver) VALUES (?, ?, ?, '', ?, ?, '', ?, 0, 0)")
        , m_today(Clock::dateText(Clock::today()))
    {}

    // Begin and commit are left to the caller so that an assembly can put its issue and its
    // receipt into one transaction.
    void begin() { m_begin.run(); }
    void commit() { m_commit.run(); }

    // The issue of the lines; false (nothing written) when a goods number is missing.
    bool issue(const QString &reason, const QString &remark, const QList<StockEntryLine> &lines,
               bool withPrice)
    {
        // A first pass looks up all lines before anything is written, so a missing number can end
        // the issue without partial rows. The shelf places are kept in line order for the second
        // pass.
        QList<QString> places;
        for (const StockEntryLine &line : lines) {
            m_goods.bind(1, line.goodsNO);
            const bool found = m_goods.step();
            places.append(found ? m_goods.qtext(1) : QString());
            // The place has to be copied out before the reset, and the reset has to come before
            // the early return so that no open read is left behind.
            m_goods.reset();
            if (!found)
                return false;
        }
        const QString number = QString::fromStdString(m_outNumbers.next());
        // Header and lines share this key in their ID columns.
        const QString key = NewUniqueId() + number;
        m_outBill.run(number, m_today, reason, remark, key);
        for (int i = 0; i < lines.size(); ++i) {
            const StockEntryLine &line = lines[i];
            const double quantity = line.count.toDouble();
            // Without prices the detail line stores 0 for both price and total, as the assembly
            // needs for its materials.
            const double price = withPrice ? line.price.toDouble() : 0.0;
            m_outLine.run(key, line.goodsNO, line.name, line.unit, line.spec,
                          Db::ToCurrency(quantity), Db::ToCurrency(price),
                          Db::ToCurrency(quantity * price), line.remark, places[i]);
            // The stock is reduced without a look at what is there, so 2 pieces less 3 leaves -1.
            // Goods that appear on two lines are reduced twice.
            m_takeOut.run(quantity, m_today, line.goodsNO);
        }
        return true;
    }

    // Needs a transaction opened by begin. The price on the lines is not read; the cost comes from
    // the catalogue, and the header value is written as 0.
    void receive(const QList<StockEntryLine> &lines)
    {
        const QString number = QString::fromStdString(m_inNumbers.next());
        const QString key = NewUniqueId() + number;
        m_inBill.run(number, m_today, QStringLiteral("组装拆卸"), key);
        for (const StockEntryLine &line : lines) {
            // The lookup runs inside the writing loop, so a second line of the same goods sees the
            // stock and average left by the first.
            m_goods.bind(1, line.goodsNO);
            const bool found = m_goods.step();
            const QString place = found ? m_goods.qtext(1) : QString();
            // Goods not in the catalogue are received at cost 0 and without a shelf place.
            const double cost = found ? m_goods.real(2) : 0.0;
            m_goods.reset();
            const double quantity = line.count.toDouble();
            m_inLine.run(key, line.goodsNO, line.name, line.unit, line.spec,
                         Db::ToCurrency(quantity), Db::ToCurrency(cost),
                         Db::ToCurrency(quantity * cost), line.remark, place);
            // The earlier lookup decides between update and insert, so no count of changed rows is
            // needed. Created goods start with the received quantity and with cost and average at
            // 0.
            if (found)
                m_putIn.run(quantity, cost, line.goodsNO);
            else
                m_create.run(line.goodsNO, line.name, GetPinyinInitials(line.name), line.spec,
                             line.unit, Db::ToCurrency(quantity));
        }
    }

private:
    sqlite3 *m_db;
    Bare::Statement m_begin;
    Bare::Statement m_commit;
    // The unit cost is the average, or the cost price when the average is exactly 0 and the cost
    // price is positive: average 0 with cost 3 gives 3, average 4 with cost 3 gives 4.
    Bare::Statement m_goods;
    BareNumbers m_outNumbers;
    BareNumbers m_inNumbers;
    Bare::Statement m_outBill;
    Bare::Statement m_outLine;
    Bare::Statement m_takeOut;
    Bare::Statement m_inBill;
    Bare::Statement m_inLine;
    // Receiving at the current average leaves it as it was: 10 pieces at 4.00 plus 2 at 4.00 give
    // 48 / 12 = 4.00. If the average was 0 and the cost price stood in, that cost becomes the
    // average. A cost of 0 changes the stock alone.
    Bare::Statement m_putIn;
    Bare::Statement m_create;
    QString m_today;
};

} // namespace benchstockout_detail

QList<BenchRow> BenchStockOut(const BenchOptions &options)
{
    using namespace benchstockout_detail;
    sqlite3 *db = Bare::handleOf(MainConnStr);
    // Drawn quantities may exceed a goods' stock; the bills are timed, not refused.
    const bool negativeStock = BaseSettings.negativeStock;
    // The old value is saved first because this setting is shared with the rest of the program.
    BaseSettings.negativeStock = true;

    constexpr int linesPerBill = 20;
    // This is the number of bills for one side: 100 operations give 5, and fewer than 60 give the
    // minimum of 2.
    const int bills = std::max(2, options.operations / linesPerBill);
    const std::vector<QString> goods = drawGoods(db, 2 * bills * linesPerBill);
    // Picks count numbers from a bill's block, beginning at first. Bill 3 with first 10 and count
    // 10 reads indexes 70 to 79, so first + count must not exceed 20. Stock-out bills and
    // assemblies read the same blocks again.
    const auto linesOf = [&goods](size_t bill, int count, int first) {
        QList<StockEntryLine> lines;
        for (int i = 0; i < count; ++i)
            lines.append(entryLine(i + 1, goods[bill * linesPerBill + size_t(first + i)],
                                   QStringLiteral("2.5")));
        return lines;
    };
    BareStock bare(db);

    // Stock-out bills as the stock-out window posts them, both sides taking turns.
    BenchRow outRow;
    outRow.path = QStringLiteral("stock-out bill PostStockOutBill, each");
    outRow.ratioMark = 2.0; // at least half the rate of the bare statements
    for (size_t i = 0; i + 1 < size_t(2 * bills); i += 2) {
        // The bill is built before the timer starts, so only the posting is measured.
        const StockOutBill bill{QStringLiteral("报损"), QString(), QString(),
                                linesOf(i, linesPerBill, 0)};
        StockBillCheck check;
        outRow.function.add(Timing::measure([&] { PostStockOutBill(bill, &check); }));
        if (!check.passed())
            throw std::runtime_error("PostStockOutBill refused a bill: " +
                                     check.message.toStdString());
        const QList<StockEntryLine> bareLines = linesOf(i + 1, linesPerBill, 0);
        // Begin and commit lie inside the timed part, so the bare time includes one commit per
        // bill.
        outRow.bare.add(Timing::measure([&] {
            bare.begin();
            if (!bare.issue(QStringLiteral("报损"), QString(), bareLines, true))
                throw std::runtime_error("the bare stock-out found no goods");
            bare.commit();
        }));
    }
    outRow.note = QStringLiteral("%1 bills of %2 lines each side, alternating")
                      .arg(outRow.function.count())
                      .arg(linesPerBill);

    // Assemblies: half the lines materials, half products, one product new on each.
    BenchRow assemblyRow;
    assemblyRow.path = QStringLiteral("assembly PostAssembly, each");
    assemblyRow.ratioMark = 2.0; // at least half the rate of the bare statements
    // Counts the new product numbers of both sides; assemblyOf raises it on each call and so never
    // gives a number twice.
    int made = 0;
    const auto assemblyOf = [&](size_t bill) {
        Assembly a{linesOf(bill, linesPerBill / 2, 0),
                   linesOf(bill, linesPerBill / 2, linesPerBill / 2)};
        // The last material and the last product go without a price. This matters for PostAssembly
        // alone, since the bare side ignores prices in both steps.
        for (StockEntryLine *line : {&a.materials.last(), &a.products.last()})
            line->price.clear();
        a.products.last().goodsNO = QStringLiteral("BENCH-ZZ-%1").arg(++made);
        return a;
    };
    for (size_t i = 0; i + 1 < size_t(2 * bills); i += 2) {
        const Assembly assembly = assemblyOf(i);
        StockBillCheck check;
        assemblyRow.function.add(Timing::measure([&] { PostAssembly(assembly, &check); }));
        if (!check.passed())
            throw std::runtime_error("PostAssembly refused: " + check.message.toStdString());
        const Assembly bareAssembly = assemblyOf(i + 1);
        assemblyRow.bare.add(Timing::measure([&] {
            bare.begin();
            // Materials leave the stock before the products arrive, so goods on both lists are
            // received against the reduced stock. The materials must all exist, while the invented
            // product number is seen only by receive, which creates it.
            if (!bare.issue(QStringLiteral("组装拆卸"), QString(), bareAssembly.materials, false))
                throw std::runtime_error("the bare assembly found no goods");
            bare.receive(bareAssembly.products);
            bare.commit();
        }));
    }
    Bare::Statement created(db, "SELECT count(*) FROM zt_Goods WHERE GoodsNO LIKE 'BENCH-ZZ-%'");
    created.step();
    // With 5 pairs made is 10, and that many goods must carry the prefix set in assemblyOf; the
    // pattern in the query has to follow any change to it.
    if (created.integer(0) != made)
        throw std::runtime_error("the assemblies did not create their new goods");
    assemblyRow.note = QStringLiteral("%1 assemblies of %2 + %2 lines each side, alternating")
                           .arg(assemblyRow.function.count())
                           .arg(linesPerBill / 2);
    BaseSettings.negativeStock = negativeStock;
    return {outRow, assemblyRow};
}
