#pragma once

#include "BareSqlite.h"
#include "statistics/ScratchLedger.h"
#include "Timing.h"

#include <QString>
#include <QVariantList>

#include <string>

// The statistics ledgers timed as 确定 runs them without the window (one grouped read, the rows
// written to the scratch table), against the single grouped statement giving the same figures,
// stepped through by hand.
namespace ScratchRuns {

constexpr double RunMark = 2.0;

// The bare side: the groups it found and the sum of one measure over them.
struct BareFigures
{
    int groups = 0;
    double measure = 0;
};

// Binds `values` as texts, steps through every row reading every column, and sums column
// `measure`.
BareFigures bareFigures(Bare::Statement &statement, const QVariantList &values, int measure);

// Both sides must give the same sum of `measure`, and the table (its total row left out) a row
// for every group the bare statement found (a report of every shop or supplier lists more).
void checkSame(const ScratchLedger &ledger, const QString &measure, const BareFigures &bare,
               const QString &what);

// The rows the last run left in the table.
int tableRows(const ScratchLedger &ledger);

template <typename Run>
BenchRow benchRun(sqlite3 *db, const QString &path, const ScratchLedger &ledger,
                  const QString &measure, Run run, const std::string &bareSql,
                  const QVariantList &values, int bareMeasure, const BenchOptions &options)
{
    Bare::Statement bare(db, bareSql);
    BenchRow row;
    row.path = path;
    row.ratioMark = RunMark;
    run();
    const BareFigures figures = bareFigures(bare, values, bareMeasure);
    checkSame(ledger, measure, figures, path);
    row.note = QStringLiteral("%1 rows").arg(tableRows(ledger));
    // A run takes seconds on the default shop; a few of them give a steady median.
    for (int r = 0; r < qMin(options.repeats, 5); ++r) {
        row.function.add(Timing::measure(run));
        row.bare.add(Timing::measure([&] { bareFigures(bare, values, bareMeasure); }));
    }
    return row;
}

} // namespace ScratchRuns
