/*
 * Times shipping an order from stock, and shipping plus finishing it as the shipping window does,
 * against prepared SQLite statements. BareShipper books the stock-out: bill, bill lines, stock,
 * reservations, cost and profit. BareWindowShipper runs that inside its own transaction, between
 * the shipping columns and the staging and log rows, and closes the order in a second transaction.
 * Both benches pick orders by RecID, give neighbours in the list to opposite sides and check the
 * result in the database after the timing. An order is used once, since shipping changes the state
 * it depends on.
 */
#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "operations/ShipTrade.h"
#include "operations/Staging.h"
#include "order/registration/TradeRecord.h"
#include "order/shipping/ShipOrders.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "Timing.h"

#include <stdexcept>

namespace benchshipping_detail {

// The rows ShipTradeFromStock writes, written with as few statements as SQLite allows: one
// statement per goods for stock, shipping day, reservation and cost together.
class BareShipper
{
public:
    // The statements are prepared once and reused for each order, so the measured time holds no
    // preparing. The goods UPDATE lowers the stock without a floor but keeps the reservation at 0
    // or above: with 5 reserved and 6 shipped it ends at 0. It returns the unit cost, which is the
    // average price or, if that is 0, a positive cost price.
    explicit BareShipper(sqlite3 *db)
        : m_begin(db, "BEGIN IMMEDIATE")
        , m_commit(db, "COMMIT")
        , m_trade(db, "SELECT CustomerName, RcvValue, otherFee, PostFee2, packagingCost, "
                      "CustomerID, TradeNO FROM zt_Trade WHERE ID = ?")
        , m_bill(db, "INSERT INTO zt_StockOut (TradeID, BillID, \"Date\", Reason, Remark, ID, "
                     "Status) VALUES (?, ?, ?, '出售', ?, ?, '已审核')")
        , m_lines(db, "SELECT GoodsNO, GoodsName, Spec, Unit, \"Count\", Price, Stock_Place, "
                      "Remark, bFitGoods FROM zt_TradeGoods WHERE TradeID = ? ORDER BY RecID")
        , m_parts(db, "SELECT d.GoodsNO, d.Name, d.Spec, d.Unit, d.Price, d.\"Count\", "
                      "(SELECT g.Stock_Place FROM zt_Goods g WHERE g.GoodsNO = d.GoodsNO "
                      "ORDER BY g.RecID LIMIT 1) FROM zt_GoodsFit_Detail d WHERE d.ID = "
                      "(SELECT f.ID FROM zt_GoodsFit f WHERE f.GoodsNO = ? ORDER BY f.RecID "
                      "LIMIT 1) ORDER BY d.RecID")
        , m_line(db, "INSERT INTO zt_StockOut_Detail (ID, GoodsNO, Name, Unit, Spec, \"Count\", "
                     "Price, Total, Remark, Place) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        , m_goods(db, "UPDATE zt_Goods SET Stock = round(Stock - ?1, 4), Chg0 = ?2, Chg = ?2, "
                      "OrderCount = max(round(OrderCount - ?3, 4), 0) WHERE RecID = "
                      "(SELECT RecID FROM zt_Goods WHERE GoodsNO = ?4 ORDER BY RecID LIMIT 1) "
                      "RETURNING CASE WHEN Price_aver = 0 AND Price_cost > 0 THEN Price_cost "
                      "ELSE Price_aver END")
        , m_kit(db, "UPDATE zt_GoodsFit SET OrderCount = max(round(OrderCount - ?1, 4), 0) "
                    "WHERE RecID = (SELECT RecID FROM zt_GoodsFit WHERE GoodsNO = ?2 "
                    "ORDER BY RecID LIMIT 1)")
        , m_profit(db, "UPDATE zt_Trade SET goodsCost = ?, Profit = ?, profitCalc = ? "
                       "WHERE ID = ?")
    {}

    void ship(const QString &tradeID)
    {
        m_begin.run();
        shipWithin(tradeID);
        m_commit.run();
    }

