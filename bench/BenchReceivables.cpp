/*
 * Times two receivables jobs of the application against the same work done by prepared SQLite
 * statements: settling a receipt from the customer's pre-deposit, and booking a partial write-off
 * receipt. Each job first picks a list of orders, then walks it in pairs, the first of a pair for
 * the application and the second for the bare statements, so the two sides alternate over similar
 * orders. The samples gather in one BenchRow per job. The bookings are committed to the shop
 * behind MainConnStr, and one that is refused or misses its order throws instead of counting as a
 * fast sample.
 */
#include "BareSqlite.h"
#include "order/registration/TradeRecord.h"
#include "order/review/Settlement.h"
#include "accounts/ReceivableWriteOff.h"
#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "Timing.h"
#include "ui/Openers.h"

#include <optional>
#include <stdexcept>

namespace benchreceivables_detail {

// Filled by position from columns 0, 1 and 2, so each picking query must select the ID, the trade
// number and the customer in that sequence.
struct Order
{
    QString id;
    QString tradeNo;
    QString customer;
};

std::vector<Order> pickOrders(sqlite3 *db, const char *sql, int limit)
{
    std::vector<Order> orders;
    Bare::Statement pick(db, sql);
    pick.bind(1, limit);
    while (pick.step())
        orders.push_back({pick.qtext(0), pick.qtext(1), pick.qtext(2)});
    // One order for each side is the least that can be compared. An empty list would also make the
    // modulo in writeOffReceipts divide by zero.
    if (orders.size() < 2)
        throw std::runtime_error(std::string("the shop has too few orders for: ") + sql);
    return orders;
}

// The receipt settlement paid from the pre-deposit: the order read again, the balance lowered,
// the ledger row appended, the order settled and logged, in one immediate transaction.
BenchRow preDepositBookings(sqlite3 *db, int operations)
{
    const std::vector<Order> orders = pickOrders(
        db,
        "SELECT t.ID, t.TradeNO, t.CustomerID FROM zt_Trade t WHERE t.TradeStatus = '确认订单' "
        "AND t.bRcv = 0 AND EXISTS (SELECT 1 FROM zt_Customer c WHERE c.customerID = "
        "t.CustomerID) ORDER BY t.RecID LIMIT ?",
        2 * operations);
    Bare::Statement begin(db, "BEGIN IMMEDIATE");
    Bare::Statement commit(db, "COMMIT");
    Bare::Statement order(db, "SELECT bRcv, TradeStatus, TradeValue, CustomerID FROM zt_Trade "
                              "WHERE ID = ? ORDER BY RecID LIMIT 1");
    Bare::Statement debit(db, "UPDATE zt_Customer SET preDeposit = round(preDeposit - ?1, 4) "
                              "WHERE RecID = (SELECT RecID FROM zt_Customer WHERE customerID = ?2 "
                              "ORDER BY RecID LIMIT 1) RETURNING preDeposit");
    Bare::Statement ledger(db, "INSERT INTO zt_preDeposit (\"Date\", \"Type\", \"Value\", "
                               "Remaining, remark, TradeID, Customer) VALUES (?, '消', ?, ?, ?, "
                               "?, ?)");
    // The unary plus keeps an index on TradeStatus from serving that term and leaves the row to be
    // found by ID. The status is still tested, so an order that has left 确认订单 is not updated.
    Bare::Statement settle(db, "UPDATE zt_Trade SET TradeStatus = '收款发货', bRcv = 1, "
                               "RcvValue = ?, RcvTime = ?, ChargeType = '客户预存款' WHERE ID = ? "
                               "AND +TradeStatus = '确认订单'");
    Bare::Statement log(db, "INSERT INTO zt_TradeLog (TradeID, \"Time\", \"User\", Event) "
                            "VALUES (?, ?, ?, '收款结算')");
    const QString day = Clock::dateText(Clock::today());
    // Keep equal to the RcvValue text given to the application below, or the two sides book
    // different sums.
    const double amount = 12.5;

    BenchRow row;
    row.path = QStringLiteral("receipt settlement paid from the pre-deposit, each");
    row.ratioMark = 3.0;
    // Each order is settled once: on a shop with fewer open orders than two per operation, as
    // many settlements as it has pairs (the default shop has 12,500 for 10,000 operations).
    const int settlements = qMin(operations, int(orders.size() / 2));
    for (int i = 0; i < settlements; ++i) {
        const Order &mine = orders[size_t(2 * i)];
        const Order &theirs = orders[size_t(2 * i + 1)];
        // Read outside the timed call, so the application's sample holds the settlement alone.
        std::optional<Openers::TradeReceipt> receipt = ReadReceiptInputs(mine.id);
        if (!receipt)
            throw std::runtime_error("order gone: " + mine.id.toStdString());
        receipt->RcvValue = QStringLiteral("12.5");
        receipt->RcvTime = day;
        receipt->ChargeType = ChargeType::PreDeposit;
        SettlementOutcome outcome;
        row.function.add(Timing::measure([&] {
            outcome = WriteReceiptSettlement(mine.id, QStringLiteral("确认订单"), *receipt);
        }));
        if (!outcome.settled)
            throw std::runtime_error("the settlement was refused: " +
                                     outcome.refusal.toStdString());
        row.bare.add(Timing::measure([&] {
            begin.run();
            order.bind(1, theirs.id);
            if (!order.step() || order.integer(0) != 0)
                throw std::runtime_error("order settled or gone: " + theirs.id.toStdString());
            // A statement must be reset before it can be bound again for the next order; this also
            // ends its read before the commit.
            order.reset();
            debit.bindAll(amount, theirs.customer);
            // RETURNING hands back the lowered balance, 87.5 for a former 100, which the ledger
            // stores as Remaining. It is copied out before the statement runs on, because a column
            // can be read only while its row is current. No matching customer means no row and no
            // ledger entry.
            if (debit.step()) {
                const double remaining = debit.real(0);
                debit.run();
                ledger.run(day, amount, remaining, theirs.tradeNo, theirs.id, theirs.customer);
            }
            settle.run(amount, day, theirs.id);
            log.run(theirs.id, Clock::dateTimeText(Clock::now()), QString());
            commit.run();
        }));
    }
    row.note = QStringLiteral("%1 settlements each side, alternating").arg(row.function.count());
    return row;
}

// A part receipt of the write-off: the collection read, the order updated and the log line
// appended, in one immediate transaction.
BenchRow writeOffReceipts(sqlite3 *db, int operations)
{
    const std::vector<Order> orders = pickOrders(
        db,
        "SELECT ID, TradeNO, CustomerID FROM zt_Trade WHERE coalesce(CashStatus, '') <> "
        "'收款完毕' AND coalesce(RcvValue, 0) > coalesce(CashMoney, 0) + 1 ORDER BY RecID LIMIT ?",
        2 * operations);
    Bare::Statement begin(db, "BEGIN IMMEDIATE");
    Bare::Statement commit(db, "COMMIT");
    // The last condition admits a part payment only: a sum that would reach RcvValue matches no
    // row and shows up below as zero changes.
    Bare::Statement collect(
        db, "UPDATE zt_Trade SET CashStatus = '部分收款', CashMoney = "
            "round(coalesce(CashMoney, 0) + ?1, 4) WHERE ID = ?2 AND coalesce(CashStatus, '') <> "
            "'收款完毕' AND round(coalesce(CashMoney, 0) + ?1, 4) < coalesce(RcvValue, 0)");
    Bare::Statement log(db, "INSERT INTO zt_TradeLog (TradeID, \"Time\", \"User\", Event) "
                            "VALUES (?, ?, ?, ?)");
    // The orders picked have more than 1 still to collect, so each can take 10,000 receipts of
    // 0.0001 and remain partly paid. That lets the loop use an order repeatedly.
    const QString amount = QStringLiteral("0.0001");
    const QString event = QStringLiteral("本次收款:0.0001,收款备注: 。");

    BenchRow row;
    row.path = QStringLiteral("write-off receipt BookChargeReceipt, each");
    row.ratioMark = 2.0;
    for (int i = 0; i < operations; ++i) {
        // The indexes wrap round when there are fewer orders than two per operation. With 4 orders
        // the application keeps to 0 and 2; with 3 the pairs are 0-1, 2-0, 1-2, so both sides come
        // to the same orders in turn.
        const Order &mine = orders[size_t(2 * i) % orders.size()];
        const Order &theirs = orders[size_t(2 * i + 1) % orders.size()];
        ChargeResult result = ChargeResult::Missing;
        row.function.add(Timing::measure(
            [&] { result = BookChargeReceipt(mine.id, amount, QString()).result; }));
        if (result != ChargeResult::Partial)
            throw std::runtime_error("the receipt was not booked for " + mine.id.toStdString());
        row.bare.add(Timing::measure([&] {
            begin.run();
            collect.bindAll(0.0001, theirs.id);
            collect.run();
            // Must be read before the log line is inserted, since sqlite3_changes reports on the
            // latest completed write only.
            if (sqlite3_changes(db) != 1)
                throw std::runtime_error("the bare receipt missed " + theirs.id.toStdString());
            log.run(theirs.id, Clock::dateTimeText(Clock::now()), CurrentOperator, event);
            commit.run();
        }));
    }
    row.note = QStringLiteral("%1 receipts each side, alternating").arg(row.function.count());
    return row;
}

} // namespace benchreceivables_detail

QList<BenchRow> BenchReceivables(const BenchOptions &options)
{
    sqlite3 *db = Bare::handleOf(MainConnStr);
    // A braced list is evaluated from left to right, so the settlements are committed before the
    // write-off picks its orders.
    return {benchreceivables_detail::preDepositBookings(db, options.operations),
            benchreceivables_detail::writeOffReceipts(db, options.operations)};
}
