/*
 * Times the work of a money bill window for one kind of bill: its first page, a search by waybill,
 * the orders of a bill and deleting bills, each against the same work in SQL written by hand.
 * BenchMoneyBills first collects the bills that carry a settlement key and passes them to the
 * later steps. The reading steps come first and the deletes last, because those use up the
 * collected bills. The database must already hold at least two such bills, and a differing result
 * throws instead of giving a row.
 */
#include "BareSqlite.h"
#include "accounts/MoneyBills.h"
#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "Timing.h"
#include "ui/PagedList.h"

#include <stdexcept>

namespace benchmoneybills_detail {

// Shared by PagedList and the bare LIMIT, so both sides read pages of the same length.
constexpr int PageSize = 30;

// QString holds UTF-16; this gives the UTF-8 text that the bare statements are prepared from.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

// What deleting a bill needs: recId picks the bill's own row, key is the value its orders carry in
// the kind's key column, and number goes into the log text.
struct BillRef
{
    qint64 recId = 0;
    QString key;
    QString number;
};

// The bills of the kind that settled orders, newest first.
QList<BillRef> settledBills(const SettlementKind &bills)
{
    // Table and column names are joined into the text because SQL parameters can stand only for
    // values. Bills with an empty key are left out, and those with NULL too, since NULL <> '' is
    // not true.
    QList<BillRef> found;
    for (const QSqlRecord &row :
         Db::select(MainConnStr, QStringLiteral("SELECT RecID, ") + bills.billKeyColumn +
                                     QStringLiteral(", ") + bills.billNoColumn +
                                     QStringLiteral(" FROM ") + bills.billTable +
                                     QStringLiteral(" WHERE ") + bills.billKeyColumn +
                                     QStringLiteral(" <> '' ORDER BY RecID DESC")))
        found.append({row.value(0).toLongLong(), row.value(1).toString(), row.value(2).toString()});
    return found;
}

// Page 1 of every bill, as the window opens: the kit's first page against the bare LIMIT.
BenchRow firstPage(sqlite3 *db, const MoneyBillKind &kind, int repeats)
{
    const SettlementKind &bills = *kind.settlement;
    // The list is set up and the bare statement prepared before the loop, so the samples hold only
    // the reading of the page.
    PagedList list(bills.billTable, QStringLiteral("*"));
    list.setPageSize(PageSize);
    list.setCondition({});
    Bare::Statement bare(db, utf8(QStringLiteral("SELECT * FROM ") + bills.billTable +
                                  QStringLiteral(" ORDER BY RecID DESC LIMIT ?1")));
    Bare::Cells cells;
    BenchRow row;
    row.path = QStringLiteral("bill list page 1, ") + kind.caption;
    row.ratioMark = 1.5;
    row.msMark = Timing::FirstRowsMarkMs;
    int bareRows = 0;
    for (int i = 0; i < repeats; ++i) {
        row.function.add(Timing::measure([&] { list.firstPage(); }));
        row.bare.add(Timing::measure([&] {
            bare.bind(1, PageSize);
            bareRows = Bare::keepCells(bare, cells);
        }));
    }
    // Checks the number of rows after the last round, not their contents.
    if (list.page().rowCount() != bareRows)
        throw std::runtime_error("the bill pages differ");
    row.note = QStringLiteral("%1 bills").arg(list.totalRows());
    return row;
}

// A search by an order's waybill, opened as the window opens it (page 1, then the count),
// against the bare count and page 1 of the same EXISTS test.
BenchRow waybillSearch(sqlite3 *db, const MoneyBillKind &kind, const QString &waybill,
                       int repeats)
{
    const SettlementKind &bills = *kind.settlement;
    // Both sides search with this one condition. By hand only its first value is bound, as
    // parameter 1, and the page adds its LIMIT as ?2; a condition with more values would need both
    // changed.
    const BoundSql condition = MoneyBillSearchCondition(kind, MoneyBillWaybill, waybill);
    const QString from = QStringLiteral(" FROM ") + bills.billTable + QStringLiteral(" WHERE ") +
                         condition.sql;
    Bare::Statement bareCount(db, utf8(QStringLiteral("SELECT count(*)") + from));
    Bare::Statement barePage(
        db, utf8(QStringLiteral("SELECT *") + from + QStringLiteral(" ORDER BY RecID DESC LIMIT ?2")));
    const QString pattern = condition.values.value(0).toString();
    PagedList list(bills.billTable, QStringLiteral("*"));
    list.setPageSize(PageSize);
    Bare::Cells cells;
    BenchRow row;
    row.path = QStringLiteral("bill search by waybill, ") + kind.caption;
    // Only a mark in milliseconds is set here, with no ratio mark as in the other rows.
    row.msMark = Timing::FirstRowsMarkMs;
    int counted = 0;
    std::int64_t bareCounted = 0;
    for (int i = 0; i < repeats; ++i) {
        row.function.add(Timing::measure([&] {
            list.setCondition(condition);
            counted = list.totalRows();
        }));
        row.bare.add(Timing::measure([&] {
            bareCount.bind(1, pattern);
            bareCount.step();
            bareCounted = bareCount.integer(0);
            // Ends the count's read before the page is read; its single row has been stepped to,
            // but the statement has not run to its end.
            bareCount.reset();
            barePage.bindAll(pattern, PageSize);
            Bare::keepCells(barePage, cells);
        }));
    }
    // A count of 0 is refused as well: two empty searches would agree and yet time nothing worth
    // knowing.
    if (counted != bareCounted || counted == 0)
        throw std::runtime_error("the waybill searches differ or find nothing");
    row.note = QStringLiteral("%1 bills").arg(counted);
    return row;
}

// The orders of the current bill, read at every move of the bill grid. Each bill is read once
// untimed first and the sides take turns going first, so neither side is timed on pages the
// other has just brought in; a read takes a tenth of a millisecond, so it is timed over many
// bills.
BenchRow billOrders(sqlite3 *db, const MoneyBillKind &kind, const QList<BillRef> &found,
                    int repeats)
{
    const SettlementKind &bills = *kind.settlement;
    Bare::Statement bare(db, utf8(QStringLiteral("SELECT * FROM zt_Trade WHERE ") +
                                  bills.keyColumn + QStringLiteral(" = ?1 ORDER BY RecID")));
    Bare::Cells cells;
    BenchRow row;
    row.path = QStringLiteral("orders of a bill, ") + kind.caption;
    row.ratioMark = 1.5;
    row.msMark = Timing::FirstRowsMarkMs;
    // At least 200 reads: 20 repeats still give 200, while 300 give 300.
    const int samples = qMax(repeats, 200);
    for (int i = 0; i < samples; ++i) {
        // Goes round the bills again when there are fewer than samples. The list must not be
        // empty, which BenchMoneyBills has checked.
        const QString key = found.at(i % found.size()).key;
        int functionRows = 0;
        int bareRows = 0;
        const auto function = [&] { functionRows = MoneyBillOrders(kind, key).rowCount(); };
        const auto byHand = [&] {
            bare.bind(1, key);
            bareRows = Bare::keepCells(bare, cells);
        };
        // The untimed read; it also sets functionRows, which the timed run then sets again.
        function();
        if (i % 2 == 0) {
            row.function.add(Timing::measure(function));
            row.bare.add(Timing::measure(byHand));
        } else {
            row.bare.add(Timing::measure(byHand));
            row.function.add(Timing::measure(function));
        }
        if (functionRows != bareRows || functionRows == 0)
            throw std::runtime_error("the orders of a bill differ");
    }
    // With 200 samples over 35 bills the note says 35, the number of different bills read.
    row.note = QStringLiteral("%1 reads each side, over %2 bills")
                   .arg(samples)
                   .arg(qMin(samples, int(found.size())));
    return row;
}

// Deleting whole bills: the function against the same statements by hand in an immediate
// transaction, taking turns over the bills, newest first.
BenchRow deletes(sqlite3 *db, const MoneyBillKind &kind, const QList<BillRef> &found)
{
    const SettlementKind &bills = *kind.settlement;
    // Shared by the three statements on zt_Trade, so they all work on the orders of the same bill.
    const std::string byKey = utf8(QStringLiteral(" WHERE ") + bills.keyColumn +
                                   QStringLiteral(" = ?"));
    Bare::Statement begin(db, "BEGIN IMMEDIATE");
    Bare::Statement commit(db, "COMMIT");
    Bare::Statement back(db, utf8(QStringLiteral("UPDATE zt_Trade SET ") + bills.statusColumn +
                                  QStringLiteral(" = ?, ") + bills.paidColumn +
                                  QStringLiteral(" = 0")) +
                                 byKey);
    Bare::Statement orders(db, "SELECT ID FROM zt_Trade" + byKey);
    Bare::Statement log(db, "INSERT INTO zt_TradeLog (TradeID, \"Time\", \"User\", Event) "
                            "VALUES (?, ?, ?, ?)");
    Bare::Statement clear(db, utf8(QStringLiteral("UPDATE zt_Trade SET ") + bills.keyColumn +
                                   QStringLiteral(" = ''")) +
                                  byKey);
    Bare::Statement remove(db, utf8(QStringLiteral("DELETE FROM ") + bills.billTable +
                                    QStringLiteral(" WHERE RecID = ?")));
    // Answers yes to whatever DeleteMoneyBill asks, so the timed run never waits for a person.
    const AskUser yes = [](const Question &) { return true; };

    BenchRow row;
    row.path = QStringLiteral("delete a bill of 20 orders, ") + kind.caption;
    row.ratioMark = 2.0;
    // Each side takes its own bill of a pair, as a bill can be deleted only once. With an odd
    // number of bills the last, oldest one stays.
    for (int i = 0; i + 1 < found.size(); i += 2) {
        const BillRef &mine = found.at(i);
        const BillRef &bare = found.at(i + 1);
        row.function.add(Timing::measure([&] {
            if (!DeleteMoneyBill(kind, mine.recId, mine.key, mine.number, yes).deleted)
                throw std::runtime_error("the bill was not deleted");
        }));
        row.bare.add(Timing::measure([&] {
            begin.run();
            // Puts the bill's orders back to the waiting status with nothing paid, while they can
            // still be found by the key.
            back.run(bills.waiting, bare.key);
            const QString event = kind.deleteLog + bare.number + QStringLiteral(" 。");
            const QString now = Clock::dateTimeText(Clock::now());
            orders.bind(1, bare.key);
            // The orders are read from zt_Trade while the log rows go to another table, so the
            // inserts do not disturb the rows still to be read.
            while (orders.step())
                log.run(orders.qtext(0), now, CurrentOperator, event);
            // Must come after the two steps above: it empties the key by which they find the
            // orders.
            clear.run(bare.key);
            remove.run(std::int64_t(bare.recId));
            commit.run();
        }));
    }
    row.note = QStringLiteral("%1 bills each side, alternating").arg(row.function.count());
    return row;
}

} // namespace benchmoneybills_detail

