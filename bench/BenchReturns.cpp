/*
 * Times BookGoodsReturn against a hand-written return made of prepared statements. pickReturns
 * prepares twice as many return entries as there are operations, each for one piece of a completed
 * order, before anything is timed. The entries are then used in pairs, one booked by the
 * application and the next by BareReturn, so no entry is returned twice. The bare side checks the
 * order and its lines first and writes only after that, all in one transaction.
 */
#include "BareNumbers.h"
#include "BareSqlite.h"
#include "accounts/GoodsReturn.h"
#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "Timing.h"

#include <stdexcept>

namespace benchreturns_detail {

// Complete orders with something left to return, each with its lines as the return dialog
// reads them and one piece of the first returnable line typed in.
std::vector<GoodsReturnEntry> pickReturns(sqlite3 *db, int count)
{
    // Counts a line as returnable when at least one whole piece is left: 3 sold and 2 returned
    // qualifies, 3 and 3 does not. NULL counts are taken as 0.
    Bare::Statement pick(
        db, "SELECT t.ID, t.TradeNO FROM zt_Trade t WHERE t.TradeStatus = '交易完成' AND "
            "EXISTS (SELECT 1 FROM zt_TradeGoods l WHERE l.TradeID = t.ID AND "
            "coalesce(l.\"Count\", 0) - coalesce(l.Count_sellback, 0) >= 1) "
            "ORDER BY t.RecID DESC LIMIT ?");
    pick.bind(1, count);
    std::vector<GoodsReturnEntry> entries;
    while (pick.step()) {
        GoodsReturnEntry entry;
        entry.TradeID = pick.qtext(0);
        entry.TradeNO = pick.qtext(1);
        entries.push_back(entry);
    }
    // The caller needs the full number, since a short list would quietly reduce the operations
    // measured.
    if (int(entries.size()) < count)
        throw std::runtime_error("the shop has too few complete orders to return goods from");
    // A second pass, begun after the picking query has run to its end, so reading the lines does
    // not happen in the middle of that query.
    for (GoodsReturnEntry &entry : entries) {
        entry.lines = ReadReturnLines(entry.TradeID);
        for (ReturnLine &line : entry.lines) {
            if (line.CanReturnCount.toDouble() >= 1) {
                line.ReturnCount = QStringLiteral("1");
                // One piece of one line is enough; the lines after it keep the ReturnCount they
                // were read with.
                break;
            }
        }
        entry.postage = QStringLiteral("5");
        // Has to follow the loop above, because the totals are worked out from the ReturnCount
        // typed in there.
        entry.refund = ComputeReturnTotals(entry.lines).saleValue.text();
        entry.remark = QStringLiteral("退货");
    }
    return entries;
}

// A return written by hand: the order and its lines checked, the number, the bill with its
// lines, the stock, the returned counts, the order's amounts and the log, in one immediate
// transaction with statements prepared once.
class BareReturn
{
public:
    explicit BareReturn(sqlite3 *db)
        : m_begin(db, "BEGIN IMMEDIATE")
        , m_commit(db, "COMMIT")
        , m_order(db, "SELECT RecID FROM zt_Trade WHERE ID = ? ORDER BY RecID LIMIT 1")
        , m_line(db, "SELECT coalesce(\"Count\", 0) - coalesce(Count_sellback, 0) "
                     "FROM zt_TradeGoods WHERE RecID = ?")
        , m_numbers(db, "TH", Clock::dateText(Clock::today()).toStdString(),
                    Clock::yymmdd(Clock::today()).toStdString())
        , m_bill(db, "INSERT INTO zt_StockIN (BillID, \"Date\", Reason, Provider, ID, \"Value\", "
                     "Remark, OperationID, curStatus) VALUES (?, ?, '退货入库', '', ?, ?, ?, ?, "
                     "'已审核')")
        , m_billLine(db, "INSERT INTO zt_StockIN_Detail (ID, GoodsNO, Name, Unit, Spec, "
                         "\"Count\", Price, money, Remark, Reserved2) VALUES (?1, ?2, ?3, ?4, ?5, "
                         "?6, ?7, ?8, '退货', coalesce((SELECT Stock_Place FROM zt_Goods WHERE "
                         "GoodsNO = ?2 ORDER BY RecID LIMIT 1), ''))")
        , m_stock(db, "UPDATE zt_Goods SET Stock = round(Stock + ?1, 4) WHERE RecID = "
                      "(SELECT RecID FROM zt_Goods WHERE GoodsNO = ?2 ORDER BY RecID LIMIT 1)")
        , m_returned(db, "UPDATE zt_TradeGoods SET Count_sellback = "
                         "round(coalesce(Count_sellback, 0) + ?1, 4), Profit = round((coalesce("
                         "\"Count\", 0) - coalesce(Count_sellback, 0) - ?1) * ?2, 4) "
                         "WHERE RecID = ?3")
        , m_amounts(db, "UPDATE zt_Trade SET drawbackValue = round(coalesce(drawbackValue, 0) "
                        "+ ?1, 4), goodsCost = round(coalesce(goodsCost, 0) - ?2, 4), Profit = "
                        "round(coalesce(Profit, 0) - ?3, 4) WHERE RecID = ?4")
        , m_log(db, "INSERT INTO zt_TradeLog (TradeID, \"Time\", \"User\", Event) "
                    "VALUES (?, ?, ?, ?)")
    {}