    // The stock-out of the order inside the caller's transaction.
    void shipWithin(const QString &tradeID)
    {
        // The member order matters, because lines and parts are filled by position: the strings
        // first, then count, price and bundle.
        struct Line
        {
            QString goodsNO, name, spec, unit, place, remark;
            double count = 0, price = 0;
            bool bundle = false;
        };
        m_trade.bind(1, tradeID);
        if (!m_trade.step())
            throw std::runtime_error("order missing: " + tradeID.toStdString());
        // These amounts are read from the order as it stands now, so a caller that changes postage
        // or packaging cost has to do so first, or the profit is worked out from the old values.
        const double received = m_trade.real(1);
        const double other = m_trade.real(2);
        const double postage = m_trade.real(3);
        const double packaging = m_trade.real(4);
        const QString remark = m_trade.qtext(0) + u'(' + m_trade.qtext(5) + u')';
        const QString tradeNO = m_trade.qtext(6);
        m_trade.reset();

        const QString day = Clock::dateText(Clock::today());
        // This is the bill's own ID, which its lines carry in their ID column; the order's number
        // goes into BillID.
        const QString bill = NewUniqueId() + tradeNO;
        m_bill.run(tradeID, tradeNO, day, remark, bill);

        // The lines are read to the end before the first booking, so this query is not open while
        // stock and bill lines are written.
        std::vector<Line> lines;
        m_lines.bind(1, tradeID);
        while (m_lines.step())
            lines.push_back({m_lines.qtext(0), m_lines.qtext(1), m_lines.qtext(2), m_lines.qtext(3),
                             m_lines.qtext(6), m_lines.qtext(7), m_lines.real(4), m_lines.real(5),
                             m_lines.integer(8) != 0});

        double goodsCost = 0;
        // Books one line: the bill line first, then the stock. If the goods number is not in
        // zt_Goods the UPDATE returns no row; the bill line stays, and nothing is added to the
        // cost.
        const auto out = [&](const Line &line, double count) {
            m_line.run(bill, line.goodsNO, line.name, line.unit, line.spec, count, line.price,
                       Db::ToCurrency(count * line.price), line.remark, line.place);
            m_goods.bindAll(count, day, count, line.goodsNO);
            if (m_goods.step()) {
                goodsCost += m_goods.real(0) * count;
                m_goods.run();
            }
        };
        for (const Line &line : lines) {
            if (!line.bundle) {
                out(line, line.count);
                continue;
            }
            // A bundle appears on the bill as its parts, each at the part's own price and with the
            // bundle line's remark. The count in the part's Line stays 0, since out() gets the
            // number separately.
            std::vector<std::pair<Line, double>> parts;
            m_parts.bind(1, line.goodsNO);
            while (m_parts.step())
                parts.push_back(
                    {{m_parts.qtext(0), m_parts.qtext(1), m_parts.qtext(2), m_parts.qtext(3),
                      m_parts.qtext(6), line.remark, 0, m_parts.real(4), false},
                     m_parts.real(5)});
            // Two bundles with 3 pieces of a part in each take 6 pieces from stock.
            for (const auto &[part, perBundle] : parts)
                out(part, Db::ToCurrency(line.count * perBundle));
            // The bundle's own reservation is counted in bundles, so it goes down by line.count
            // and not by the pieces.
            m_kit.run(line.count, line.goodsNO);
        }

        // The cost is summed unrounded and rounded only when it is stored below. 100 received,
        // with goods for 60, postage 12, packaging 1 and no other cost, gives a profit of 27.
        const double profit = received - (goodsCost + other + postage + packaging);
        const QString formula = Text::generalNumber(profit) + QStringLiteral("(毛利)=") +
                                Text::generalNumber(received) + QStringLiteral("(实际收款)-") +
                                Text::generalNumber(goodsCost) + QStringLiteral("(货品成本)-") +
                                Text::generalNumber(postage) + QStringLiteral("(实际邮资)-") +
                                Text::generalNumber(other) + QStringLiteral("(其它开销)-") +
                                Text::generalNumber(packaging) + QStringLiteral("(包装成本)");
        m_profit.run(Db::ToCurrency(goodsCost), Db::ToCurrency(profit), formula, tradeID);
    }

private:
    Bare::Statement m_begin;
    Bare::Statement m_commit;
    Bare::Statement m_trade;
    Bare::Statement m_bill;
    Bare::Statement m_lines;
    Bare::Statement m_parts;
    Bare::Statement m_line;
    Bare::Statement m_goods;
    Bare::Statement m_kit;
    Bare::Statement m_profit;
};

// What the shipping window writes for one order, shipped and then finished, written by hand:
// the shipping columns with the stage and shipped test in the same statement, the stock-out
// above, the staging row and the log line; then the finish in one statement, the line profits
// in one and the customer's totals in one. Points are left out: the generated shop earns none.
class BareWindowShipper
{
public:
    // In m_columns the package name is stored and also used to look up its cost, 0 for an unknown
    // package. The plus before TradeStatus keeps an index on it from being used, which leaves ID
    // to find the order. m_finish sets the three charge types passed as ?1 to ?3 to waiting with
    // no cash; the others count as collected with RcvValue. In m_lineProfits a bundle's unit cost
    // is the sum of its parts' average prices times their counts.
    explicit BareWindowShipper(sqlite3 *db)
        : m_begin(db, "BEGIN IMMEDIATE")
        , m_commit(db, "COMMIT")
        , m_shipper(db)
        , m_columns(db, "UPDATE zt_Trade SET PostFee2 = ?1, Cash_PostFee = ?1, PostStatus = ?2, "
                        "sndTime = ?3, sndStyle = ?4, PostID = ?5, bSnd = 1, packaging = ?6, "
                        "packagingCost = coalesce((SELECT cost FROM zt_packageList WHERE "
                        "package = ?6 ORDER BY RecID LIMIT 1), 0), weight = ?7 "
                        "WHERE ID = ?8 AND +TradeStatus = ?9 AND bSnd = 0 RETURNING sTradeNO")
        , m_staged(db, "UPDATE qv_TradeLog SET SndStyle2 = ?1, SndID = ?2, PostStatus = ?3 "
                       "WHERE TradeNO = ?4 AND PostStatus IN (?5, ?3)")
        , m_log(db, "INSERT INTO zt_TradeLog (TradeID, \"Time\", \"User\", Event) "
                    "VALUES (?, ?, ?, ?)")
        , m_finish(db, "UPDATE zt_Trade SET CashStatus = CASE WHEN ChargeType IN (?1, ?2, ?3) "
                       "THEN ?4 ELSE ?5 END, CashMoney = CASE WHEN ChargeType IN (?1, ?2, ?3) "
                       "THEN 0 ELSE round(RcvValue, 4) END, TradeStatus = ?6, overTime = ?7 "
                       "WHERE ID = ?8 AND +TradeStatus = ?9 AND bRcv <> 0 AND bSnd <> 0 "
                       "RETURNING CustomerID, TradeValue, Total, Profit")
        , m_lineProfits(db, "UPDATE zt_TradeGoods SET bOver = 1, Profit = round(Total - round("
                            "\"Count\" * round(CASE WHEN bFitGoods <> 0 THEN (SELECT "
                            "sum(a.Price_aver * b.\"Count\") FROM zt_Goods a, "
                            "zt_GoodsFit_Detail b WHERE a.GoodsNO = b.GoodsNO AND b.ID IN "
                            "(SELECT ID FROM zt_GoodsFit f WHERE f.GoodsNO = "
                            "zt_TradeGoods.GoodsNO)) ELSE (SELECT CASE WHEN Price_aver = 0 AND "
                            "Price_cost > 0 THEN Price_cost ELSE Price_aver END FROM zt_Goods g "
                            "WHERE g.GoodsNO = zt_TradeGoods.GoodsNO ORDER BY g.RecID LIMIT 1) "
                            "END, 4), 4), 4) WHERE TradeID = ?")
        , m_customer(db, "UPDATE zt_Customer SET amount = round(amount + ?1, 4), "
                         "amount_include_ship = round(amount_include_ship + ?2, 4), "
                         "profit = round(profit + ?3, 4), times = times + 1, LastTradeDate = ?4 "
                         "WHERE RecID = (SELECT RecID FROM zt_Customer WHERE customerID = ?5 "
                         "ORDER BY RecID LIMIT 1)")
    {}

