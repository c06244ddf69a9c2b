/*
 * Times the settlement of courier cash and postage against hand-written SQLite statements on the
 * same database. BenchSettlements sets the money states and then, for each of two kinds, runs the
 * selection list, single moves into the selection, whole settlements and BenchMoneyBills. The kind
 * supplies the column names and state texts from which the bare SQL is built, so the same
 * functions serve both. The steps share the state column of zt_Trade: orders go from waiting to
 * ready to done, so a later step depends on the states the earlier one leaves behind.
 */
#include "BareNumbers.h"
#include "BareSqlite.h"
#include "accounts/MoneyBills.h"
#include "accounts/MoneySettlement.h"
#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "ui/PartFill.h"
#include "ui/RecordGrid.h"
#include "Timing.h"

#include <cstdint>
#include <stdexcept>

namespace benchsettlements_detail {

// The rows a list shows at once.
constexpr int FirstRows = PartFiller::FirstPart;

// The generated shop ships orders without money states: the shipped cash-on-delivery orders
// become "to be collected" and every shipped order's postage "owed", as the shipping of
// monthly-account couriers leaves them.
void prepareStates()
{
    // Both updates go by bSnd and overwrite whatever state is there, so orders settled by an
    // earlier run on the same shop wait again. They must come before the first list, which looks
    // for waiting orders.
    Db::exec(MainConnStr, QStringLiteral("update zt_Trade set CashStatus='待收款' where bSnd=1 "
                                         "and ChargeType='快递代收'"));
    Db::exec(MainConnStr, QStringLiteral("update zt_Trade set PostStatus='邮资待付' where bSnd=1"));
}

QString conditionOf(const SettlementKind &kind)
{
    // The fragment begins with AND, so it can only follow an existing condition. Only the
    // emptiness of chargeType is tested; the text compared in SQL is fixed here.
    return kind.chargeType.isEmpty() ? QString() : QStringLiteral(" AND ChargeType = '快递代收'");
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// The selection list of the last 180 days, all couriers, as the window shows it: its first
// rows (the rest follows part by part while the window is idle) against the same first rows by
// hand, newest first through the state's index; then the whole list, filled, against the whole
// statement by hand.
BenchRow selectionList(sqlite3 *db, const SettlementKind &kind, int repeats)
{
    const QDate to = Clock::today();
    // The upper bound in the SQL is exclusive and gets the day after today, so today counts in
    // full. On 30 June of a year without a leap day the range runs from 1 January up to, but not
    // including, 1 July.
    const QDate from = to.addDays(-180);
    // The unary plus before sndTime keeps SQLite from using an index on that column, so the dates
    // are tested row by row on what the state finds. RecID must stay the first column, since
    // readAll takes it as the key.
    const std::string select = utf8(
        QStringLiteral("SELECT RecID, ID, sndTime, PostID, ") + kind.amountColumn +
        QStringLiteral(", province, City, Area, Adr, CustomerID, SndTo, sndStyle FROM zt_Trade "
                       "WHERE ") +
        kind.statusColumn + QStringLiteral(" = ?1") + conditionOf(kind) +
        QStringLiteral(" AND +sndTime >= ?2 AND +sndTime < ?3 ORDER BY RecID DESC"));
    Bare::Statement bareFirst(db, select + " LIMIT ?4");
    Bare::Statement bareWhole(db, select);
    // Reads the other columns as text and drops them, so the bare side also pays for fetching the
    // values and not just for stepping. The returned keys are what the two sides are compared by.
    const auto readAll = [&](Bare::Statement &bare) {
        std::vector<std::int64_t> keys;
        while (bare.step()) {
            keys.push_back(bare.integer(0));
            for (int column = 1; column < bare.columnCount(); ++column)
                bare.qtext(column);
        }
        return keys;
    };
    BenchRow row;
    row.path = QStringLiteral("selection list 180 days, ") + kind.caption;
    row.ratioMark = 1.5;
    row.msMark = Timing::FirstRowsMarkMs;
    const PartedQuery query = WaitingOrdersQuery(kind, from, to.addDays(1), AllCouriers);
    const auto bindDates = [&](Bare::Statement &bare) {
        bare.bindAll(kind.waiting, Clock::dateText(from), Clock::dateText(to.addDays(1)));
    };
    PartFiller filler;
    for (int i = 0; i < repeats; ++i) {
        // The first part as the list reads it.
        Db::RowSet mine;
        row.function.add(Timing::measure([&] {
            mine = filler.start(MainConnStr,
                                WaitingOrdersQuery(kind, from, to.addDays(1), AllCouriers),
                                FirstRows, FirstRows, {});
        }));
        // Stopped outside the measured part, so that the filler does not go on loading while the
        // bare statement is timed.
        filler.stop();
        std::vector<std::int64_t> first;
        row.bare.add(Timing::measure([&] {
            bindDates(bareFirst);
            bareFirst.bind(4, FirstRows);
            first = readAll(bareFirst);
        }));
        // Both sides must deliver a full first part, so a shop with fewer than FirstRows waiting
        // orders in the range fails here instead of giving times for a shorter list.
        bool same = mine.rowCount() == FirstRows && int(first.size()) == FirstRows;
        for (int r = 0; same && r < FirstRows; ++r)
            same = mine.value(r, 0).toLongLong() == first[size_t(r)];
        if (!same)
            throw std::runtime_error("the selection list shows other first rows");
    }
    // The list, filled, is the whole statement in its order.
    RecordGrid grid;
    grid.fillInParts(MainConnStr, query);
    // Must be read before finishFill, because it is the number of rows present before the rest is
    // loaded; the check below wants exactly FirstRows.
    const int shown = grid.records()->rowCount();
    grid.finishFill();
    bindDates(bareWhole);
    const std::vector<std::int64_t> whole = readAll(bareWhole);
    const int total = grid.records()->rowCount();
    bool same = shown == FirstRows && int(whole.size()) == total;
    for (int r = 0; same && r < total; ++r)
        same = grid.records()->value(r, QStringLiteral("RecID")).toLongLong() == whole[size_t(r)];
    if (!same)
        throw std::runtime_error("the selection lists differ or are empty");
    row.note = QStringLiteral("%1 rows shown first of %2; bare: the same first rows").arg(shown).arg(
        total);
    return row;
}

std::vector<std::int64_t> waitingOrders(sqlite3 *db, const SettlementKind &kind, int limit)
{
    std::vector<std::int64_t> orders;
    Bare::Statement pick(db, utf8(QStringLiteral("SELECT RecID FROM zt_Trade WHERE ") +
                                  kind.statusColumn + QStringLiteral(" = ?1") + conditionOf(kind) +
                                  QStringLiteral(" ORDER BY RecID DESC LIMIT ?2")));
    pick.bindAll(kind.waiting, limit);
    while (pick.step())
        orders.push_back(pick.integer(0));
    // Too few is an error because BenchSettlements cuts the list at fixed positions.
    if (int(orders.size()) < limit)
        throw std::runtime_error("the shop has too few orders waiting for " +
                                 utf8(kind.caption));
    return orders;
}

// One order at a time into the selection, as a double click moves it.
BenchRow moves(sqlite3 *db, const SettlementKind &kind, const std::vector<std::int64_t> &orders,
               int operations)
{
    // The old state in the WHERE clause makes check and change one step: an order no longer
    // waiting matches no row, and the first step() returns false. RETURNING hands back the list's
    // columns without a second query.
    Bare::Statement move(db, utf8(QStringLiteral("UPDATE zt_Trade SET ") + kind.statusColumn +
                                  QStringLiteral(" = ?1 WHERE RecID = ?2 AND ") +
                                  kind.statusColumn + QStringLiteral(" = ?3") + conditionOf(kind) +
                                  QStringLiteral(" RETURNING RecID, ID, sndTime, PostID, ") +
                                  kind.amountColumn +
                                  QStringLiteral(", province, City, Area, Adr, CustomerID, SndTo, "
                                                 "sndStyle")));
    BenchRow row;
    row.path = QStringLiteral("move into the selection, ") + kind.caption;
    row.ratioMark = 2.0;
    // Orders are used in pairs, the even index for the function and the odd one for the bare
    // statement. With 3 operations and 6 orders the function moves 0, 2 and 4, the bare side 1, 3
    // and 5.
    for (int i = 0; i + 1 < int(orders.size()) && i < 2 * operations; i += 2) {
        row.function.add(Timing::measure([&] {
            if (!MoveToSelection(kind, orders[size_t(i)]))
                throw std::runtime_error("the order did not move");
        }));
        row.bare.add(Timing::measure([&] {
            move.bindAll(kind.ready, orders[size_t(i) + 1], kind.waiting);
            if (!move.step())
                throw std::runtime_error("the bare move missed its order");
            // Outside an explicit transaction an UPDATE with RETURNING is committed when it has
            // been stepped to its end, so this loop belongs to the measured work.
            while (move.step()) {
            }
        }));
    }
    // Both sides leave their orders in the ready state, and the bare settlement takes every order
    // in that state, so these have to leave the selection before settlements() picks its own.
    ReleaseSelection(kind);
    row.note = QStringLiteral("%1 moves each side, alternating").arg(row.function.count());
    return row;
}

// Whole settlements of 20 orders at rule 3 (a share of each amount): the function against the
// number, the bill, the logs and one UPDATE written by hand in an immediate transaction.
BenchRow settlements(sqlite3 *db, const SettlementKind &kind, const std::vector<std::int64_t> &orders,
                     int bills)
{
    constexpr int perBill = 20;
    const QString dayText = Clock::dateText(Clock::today());
    BareNumbers numbers(db, utf8(kind.numberingType), utf8(dayText),
                        Clock::yymmdd(Clock::today()).toStdString());
    Bare::Statement begin(db, "BEGIN IMMEDIATE");
    Bare::Statement commit(db, "COMMIT");
    Bare::Statement select(db, utf8(QStringLiteral("UPDATE zt_Trade SET ") + kind.statusColumn +
                                    QStringLiteral(" = ?1 WHERE RecID = ?2")));
    Bare::Statement selected(db, utf8(QStringLiteral("SELECT ID FROM zt_Trade WHERE ") +
                                      kind.statusColumn + QStringLiteral(" = ?1")));
    Bare::Statement bill(db, utf8(QStringLiteral("INSERT INTO ") + kind.billTable +
                                  QStringLiteral(" (") + kind.billNoColumn + QStringLiteral(", ") +
                                  kind.billDateColumn + QStringLiteral(", ") + kind.billKeyColumn +
                                  QStringLiteral(", ") + kind.billDueColumn +
                                  QStringLiteral(", FreightCorp, CashMoney, Remark) VALUES (?, ?, "
                                                 "?, ?, ?, ?, ?)")));
    Bare::Statement log(db, "INSERT INTO zt_TradeLog (TradeID, \"Time\", \"User\", Event) "
                            "VALUES (?, ?, ?, ?)");
    // Settles whatever is in the ready state (?4) in one statement. Each order's paid amount is
    // its own amount times the ratio, to four decimals: at 0.9 an amount of 35.5 is paid as 31.95.
    Bare::Statement settle(db, utf8(QStringLiteral("UPDATE zt_Trade SET ") + kind.statusColumn +
                                    QStringLiteral(" = ?1, ") + kind.paidColumn +
                                    QStringLiteral(" = round(") + kind.amountColumn +
                                    QStringLiteral(" * ?2, 4), ") + kind.keyColumn +
                                    QStringLiteral(" = ?3 WHERE ") + kind.statusColumn +
                                    QStringLiteral(" = ?4")));

    SettlementEntry entry;
    entry.nMode = 3;
    entry.Ratio = 0.9;
    entry.CashMoney = 90;
    entry.FreightCorp = QStringLiteral("顺丰");
    entry.Date = dayText;

    BenchRow row;
    row.path = QStringLiteral("settle 20 orders, ") + kind.caption;
    row.ratioMark = 2.0;
    size_t next = 0;
    const auto selectNext = [&] {
        for (int i = 0; i < perBill; ++i)
            select.run(kind.ready, orders.at(next++));
    };
    // A round takes 40 orders, 20 for the function and then 20 for the bare side, and starts only
    // if that many are left, so orders.at() in selectNext stays in range.
    for (int b = 0; b < bills && next + 2 * perBill <= orders.size(); ++b) {
        selectNext();
        // What the sum box shows: the settlement checks that the selection still sums to it.
        const MoneyFigure sum = SelectedSum(kind);
        const QString due = sum.text();
        // Nine tenths of it paid, as the bare statement pays each order.
        entry.CashMoney = Db::ToCurrency(sum.value() * entry.Ratio);
        SettlementResult result = SettlementResult::NotANumber;
        row.function.add(Timing::measure(
            [&] { result = SettleSelection(kind, due, entry).result; }));
        if (result != SettlementResult::Settled)
            throw std::runtime_error("the settlement was refused");

        // The function's 20 orders have to be out of the ready state by now, or the bare bill
        // would take them in as well.
        selectNext();
        const double bareDue = SelectedSum(kind).value();
        row.bare.add(Timing::measure([&] {
            begin.run();
            const std::string number = numbers.next();
            // The same key goes into the bill and into each order settled with it, which ties them
            // together.
            const QString key = QString::fromStdString(number) + NewUniqueId();
            bill.run(number, dayText, key, bareDue, entry.FreightCorp, 90.0, QString());
            const QString event = kind.logText + QString::fromStdString(number) +
                                  QStringLiteral(" 。");
            const QString now = Clock::dateTimeText(Clock::now());
            // The orders are found by the ready state, so their log lines must be written before
            // settle moves them to done.
            selected.bind(1, kind.ready);
            while (selected.step())
                log.run(selected.qtext(0), now, CurrentOperator, event);
            settle.run(kind.done, entry.Ratio, key, kind.ready);
            commit.run();
        }));
    }
    row.note = QStringLiteral("%1 bills each side, alternating").arg(row.function.count());
    return row;
}

} // namespace benchsettlements_detail

QList<BenchRow> BenchSettlements(const BenchOptions &options)
{
    using namespace benchsettlements_detail;
    sqlite3 *db = Bare::handleOf(MainConnStr);
    prepareStates();
    QList<BenchRow> rows;
    for (const SettlementKind *kind : {&CodCollection(), &PostagePayment()}) {
        rows << selectionList(db, *kind, options.repeats);
        // At least one bill, even for few operations. With 100 operations there are 5 bills and
        // 400 orders are fetched: 200 for the moves and 5 times 40 for the settlements.
        const int bills = qMax(1, options.operations / 20);
        const std::vector<std::int64_t> orders =
            waitingOrders(db, *kind, 2 * options.operations + 2 * 20 * bills);
        const std::vector<std::int64_t> moved(orders.begin(),
                                        orders.begin() + 2 * options.operations);
        rows << moves(db, *kind, moved, options.operations);
        rows << settlements(db, *kind,
                            std::vector<std::int64_t>(orders.begin() + 2 * options.operations,
                                                orders.end()),
                            bills);
        // Comparing addresses works as long as CodCollection() returns the same object at each
        // call.
        rows << BenchMoneyBills(kind == &CodCollection() ? CodBills() : PostageBills(), options);
    }
    return rows;
}
