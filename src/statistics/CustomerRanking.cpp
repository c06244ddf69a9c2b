#include "statistics/CustomerRanking.h"

#include "core/AppGlobals.h"
#include "statistics/ScratchLedger.h"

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

Db::RowSet ReadCustomerRanking(CustomerRankMeasure measure)
{
    // An empty measure counts as 0, as the totals of a customer without trades read.
    const QString sql =
        QStringLiteral(
            "SELECT CustomerID, Name, Times, Amount, Profit, Score, "
            "row_number() OVER (ORDER BY %1 DESC, RecID) AS Rank FROM ("
            "SELECT RecID, customerID AS CustomerID, Name, CAST(ifnull(times, 0) AS INTEGER) "
            "AS Times, ifnull(amount, 0) AS Amount, ifnull(Profit, 0) AS Profit, "
            "ifnull(score, 0) AS Score FROM zt_Customer "
            "WHERE times > 0 OR Profit > 0 OR amount > 0 OR score > 0) ORDER BY Rank")
            .arg(CustomerRankColumn(measure));
    return Db::selectRows(MainConnStr, sql);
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
    const int rank = ranked.columnIndex(QStringLiteral("Rank"));
    const auto money = [&ranked](int row, int column) {
        return Db::ToCurrency(ranked.value(row, column).toDouble());
    };
    OwnScratchTable(QStringLiteral("sta_Customer"));
    Db::Transaction transaction(LocalConnStr, Db::Transaction::Mode::OwnTempTablesOnly);
    Db::exec(LocalConnStr, QStringLiteral("DELETE FROM sta_Customer"));
    for (int row = 0; row < ranked.rowCount(); ++row) {
        Db::exec(LocalConnStr, insert,
                 {ranked.value(row, id), ranked.value(row, name), ranked.value(row, times),
                  money(row, amount), money(row, profit), money(row, score),
                  ranked.value(row, rank)});
        if (step)
            step();
    }
    transaction.commit();
}

Db::RowSet ReadRankedCustomers(CustomerRankMeasure measure)
{
    OwnScratchTable(QStringLiteral("sta_Customer"));
    return Db::selectRows(LocalConnStr, QStringLiteral("SELECT * FROM sta_Customer ORDER BY "
                                                       "%1 DESC, Rank")
                                            .arg(CustomerRankColumn(measure)));
}

void RunCustomerRanking(CustomerRankMeasure measure, const std::function<void()> &step)
{
    WriteCustomerRanking(ReadCustomerRanking(measure), step);
}
