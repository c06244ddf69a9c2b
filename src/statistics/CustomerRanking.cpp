/*
 * Ranks the customers by one measure in two stages. They are read from the main database and
 * sorted in memory, then written with their places to the scratch table sta_Customer of the local
 * database. ReadRankedCustomers lists that table by a chosen measure without numbering it again.
 * Both row sets name their measure columns alike, so CustomerRankColumn serves both sorts.
 */
#include "statistics/CustomerRanking.h"

#include "core/AppGlobals.h"
#include "statistics/ScratchLedger.h"

// Times leaves the switch for the last return, which also gives a value outside the enum a column
// that exists.
QString CustomerRankColumn(CustomerRankMeasure measure)
{
    switch (measure) {
    case CustomerRankMeasure::Times:
        break;
    case CustomerRankMeasure::Amount:
        return QStringLiteral("Amount");
    case CustomerRankMeasure::Profit:
        return QStringLiteral("Profit");
    case CustomerRankMeasure::Score:
        return QStringLiteral("Score");
    }
    return QStringLiteral("Times");
}

QString CustomerRankingStatement()
{
    // An empty measure counts as 0, as the totals of a customer without trades read. The
    // condition is the ranking index's as it stands, so the customers come from that index
    // alone, not from their whole rows.
    return QStringLiteral(
        "SELECT RecID, customerID AS CustomerID, Name, "
        "CAST(ifnull(times, 0) AS INTEGER) AS Times, ifnull(amount, 0) AS Amount, "
        "ifnull(Profit, 0) AS Profit, ifnull(score, 0) AS Score FROM zt_Customer "
        "WHERE times > 0 OR Profit > 0 OR amount > 0 OR score > 0");
}

Db::RowSet ReadCustomerRanking(CustomerRankMeasure measure)
{
    // Ordered here: numbering the customers by a window over SQLite's sort took ten times as
    // long as reading them.
    const Db::RowSet rows = Db::selectRows(MainConnStr, CustomerRankingStatement());
    // The flag true sorts downwards. RecID upwards settles ties, so amounts 50, 80, 50 of RecIDs
    // 1, 2, 3 come out as RecIDs 2, 1, 3.
    return rows.sorted({{rows.columnIndex(CustomerRankColumn(measure)), true},
                        {rows.columnIndex(QStringLiteral("RecID")), false}});
}

void WriteCustomerRanking(const Db::RowSet &ranked, const std::function<void()> &step)
{
    const QString insert = QStringLiteral(
        "INSERT INTO sta_Customer (CustomerID, Name, Times, Amount, Profit, Score, Rank) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)");
    const int id = ranked.columnIndex(QStringLiteral("CustomerID"));
    const int name = ranked.columnIndex(QStringLiteral("Name"));
    const int times = ranked.columnIndex(QStringLiteral("Times"));
    const int amount = ranked.columnIndex(QStringLiteral("Amount"));
    const int profit = ranked.columnIndex(QStringLiteral("Profit"));
    const int score = ranked.columnIndex(QStringLiteral("Score"));
    const auto money = [&ranked](int row, int column) {
        return Db::ToCurrency(ranked.value(row, column).toDouble());
    };
    // Claimed before the transaction opens and before the first statement on the table;
    // ReadRankedCustomers does the same before it reads.
    OwnScratchTable(QStringLiteral("sta_Customer"));
    Db::Transaction transaction(LocalConnStr, Db::Transaction::Mode::OwnTempTablesOnly);
    // The old rows go in the same transaction as the inserts, so an exception from an insert or
    // from `step` skips the commit. An empty `ranked` leaves the table empty.
    Db::exec(LocalConnStr, QStringLiteral("DELETE FROM sta_Customer"));
    for (int row = 0; row < ranked.rowCount(); ++row) {
        // The place is nothing but the row's position, row 0 becoming place 1, so `ranked` has to
        // arrive sorted.
        Db::exec(LocalConnStr, insert,
                 {ranked.value(row, id), ranked.value(row, name), ranked.value(row, times),
                  money(row, amount), money(row, profit), money(row, score), row + 1});
        if (step)
            step();
    }
    transaction.commit();
}

Db::RowSet ReadRankedCustomers(CustomerRankMeasure measure)
{
    OwnScratchTable(QStringLiteral("sta_Customer"));
    const Db::RowSet rows =
        Db::selectRows(LocalConnStr, QStringLiteral("SELECT * FROM sta_Customer"));
    // Places stay those of the run that wrote them. After a run by Amount, a listing by Profit
    // reorders the rows, but Rank still shows the place by Amount.
    return rows.sorted({{rows.columnIndex(CustomerRankColumn(measure)), true},
                        {rows.columnIndex(QStringLiteral("Rank")), false}});
}

void RunCustomerRanking(CustomerRankMeasure measure, const std::function<void()> &step)
{
    WriteCustomerRanking(ReadCustomerRanking(measure), step);
}
