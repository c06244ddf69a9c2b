/*
 * Totals one measure in two ways, by stepping a statement by hand and by reading the scratch table
 * back, and throws when the totals disagree.
 */
#include "ScratchRuns.h"

#include "platform/db/Database.h"

#include <cmath>
#include <stdexcept>

namespace ScratchRuns {

BareFigures bareFigures(Bare::Statement &statement, const QVariantList &values, int measure)
{
    statement.bindTexts(values);
    BareFigures figures;
    const int columns = statement.columnCount();
    while (statement.step()) {
        ++figures.groups;
        figures.measure += statement.real(measure);
        // Only column `measure` is summed; the other values are read and thrown away, so the bare
        // side also pays for fetching them. Column 0 is left out.
        for (int c = 1; c < columns; ++c)
            statement.real(c);
    }
    return figures;
}

void checkSame(const ScratchLedger &ledger, const QString &measure, const BareFigures &bare,
               const QString &what)
{
    const Db::RowSet table = ReadScratchTable(ledger);
    int groups = 0;
    double sum = 0;
    for (int row = 0; row < table.rowCount(); ++row) {
        if (!ledger.totalName.isEmpty() &&
            table.value(row, ledger.nameColumn).toString() == ledger.totalName)
            continue;
        ++groups;
        sum += table.value(row, measure).toDouble();
    }
    // Doubles added in a different order can differ in their last digits, so a gap of up to 0.01
    // passes.
    if (groups < bare.groups || std::abs(sum - bare.measure) > 0.01)
        throw std::runtime_error("the two sides give different figures: " + what.toStdString());
}

int tableRows(const ScratchLedger &ledger)
{
    return ReadScratchTable(ledger).rowCount();
}

} // namespace ScratchRuns
