#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "stock/CountImport.h"
#include "Timing.h"

#include <stdexcept>

namespace benchcountimport_detail {

// Count rows over the whole catalogue, the same on every run: mostly barcodes of the shop,
// one in twenty unknown.
QList<CountLine> drawLines(sqlite3 *db, int count)
{
    std::vector<QString> barcodes;
    Bare::Statement all(db, "SELECT barCode FROM zt_Goods WHERE barCode <> '' ORDER BY RecID");
    while (all.step())
        barcodes.push_back(all.qtext(0));
    if (barcodes.empty())
        throw std::runtime_error("the shop has no goods with barcodes");
    Timing::Draws draws(424242);
    const auto next = [&draws](std::uint64_t n) { return draws.below(n); };
    QList<CountLine> lines;
    for (int i = 0; i < count; ++i) {
        const QString barcode =
            next(20) == 0 ? QStringLiteral("X%1").arg(i) : barcodes[size_t(next(barcodes.size()))];
        const QString quantity = QString::number(1 + next(20));
        lines.append({barcode, quantity, barcode + u',' + quantity, i + 2});
    }
    return lines;
}

} // namespace benchcountimport_detail

QList<BenchRow> BenchCountImport(const BenchOptions &options)
{
    sqlite3 *db = Bare::handleOf(MainConnStr);
    const int n = options.operations;
    const QList<CountLine> lines = benchcountimport_detail::drawLines(db, 2 * n);

    // The bare side: the same look-up per row, then per accepted row the stored count read and
    // the new one written by its key, in one transaction.
    Bare::Statement lookUp(db, "SELECT count(*) FROM zt_Goods WHERE barCode = ?");
    Bare::Statement readCount(db, "SELECT RecID, StockCheck FROM zt_Goods WHERE barCode = ?");
    Bare::Statement writeCount(db, "UPDATE zt_Goods SET StockCheck = ? WHERE RecID = ?");

    // Both sides take a count file of a thousand rows at a time, taking turns; each file's
    // time is shared out over its rows.
    BenchRow check;
    check.path = QStringLiteral("count import check, each row");
    check.ratioMark = 2.0;
    BenchRow import;
    import.path = QStringLiteral("count import add, each row");
    import.ratioMark = 2.0;
    const int fileRows = std::min(1000, n);
    for (int start = 0; start < n; start += fileRows) {
        const int rows = std::min(fileRows, n - start);
        const QList<CountLine> mine = lines.mid(start, rows);
        const QList<CountLine> bare = lines.mid(n + start, rows);

        CountCheck checked;
        const auto checkMine = [&] { checked = CheckCountLines(mine, "空"); };
        const auto importMine = [&] { ImportCounts(checked.accepted, CountImportMode::Add); };
        check.function.add(Timing::measure(checkMine) / rows);
        import.function.add(Timing::measure(importMine) / rows);

        QList<CountEntry> accepted;
        const auto checkBare = [&] {
            for (const CountLine &line : bare) {
                lookUp.bindAll(line.barcode);
                lookUp.step();
                const auto goods = lookUp.integer(0);
                lookUp.reset();
                if (goods == 1)
                    accepted.append({line.barcode, line.quantity, line.quantity.toDouble()});
            }
        };
        const auto importBare = [&] {
            Bare::exec(db, "BEGIN IMMEDIATE");
            for (const CountEntry &entry : accepted) {
                readCount.bindAll(entry.barcode);
                while (readCount.step()) {
                    const auto recId = readCount.integer(0);
                    const double before = readCount.isNull(1) ? 0 : readCount.qtext(1).toDouble();
                    writeCount.run(Text::generalNumber(before + entry.value), recId);
                }
            }
            Bare::exec(db, "COMMIT");
        };
        check.bare.add(Timing::measure(checkBare) / rows);
        import.bare.add(Timing::measure(importBare) / rows);
    }
    const QString note =
        QStringLiteral("%1 rows each side, in files of %2 rows").arg(n).arg(fileRows);
    check.note = note;
    import.note = note;
    return {check, import};
}
