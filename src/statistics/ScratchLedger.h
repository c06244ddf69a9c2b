#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

#include <functional>

// A scratch table of Local.db that holds the rows of the last run of a statistics ledger: one
// row per group (its key, its name and its measures), then a total row. The tables are shared
// by every window that fills them; the last run of any of them is what they hold.
struct ScratchLedger
{
    QString table;
    QString keyColumn;
    QString nameColumn; // empty: the rows have a key and measures only
    QStringList measures;
    // The name of the total row, whose key is the empty text; without a name column, the
    // total row's key.
    QString totalName = QStringLiteral("合计：");
};

// sta_SellGoods as the sales summary fills it: GoodsNO, Name and its seven measures.
const ScratchLedger &SellGoodsLedger();
// sta_SellGoods as the stock summaries fill it: GoodsNO, Name, Count and Total only.
const ScratchLedger &StockSummaryLedger();
// sta_Operation as the daily report fills it: Date and the day's six figures, then "合计".
const ScratchLedger &OperationLedger();

// Empties the table, as a window that uses it does when it opens.
void ClearScratchTable(const ScratchLedger &ledger);

// Replaces the table's rows by `rows` (read by the ledger's column names), in their order,
// and the total row of every measure after them. Each measure is stored as currency (a missing
// value as 0) and the total is the sum of the stored values. One transaction: a failure leaves
// the rows of the previous run. `step` runs after each row of `rows`.
void WriteScratchRows(const ScratchLedger &ledger, const Db::RowSet &rows,
                      const std::function<void()> &step = {});

// The table's rows in the order they were written.
Db::RowSet ReadScratchTable(const ScratchLedger &ledger);
