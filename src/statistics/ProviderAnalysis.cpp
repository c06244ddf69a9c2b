/*
 * Compares suppliers by the stock they account for and by what their goods sold in a period. A
 * single statement joins both sums to the supplier list; ReadProviderAnalysis runs it, and
 * RunProviderAnalysis stores the result in the scratch table described by ProviderLedger. The
 * workbook writer is separate and takes rows of finished texts.
 */
#include "statistics/ProviderAnalysis.h"

#include "core/AppGlobals.h"
#include "core/KeptFigures.h"
#include "core/KeptForm.h"
#include "platform/sheet/SheetWriter.h"
#include "statistics/SummaryStatement.h"
#include "ui/ExportGridToExcel.h"

namespace provideranalysis_detail {

ScratchLedger provider()
{
    ScratchLedger ledger{QStringLiteral("sta_Provider"),
                         QString(),
                         QStringLiteral("Name"),
                         {QStringLiteral("Stock"), QStringLiteral("Total"), QStringLiteral("Sale"),
                          QStringLiteral("Profit")},
                         QString()};
    // Suppliers of the same name stay in the order they were inserted, which is the RecID order of
    // the statement.
    ledger.shownOrder = QStringLiteral("Name, rowid");
    return ledger;
}

const QString FinishedLines = QStringLiteral("zt_TradeGoods_over_days");

// The stock and its value per supplier name: each goods' stock times its purchase price, the
// exact product of the two as a currency column keeps a product, summed exactly as the kept
// figures are (Total_hi, Total_lo and Total_out).
QString stockValues()
{
    // Each value is split into quotient and remainder by KeptUnit, and the two are summed apart.
    // If the unit were 1000, 2500 and 1700 would give hi 2 + 1 = 3 and lo 500 + 700 = 1200,
    // together 4200. A value that is NULL is skipped by both sums and counted in Total_out
    // instead. LIMIT -1 OFFSET 0 drops no row; it keeps SQLite from merging the subqueries, so
    // each product is worked out once though the outer query names it several times.
    const QString value = QStringLiteral("v.Value");
    return QStringLiteral("SELECT v.Provider AS Provider, sum(v.Stock) AS Stock, "
                          "sum(%1 / %2) AS Total_hi, sum(%1 % %2) AS Total_lo, "
                          "sum(%1 IS NULL) AS Total_out FROM (SELECT u.Provider AS Provider, "
                          "u.Stock AS Stock, %3 AS Value FROM (SELECT Provider, Stock, %4 AS s, "
                          "%5 AS c FROM zt_Goods LIMIT -1 OFFSET 0) u LIMIT -1 OFFSET 0) v "
                          "GROUP BY v.Provider")
        .arg(value, QString::number(KeptUnit),
             KeptProductSql(QStringLiteral("u.s"), QStringLiteral("u.c")),
             KeptUnitsSql(QStringLiteral("Stock")), KeptUnitsSql(QStringLiteral("Price_cost")));
}

} // namespace provideranalysis_detail

const ScratchLedger &ProviderLedger()
{
    // Built on the first call and kept for the whole run, so callers may hold the reference.
    static const ScratchLedger ledger = provideranalysis_detail::provider();
    return ledger;
}

BoundSql ProviderAnalysisStatement(const LedgerPeriod &period, KeptRead read)
{
    using namespace provideranalysis_detail;
    // What the lines of the orders completed in the period sold per goods number (their kept
    // sums), then the goods' suppliers. A line counts once for each supplier that lists its
    // goods number, however many goods rows of that supplier carry the number.
    const BoundSql sold =
        KeptDaySums(FinishedLines, {QStringLiteral("Total"), QStringLiteral("Profit")}, period,
                    {QStringLiteral("k.Completed = 1"), {}}, read);
    // The sold lines' Total is renamed Sale, because Total in the result already means the value
    // of the stock.
    const QString sale = QStringLiteral("Sale");
    const QString profit = QStringLiteral("Profit");
    const QStringList total = KeptColumns(QStringLiteral("Total"));
    // The left joins keep suppliers without goods or sales: their stock becomes 0 and their other
    // figures stay NULL. A line of 100 whose number is listed by two suppliers adds 100 to each,
    // so the Sale column can add up to more than was sold.
    return {QStringLiteral("SELECT p.Name AS Name, coalesce(g.Stock, 0) AS Stock, g.") +
                total.join(QStringLiteral(", g.")) + QStringLiteral(", s.") +
                (KeptReadColumns(sale, read) + KeptReadColumns(profit, read))
                    .join(QStringLiteral(", s.")) +
                QStringLiteral(" FROM zt_Provider p LEFT JOIN (") + stockValues() +
                QStringLiteral(") g ON p.Name = g.Provider "
                               "LEFT JOIN (SELECT v.Provider AS Provider, ") +
                KeptSums(QStringLiteral("Total"), QStringLiteral("l"), sale, read) +
                QStringLiteral(", ") + KeptSums(profit, QStringLiteral("l"), {}, read) +
                QStringLiteral(" FROM (") + sold.sql +
                QStringLiteral(") l JOIN (SELECT DISTINCT Provider, GoodsNO "
                               "FROM zt_Goods) v ON v.GoodsNO = l.GoodsNO GROUP BY v.Provider) s "
                               "ON p.Name = s.Provider ORDER BY p.RecID"),
            sold.values};
}

Db::RowSet ReadProviderAnalysis(const LedgerPeriod &period)
{
    // The statement is passed as a builder, since the form of the read is chosen inside
    // ReadKeptDaySums. The names listed are result columns, so Sale appears here and not in the
    // source table.
    return ReadKeptDaySums(
        provideranalysis_detail::FinishedLines, period,
        {QStringLiteral("Total"), QStringLiteral("Sale"), QStringLiteral("Profit")},
        [&](KeptRead read) { return ProviderAnalysisStatement(period, read); });
}

void RunProviderAnalysis(const LedgerPeriod &period, const std::function<void()> &step)
{
    // WriteScratchRows looks columns up by name, so the aliases of the statement must match the
    // ledger's. It deletes the earlier rows first, in the same transaction.
    WriteScratchRows(ProviderLedger(), ReadProviderAnalysis(period), step);
}

bool WriteProviderWorkbook(const QString &path, const QList<QStringList> &rows,
                           const std::function<void()> &step, QString *error)
{
    const QStringList titles{QStringLiteral("供应商名称"), QStringLiteral("库存商品数量"),
                             QStringLiteral("库存商品金额"), QStringLiteral("销售额"),
                             QStringLiteral("毛利")};
    const auto [plain, caption, text] = GridExportFormats(QStringLiteral("宋体"), 10);
    Sheet::WorkbookWriter book(path);
    book.addSheet(QStringLiteral("供应商分析"));
    for (int column = 0; column < titles.size(); ++column)
        book.writeText(0, column, titles.at(column), caption);
    // Data starts one row down, below the titles. A row with fewer than five texts leaves empty
    // cells, and texts beyond the fifth are ignored.
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < titles.size(); ++column)
            book.writeText(row + 1, column, rows.at(row).value(column), plain);
        // Calling an empty std::function would throw.
        if (step)
            step();
    }
    return book.save(error);
}