// kind.settlement is followed without a check and must not be null. The result has four rows, or
// three when no waybill is found to search for.
QList<BenchRow> BenchMoneyBills(const MoneyBillKind &kind, const BenchOptions &options)
{
    using namespace benchmoneybills_detail;
    sqlite3 *db = Bare::handleOf(MainConnStr);
    const SettlementKind &bills = *kind.settlement;
    const QList<BillRef> found = settledBills(bills);
    // The deletes work on pairs, so with fewer than two bills they would time nothing.
    if (found.size() < 2)
        throw std::runtime_error("the settlements left too few bills");
    // Takes the waybill from an order of the newest bill, so the search has at least one bill to
    // find. If none of that bill's orders has one, the search is left out.
    const QString waybill =
        Db::scalar(MainConnStr,
                   QStringLiteral("SELECT PostID FROM zt_Trade WHERE ") + bills.keyColumn +
                       QStringLiteral(" = ? AND PostID <> '' ORDER BY RecID LIMIT 1"),
                   {found.first().key})
            .toString();
    QList<BenchRow> rows;
    rows << firstPage(db, kind, options.repeats);
    if (!waybill.isEmpty())
        rows << waybillSearch(db, kind, waybill, options.repeats);
    rows << billOrders(db, kind, found, options.repeats);
    // Kept last: the bills it deletes have no orders left under their key, and billOrders throws
    // when it reads none.
    rows << deletes(db, kind, found);
    return rows;
}