    void ship(const QString &tradeID, const ShipmentEntry &entry)
    {
        m_begin.run();
        // Has to come before shipWithin, which reads the postage and packaging cost written here
        // for the profit. An order already shipped fails the bSnd test, returns no row and ends in
        // the exception.
        m_columns.bindAll(Db::ToCurrency(entry.postage), PostStatus::PaidAtSending,
                          entry.shipDate, entry.sndStyle, entry.waybillNo, entry.packageName,
                          Db::ToCurrency(entry.weight), tradeID, TradeStage::PayAndShip);
        if (!m_columns.step())
            throw std::runtime_error("order not waiting to be shipped: " + tradeID.toStdString());
        // Read before the reset, which ends the returned row. The reset must precede the commit,
        // since SQLite refuses to commit while a writing statement is unfinished.
        const QString platformNumbers = m_columns.qtext(0);
        m_columns.reset();
        m_shipper.shipWithin(tradeID);
        // sTradeNO may hold several numbers joined by commas: A1,A2 runs two updates, an empty
        // text none. Staging rows whose PostStatus is neither Posted nor Shipped stay as they are.
        for (const QString &number : platformNumbers.split(u',', Qt::SkipEmptyParts))
            m_staged.run(entry.sndStyle, entry.waybillNo, PostStatusCode::Shipped, number,
                         PostStatusCode::Posted);
        m_log.run(tradeID, Clock::dateTimeText(Clock::now()), CurrentOperator,
                  QStringLiteral("发货确认交易完成"));
        m_commit.run();
    }

