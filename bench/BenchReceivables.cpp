#include "BareSqlite.h"
#include "accounts/ReceiptSettlement.h"
#include "accounts/ReceivableWriteOff.h"
#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "Timing.h"

#include <stdexcept>

namespace benchreceivables_detail {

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
    if (orders.size() < 2)
        throw std::runtime_error(std::string("the shop has too few orders for: ") + sql);
    return orders;
}

// The pre-deposit payment of a receipt: the order read again, the balance lowered and the
// ledger row appended, in one immediate transaction.
BenchRow preDepositBookings(sqlite3 *db, int operations)
{
    const std::vector<Order> orders = pickOrders(
        db,
        "SELECT t.ID, t.TradeNO, t.CustomerID FROM zt_Trade t WHERE t.TradeStatus = '确认订单' "
        "AND EXISTS (SELECT 1 FROM zt_Customer c WHERE c.customerID = t.CustomerID) "
        "ORDER BY t.RecID LIMIT ?",
        2 * operations);
    Bare::Statement begin(db, "BEGIN IMMEDIATE");
    Bare::Statement commit(db, "COMMIT");
    Bare::Statement settled(db, "SELECT bRcv FROM zt_Trade WHERE ID = ? ORDER BY RecID LIMIT 1");
    Bare::Statement debit(db, "UPDATE zt_Customer SET preDeposit = round(preDeposit - ?1, 4) "
                              "WHERE RecID = (SELECT RecID FROM zt_Customer WHERE customerID = ?2 "
                              "ORDER BY RecID LIMIT 1) RETURNING preDeposit");
    Bare::Statement ledger(db, "INSERT INTO zt_preDeposit (\"Date\", \"Type\", \"Value\", "
                               "Remaining, remark, TradeID, Customer) VALUES (?, '消', ?, ?, ?, "
                               "?, ?)");
    const QString day = Clock::dateText(Clock::today());
    const double amount = 12.5;

    BenchRow row;
    row.path = QStringLiteral("pre-deposit receipt booking, each");
    row.ratioMark = 2.0;
    for (int i = 0; i < operations; ++i) {
        const Order &mine = orders[size_t(2 * i) % orders.size()];
        const Order &theirs = orders[size_t(2 * i + 1) % orders.size()];
        QString refusal;
        row.function.add(Timing::measure([&] {
            refusal = BookReceiptFromPreDeposit(mine.id, mine.tradeNo, mine.customer, amount, day);
        }));
        if (!refusal.isEmpty())
            throw std::runtime_error("the booking was refused: " + refusal.toStdString());
        row.bare.add(Timing::measure([&] {
            begin.run();
            settled.bind(1, theirs.id);
            if (!settled.step() || settled.integer(0) != 0)
                throw std::runtime_error("order settled or gone: " + theirs.id.toStdString());
            settled.reset();
            debit.bindAll(amount, theirs.customer);
            if (debit.step()) {
                const double remaining = debit.real(0);
                debit.run();
                ledger.run(day, amount, remaining, theirs.tradeNo, theirs.id, theirs.customer);
            }
            commit.run();
        }));
    }
    row.note = QStringLiteral("%1 bookings each side, alternating").arg(row.function.count());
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
    Bare::Statement collect(
        db, "UPDATE zt_Trade SET CashStatus = '部分收款', CashMoney = "
            "round(coalesce(CashMoney, 0) + ?1, 4) WHERE ID = ?2 AND coalesce(CashStatus, '') <> "
            "'收款完毕' AND round(coalesce(CashMoney, 0) + ?1, 4) < coalesce(RcvValue, 0)");
    Bare::Statement log(db, "INSERT INTO zt_TradeLog (TradeID, \"Time\", \"User\", Event) "
                            "VALUES (?, ?, ?, ?)");
    const QString amount = QStringLiteral("0.0001");
    const QString event = QStringLiteral("本次收款:0.0001,收款备注: 。");

    BenchRow row;
    row.path = QStringLiteral("write-off receipt BookChargeReceipt, each");
    row.ratioMark = 2.0;
    for (int i = 0; i < operations; ++i) {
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
    return {benchreceivables_detail::preDepositBookings(db, options.operations),
            benchreceivables_detail::writeOffReceipts(db, options.operations)};
}
