#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "statistics/CustomerRanking.h"
#include "statistics/LostCustomers.h"
#include "Timing.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace benchcustomers_detail {

constexpr double CustomerMark = 3.0;
// Every customer's figures, of all time.
constexpr double WholeMs = 2000.0;

// The bare ranking: the ranked customers read by one statement and written to sta_Customer in
// one transaction, as many rows as the run writes; answers the rows written.
int bareRanking(Bare::Statement &ranked, sqlite3 *local, Bare::Statement &clear,
                Bare::Statement &insert)
{
    Bare::exec(local, "BEGIN IMMEDIATE");
    clear.run();
    int rows = 0;
    while (ranked.step()) {
        insert.bindAll(ranked.qtext(0), ranked.qtext(1), ranked.integer(2), ranked.real(3),
                       ranked.real(4), ranked.real(5), ranked.integer(6));
        insert.run();
        ++rows;
    }
    Bare::exec(local, "COMMIT");
    return rows;
}

// The bare lost-customer list: its one statement read by hand into kept cells, as a list must
// keep what it reads; answers the rows read.
int bareLostCustomers(Bare::Statement &statement, const QString &cutOff,
                      Bare::Cells &cells)
{
    statement.bind(1, cutOff);
    Bare::keepCells(statement, cells);
    return int(cells.size()) / statement.columnCount();
}

} // namespace benchcustomers_detail

QList<BenchRow> BenchStatisticsCustomers(const BenchOptions &options)
{
    using namespace benchcustomers_detail;
    if (!Db::hasConnection(LocalConnStr))
        throw std::runtime_error("the customer ranking needs the shop's Local.db");
    sqlite3 *main = Bare::handleOf(MainConnStr);
    sqlite3 *local = Bare::handleOf(LocalConnStr);
    QList<BenchRow> rows;

    // The ranking by trade amount as 确定 builds it without the window, against the bare
    // statements that read the same ranked rows and write them to the scratch table.
    {
        Bare::Statement ranked(
            main, "SELECT customerID, Name, ifnull(times, 0), ifnull(amount, 0), "
                  "ifnull(Profit, 0), ifnull(score, 0), "
                  "row_number() OVER (ORDER BY ifnull(amount, 0) DESC, RecID) AS r "
                  "FROM zt_Customer WHERE times > 0 OR Profit > 0 OR amount > 0 OR score > 0 "
                  "ORDER BY r");
        Bare::Statement clear(local, "DELETE FROM sta_Customer");
        Bare::Statement insert(local, "INSERT INTO sta_Customer (CustomerID, Name, Times, "
                                      "Amount, Profit, Score, Rank) VALUES (?, ?, ?, ?, ?, ?, ?)");
        const auto run = [] { RunCustomerRanking(CustomerRankMeasure::Amount); };
        BenchRow row;
        row.path = QStringLiteral("客户排行, by amount");
        row.ratioMark = CustomerMark;
        row.wholeMsMark = WholeMs;
        run();
        const int written = Db::scalar(LocalConnStr, "SELECT count(*) FROM sta_Customer").toInt();
        const int bare = bareRanking(ranked, local, clear, insert);
        if (written != bare)
            throw std::runtime_error("the two sides rank different customers");
        row.note = QStringLiteral("%1 customers").arg(written);
        for (int r = 0; r < qMin(options.repeats, 5); ++r)
            takeSample(options, row, run, [&] { bareRanking(ranked, local, clear, insert); });
        rows << timedLine(options, row);
    }

    // The lost customers of 120 days, as 确定 lists them, against its bare statement.
    {
        const BoundSql statement = LostCustomersStatement(120);
        Bare::Statement bare(main, (statement.sql + " ORDER BY times DESC, RecID").toStdString());
        const QString cutOff = statement.values.first().toString();
        Bare::Cells cells;
        BenchRow row;
        row.path = QStringLiteral("流失客户统计, 120 days");
        row.ratioMark = CustomerMark;
        row.wholeMsMark = WholeMs;
        const int listed = ReadLostCustomers(120).rowCount();
        if (listed != bareLostCustomers(bare, cutOff, cells))
            throw std::runtime_error("the two sides list different customers");
        row.note = QStringLiteral("%1 customers").arg(listed);
        for (int r = 0; r < options.repeats; ++r)
            takeSample(
                options, row, [] { ReadLostCustomers(120); },
                [&] { bareLostCustomers(bare, cutOff, cells); });
        rows << timedLine(options, row);
    }
    return rows;
}