    void finish(const QString &tradeID)
    {
        m_begin.run();
        // Needs ship() before it: the WHERE clause wants bSnd set and the stage still at
        // PayAndShip, and the Profit returned is the one the stock-out stored.
        m_finish.bindAll(ChargeType::OnAccount, ChargeType::CashOnDelivery, ChargeType::Escrow,
                         CashStatus::Waiting, CashStatus::Collected, TradeStage::Done,
                         Clock::dateText(Clock::today()), tradeID, TradeStage::PayAndShip);
        if (!m_finish.step())
            throw std::runtime_error("order not ready to finish: " + tradeID.toStdString());
        const QString customer = m_finish.qtext(0);
        const double value = m_finish.real(1);
        const double goods = m_finish.real(2);
        const double profit = m_finish.real(3);
        m_finish.reset();
        // Also sets bOver on the lines, which the check at the end of BenchShipOneOrder counts.
        m_lineProfits.run(tradeID);
        // The arguments do not follow the order of the returned columns: Total goes into amount,
        // TradeValue into amount_include_ship.
        m_customer.run(goods, value, profit, Clock::dateText(Clock::today()), customer);
        m_commit.run();
    }

private:
    Bare::Statement m_begin;
    Bare::Statement m_commit;
    // Built on the same connection as the other statements, so its writes fall inside the
    // transaction begun by m_begin.
    BareShipper m_shipper;
    Bare::Statement m_columns;
    Bare::Statement m_staged;
    Bare::Statement m_log;
    Bare::Statement m_finish;
    Bare::Statement m_lineProfits;
    Bare::Statement m_customer;
};

// Paid orders not shipped yet, and without a stock-out of their own (the `shipping` path of the
// same run posts stock-outs for the oldest of them).
QStringList ordersToShip(sqlite3 *db, int count)
{
    QStringList orders;
    Bare::Statement open(db, "SELECT ID FROM zt_Trade t WHERE TradeStatus = '收款发货' "
                             "AND bSnd = 0 AND bRcv <> 0 AND NOT EXISTS (SELECT 1 FROM "
                             "zt_StockOut s WHERE s.TradeID = t.ID) ORDER BY RecID LIMIT ?");
    open.bind(1, count);
    while (open.step())
        orders << open.qtext(0);
    // The count is an upper limit: a shorter list is accepted as long as it makes one pair, an
    // order for each side.
    if (orders.size() < 2)
        throw std::runtime_error("the shop has no orders waiting to be shipped");
    return orders;
}

} // namespace benchshipping_detail