    void post(const GoodsReturnEntry &entry)
    {
        // The amounts depend on the entry alone, so they are worked out before the transaction
        // takes the write lock. They still count towards the bare side's time.
        const ReturnTotals totals = ComputeReturnTotals(entry.lines);
        const double postage = entry.postage.toDouble();
        const double refund = entry.refund.toDouble();
        const double loss =
            ReturnProfitLoss(MoneyFigure::of(postage), MoneyFigure::of(refund), totals.costValue)
                .value();
        m_begin.run();
        m_order.bind(1, entry.TradeID);
        if (!m_order.step())
            throw std::runtime_error("order gone: " + entry.TradeID.toStdString());
        // Kept so that the amounts are later booked to the very row checked here. ID alone could
        // match several rows, of which this query takes the one with the lowest RecID.
        const std::int64_t orderRecId = m_order.integer(0);
        m_order.reset();
        for (const ReturnLine &line : entry.lines) {
            m_line.bind(1, line.RecID);
            // Checks again what can still be returned, as the entry was read before the run began.
            // All lines pass through this test before the first write, so a line that fails it
            // leaves no half-written bill.
            if (!m_line.step() || m_line.real(0) < line.ReturnCount.toDouble())
                throw std::runtime_error("line gone or returned: " + line.RecID.toStdString());
            m_line.reset();
        }
        const QString number = QString::fromStdString(m_numbers.next());
        // Joins the bill to its detail lines: both store it in their ID column, while the readable
        // number goes into BillID.
        const QString key = NewUniqueId() + number;
        m_bill.run(number, Clock::dateText(Clock::today()), key, totals.saleValue.value(),
                   entry.remark, entry.TradeID);
        for (const ReturnLine &line : entry.lines) {
            const double count = line.ReturnCount.toDouble();
            // Lines without a returned piece get no detail row and leave stock and returned count
            // alone. An empty ReturnCount converts to 0 and is passed over too.
            if (count == 0)
                continue;
            const double price = line.DisPrice.toDouble();
            // The goods number is used twice in this statement, as a value and to look up the
            // stock place, which becomes an empty text when the goods no longer exist.
            m_billLine.run(key, line.GoodsNO, line.GoodsName, line.Unit, line.Spec, count, price,
                           Db::ToCurrency(count * price));
            m_stock.run(count, line.GoodsNO);
            // Passes the profit on one piece. The SQL sees the old Count_sellback in both
            // assignments, which is why it subtracts this return once more: with 3 sold, 1
            // returned before, 1 now and 28 profit a piece, the returned count becomes 2 and
            // Profit (3 - 1 - 1) * 28 = 28.
            m_returned.run(count, price - line.Price_aver.toDouble(), std::int64_t(line.RecID.toLongLong()));
        }
        // Postage and refund together raise drawbackValue, so 5 and 88 add 93, while the cost of
        // the goods and the lost profit are taken off the order.
        m_amounts.run(Db::ToCurrency(postage + refund), totals.costValue.value(), loss, orderRecId);
        using Text::generalNumber;
        m_log.run(entry.TradeID, Clock::dateTimeText(Clock::now()), CurrentOperator,
                  QStringLiteral("退货入库,单号:") + number + QStringLiteral(", 补偿退款增加:") +
                      generalNumber(Db::ToCurrency(postage + refund)) +
                      QStringLiteral(" 其中:(邮资或其他费用:") + generalNumber(postage) +
                      QStringLiteral(",退客户款:") + generalNumber(refund) +
                      QStringLiteral("),货品成本减少:") + totals.costValue.text() +
                      QStringLiteral(",毛利减少:") + generalNumber(loss) + QStringLiteral(" 。"));
        m_commit.run();
    }

private:
    Bare::Statement m_begin;
    Bare::Statement m_commit;
    Bare::Statement m_order;
    Bare::Statement m_line;
    // Given today's date when the object is built, whereas the bill's own date is read anew for
    // each return.
    BareNumbers m_numbers;
    Bare::Statement m_bill;
    Bare::Statement m_billLine;
    Bare::Statement m_stock;
    Bare::Statement m_returned;
    Bare::Statement m_amounts;
    Bare::Statement m_log;
};

} // namespace benchreturns_detail

QList<BenchRow> BenchReturns(const BenchOptions &options)
{
    sqlite3 *db = Bare::handleOf(MainConnStr);
    const std::vector<GoodsReturnEntry> entries =
        benchreturns_detail::pickReturns(db, 2 * options.operations);
    benchreturns_detail::BareReturn bare(db);
    // Confirms every question BookGoodsReturn puts, so that the timed call runs through without a
    // user.
    const AskUser yes = [](const Question &) { return true; };

    BenchRow row;
    row.path = QStringLiteral("goods return BookGoodsReturn, each");
    row.ratioMark = 2.0; // at least half the rate of the bare statements
    // Steps over pairs, and the bound i + 1 keeps the bare side's entry inside the list.
    for (size_t i = 0; i + 1 < entries.size(); i += 2) {
        GoodsReturnOutcome outcome;
        row.function.add(Timing::measure([&] { outcome = BookGoodsReturn(entries[i], yes); }));
        // Checked outside the timed call. A refusal ends the benchmark, since its short time would
        // flatter the application.
        if (!outcome.done)
            throw std::runtime_error("the return was refused: " + outcome.message.toStdString());
        row.bare.add(Timing::measure([&] { bare.post(entries[i + 1]); }));
    }
    row.note = QStringLiteral("%1 returns of one piece each side, alternating")
                   .arg(row.function.count());
    return {row};
}
