#pragma once

#include "core/MoneyText.h"
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A scratch table of Local.db that holds the rows of the last run of a statistics ledger: one
// row per group (its key, its name, its measures and the columns made from them), then a
// total row where the report has one. The tables are shared by every window of the program
// that fills them; the last run of any of them is what they hold.
//
// Each program has its own rows: the program writes and reads a TEMP copy of the table on its
// connection (OwnScratchTable), so a second Kelvo of the same program folder running a report
// in between never puts its figures into this program's windows.
//
// A figure column (REAL) keeps, as the currency columns do, the double nearest its figure, which
// sorts and totals by value as any reader of the table expects. From 10^11 on, where that
// double in its general form no longer shows every ten-thousandth, and for a figure beyond
// range, which has no double, the columns <column>_hi, <column>_lo and <column>_out beside it
// in the program's own copy keep the figure itself in the kept tables' form (core/KeptForm.h)
// for the window to show.
struct ScratchLedger
{
    QString table;
    QString keyColumn;  // empty: the table has none beside the name
    QString nameColumn; // empty: the rows have a key and measures only
    QStringList measures;
    // The name of the total row, in the last of the key and the name the table has (the other
    // holds the empty text); empty: no total row.
    QString totalName = QStringLiteral("合计：");
    // Columns written after the measures, made from the row's measures (in their order); a
    // figure among them (a MoneyFigure cell) is kept exactly as a measure is. The total row's
    // are made from its measures alike.
    QStringList derived;
    std::function<QVariantList(const QList<MoneyFigure> &measures)> derive;
    // How the table's rows are shown; the grid's own order of rows.
    QString shownOrder = QStringLiteral("RecID");
};

// sta_SellGoods as the sales summary fills it: GoodsNO, Name and its seven measures.
const ScratchLedger &SellGoodsLedger();
// sta_SellGoods as the stock summaries fill it: GoodsNO, Name, Count and Total only.
const ScratchLedger &StockSummaryLedger();
// sta_Operation as the daily report fills it: Date and the day's six figures, then "合计".
const ScratchLedger &OperationLedger();

// Makes `table` of Local.db this program's own (Db::useOwnTempTable); every function here
// does so before it touches a table.
void OwnScratchTable(const QString &table);

// Empties the table, as a window that uses it does when it opens.
void ClearScratchTable(const ScratchLedger &ledger);

// Replaces the table's rows by `rows` (read by the ledger's column names), in their order,
// and the total row after them. A measure is read from its cell: a figure (such as the kept
// sums are read) as it is, a number as a currency column keeps it, an empty cell as 0. The total
// row's is the exact sum of the rows'. One transaction (on the program's own copy, so it never
// waits for another program): a failure leaves the rows of the previous run. `step` runs after each
// row of `rows`.
void WriteScratchRows(const ScratchLedger &ledger, const Db::RowSet &rows,
                      const std::function<void()> &step = {});

// The table's rows in the ledger's shown order (as a rule the order they were written), as
// the table holds them; the kept parts of its figures only where a row holds some.
Db::RowSet ReadScratchTable(const ScratchLedger &ledger);
// The rows of `table` (ReadScratchTable) as a grid shows them when a figure among them is one
// its double does not show: each figure column's cell (a measure or derived column the table
// holds as REAL) then a MoneyFigure. None when every figure shows as the double held.
std::optional<Db::Rows> ScratchFigureRows(const ScratchLedger &ledger, const Db::RowSet &table);