QList<BenchRow> BenchShipping(const BenchOptions &options)
{
    sqlite3 *db = Bare::handleOf(MainConnStr);
    QStringList orders;
    {
        Bare::Statement open(db, "SELECT ID FROM zt_Trade WHERE TradeStatus = '收款发货' "
                                 "ORDER BY RecID LIMIT ?");
        open.bind(1, 2 * options.operations);
        while (open.step())
            orders << open.qtext(0);
    }
    if (orders.size() < 2)
        throw std::runtime_error("the shop has no orders waiting to be shipped");

    benchshipping_detail::BareShipper bare(db);
    BenchRow row;
    row.path = QStringLiteral("ship order, each");
    row.ratioMark = 2.0; // at least half the rate of the bare statements
    // Each pair is one order for the function and the next one for the bare side; an odd last
    // order is left out. Five orders give the pairs 0/1 and 2/3.
    for (qsizetype i = 0; i + 1 < orders.size(); i += 2) {
        bool shipped = false;
        row.function.add(Timing::measure([&] { shipped = ShipTradeFromStock(orders.at(i)); }));
        if (!shipped)
            throw std::runtime_error("ShipTradeFromStock refused " + orders.at(i).toStdString());
        row.bare.add(Timing::measure([&] { bare.ship(orders.at(i + 1)); }));
    }

    // Each side must have written its bill and the same kind of lines.
    Bare::Statement bills(db, "SELECT count(*), (SELECT count(*) FROM zt_StockOut_Detail d "
                              "WHERE d.ID = s.ID) FROM zt_StockOut s WHERE s.TradeID = ?");
    for (qsizetype i = 0; i + 1 < orders.size(); i += 2) {
        std::int64_t lines[2] = {};
        for (int side = 0; side < 2; ++side) {
            bills.bind(1, orders.at(i + side));
            bills.step();
            // With exactly one bill the line count in column 1 clearly belongs to it; none or
            // several stop the run.
            if (bills.integer(0) != 1)
                throw std::runtime_error("no single bill for " + orders.at(i + side).toStdString());
            lines[side] = bills.integer(1);
            bills.reset();
        }
        // Only the absence of lines is an error, because the two orders of a pair are different
        // ones and may have different numbers of lines.
        if (lines[0] == 0 || lines[1] == 0)
            throw std::runtime_error("a shipped order has no bill lines");
    }
    row.note = QStringLiteral("%1 orders each side, alternating, one transaction per order")
                   .arg(row.function.count());
    return {row};
}

QList<BenchRow> BenchShipOneOrder(const BenchOptions &options)
{
    using namespace benchshipping_detail;
    sqlite3 *db = Bare::handleOf(MainConnStr);
    // At most 2000 pairs, so 5000 operations still pick no more than 4000 orders.
    const QStringList orders = ordersToShip(db, 2 * qMin(options.operations, 2000));
    // One entry serves the orders of both sides, so neither gets a different courier, package or
    // postage to write.
    ShipmentEntry entry;
    entry.shipDate = Clock::dateText(Clock::today());
    entry.sndStyle = QStringLiteral("顺丰速运");
    entry.waybillNo = QStringLiteral("SF1000200030");
    entry.packageName = QStringLiteral("小纸箱");
    entry.postage = 12;
    entry.weight = 0.8;

    BareWindowShipper bare(db);
    BenchRow row;
    row.path = QStringLiteral("ship one order, shipping window, each");
    row.ratioMark = 2.0;
    for (qsizetype i = 0; i + 1 < orders.size(); i += 2) {
        row.function.add(Timing::measure([&] {
            // The || stops at a refused shipment, so FinishTrade is called only for an order that
            // was just shipped.
            if (WriteOrderShipment(orders.at(i), entry).result != ShipResult::Shipped ||
                FinishTrade(orders.at(i)).result != FinishResult::Finished)
                throw std::runtime_error("the window's path refused " + orders.at(i).toStdString());
        }));
        row.bare.add(Timing::measure([&] {
            // Two transactions per order, as ship and finish each commit on their own.
            bare.ship(orders.at(i + 1), entry);
            bare.finish(orders.at(i + 1));
        }));
    }

    // Both sides must have finished their orders with every line booked.
    Bare::Statement done(db, "SELECT TradeStatus = '交易完成' AND bSnd <> 0 AND (SELECT "
                             "count(*) FROM zt_TradeGoods WHERE TradeID = ?1 AND bOver = 0) = 0 "
                             "AND (SELECT count(*) FROM zt_StockOut WHERE TradeID = ?1) = 1 "
                             "FROM zt_Trade WHERE ID = ?1");
    for (const QString &order : orders) {
        done.bind(1, order);
        // The query joins its conditions with AND into one number, which is 1 when the stage,
        // bSnd, the bOver of the lines and the single stock-out all hold, so one comparison covers
        // them.
        if (!done.step() || done.integer(0) != 1)
            throw std::runtime_error("not shipped and finished: " + order.toStdString());
        done.reset();
    }
    row.note = QStringLiteral("%1 orders each side, alternating; shipped, then finished")
                   .arg(row.function.count());
    return {row};
}
