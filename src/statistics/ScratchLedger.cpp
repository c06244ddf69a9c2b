#include "statistics/ScratchLedger.h"

#include "core/AppGlobals.h"
#include "core/KeptFigures.h"
#include "core/KeptForm.h"

#include <QHash>
#include <QList>
#include <QSqlRecord>

namespace scratchledger_detail {

ScratchLedger sellGoods()
{
    return {QStringLiteral("sta_SellGoods"),
            QStringLiteral("GoodsNO"),
            QStringLiteral("Name"),
            {QStringLiteral("Count"), QStringLiteral("Total"), QStringLiteral("Profit"),
             QStringLiteral("Count_sellback"), QStringLiteral("Value_sellback"),
             QStringLiteral("Net_Count"), QStringLiteral("Net_Value")}};
}

ScratchLedger stockSummary()
{
    return {QStringLiteral("sta_SellGoods"),
            QStringLiteral("GoodsNO"),
            QStringLiteral("Name"),
            {QStringLiteral("Count"), QStringLiteral("Total")}};
}

ScratchLedger operation()
{
    return {QStringLiteral("sta_Operation"),
            QStringLiteral("Date"),
            QString(),
            {QStringLiteral("Trade"), QStringLiteral("Turnover"), QStringLiteral("Profit"),
             QStringLiteral("Rcv"), QStringLiteral("RcvValue"), QStringLiteral("Snd"),
             QStringLiteral("PostFee")},
            QStringLiteral("合计")};
}

QStringList identityColumns(const ScratchLedger &ledger)
{
    QStringList columns;
    for (const QString &column : {ledger.keyColumn, ledger.nameColumn}) {
        if (!column.isEmpty())
            columns << column;
    }
    return columns;
}

// The definition of the program's own copy of `table`, made when there is none.
QString ownDefinition(const QString &table)
{
    const auto definition = [&table] {
        return Db::scalar(LocalConnStr,
                          QStringLiteral("SELECT sql FROM temp.sqlite_master WHERE type = 'table' "
                                         "AND name = ? COLLATE NOCASE"),
                          {table})
            .toString();
    };
    QString sql = definition();
    if (sql.isEmpty()) {
        OwnScratchTable(table);
        sql = definition();
    }
    return sql;
}

// The columns of the program's own copy of a table: their names in order and their declared
// types by name (case-folded).
struct OwnColumns
{
    QStringList names;
    QHash<QString, QString> types;
};

// Read once per definition of the table: reading them costs a small report more than its whole
// run.
OwnColumns ownColumns(const QString &table)
{
    thread_local QHash<QString, OwnColumns> known;
    const QString definition = ownDefinition(table);
    const auto found = known.constFind(definition);
    if (found != known.cend())
        return found.value();
    OwnColumns columns;
    for (const QSqlRecord &column : Db::select(
             LocalConnStr, QStringLiteral("SELECT name, type FROM pragma_table_info(?, 'temp')"),
             {table})) {
        columns.names.append(column.value(0).toString());
        columns.types.insert(column.value(0).toString().toLower(), column.value(1).toString());
    }
    known.insert(definition, columns);
    return columns;
}

// Makes the table the program's own, its figure columns with their kept parts beside them;
// answers the figure columns.
QStringList ownLedgerTable(const ScratchLedger &ledger)
{
    const QHash<QString, QString> types = ownColumns(ledger.table).types;
    QStringList figures;
    for (const QString &column : ledger.measures + ledger.derived) {
        if (types.value(column.toLower()).compare(QLatin1String("REAL"), Qt::CaseInsensitive) != 0)
            continue;
        figures << column;
        for (const QString &part : KeptColumns(column)) {
            if (!types.contains(part.toLower()))
                Db::exec(LocalConnStr, QStringLiteral("ALTER TABLE temp.") +
                                           Db::quoteName(ledger.table) +
                                           QStringLiteral(" ADD COLUMN ") + Db::quoteName(part) +
                                           QStringLiteral(" INTEGER"));
        }
    }
    return figures;
}

void deleteRows(const ScratchLedger &ledger)
{
    Db::exec(LocalConnStr, QStringLiteral("DELETE FROM ") + Db::quoteName(ledger.table));
}

// The row's insert, with the parts of `figures` or without any.
QString insertStatement(const ScratchLedger &ledger, const QStringList &figures = {})
{
    QStringList columns;
    for (const QString &column : identityColumns(ledger))
        columns << Db::quoteName(column);
    for (const QString &measure : ledger.measures + ledger.derived)
        columns << Db::quoteName(measure);
    for (const QString &figure : figures) {
        for (const QString &part : KeptColumns(figure))
            columns << Db::quoteName(part);
    }
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO ") + Db::quoteName(ledger.table) + QStringLiteral(" (") +
           columns.join(u',') + QStringLiteral(") VALUES (") + marks.join(u',') + u')';
}

// The rows as the table holds them, in the ledger's shown order; the parts of the figure
// columns `figures` only where a row holds some.
Db::RowSet selectRows(const ScratchLedger &ledger, const QStringList &figures)
{
    const QString table = Db::quoteName(ledger.table);
    QStringList parts;
    for (const QString &figure : figures) {
        for (const QString &part : KeptColumns(figure))
            parts.append(part.toLower());
    }
    QString columns = QStringLiteral("*");
    // A row written with parts holds the first figure's X_out (WriteScratchRows).
    if (!figures.isEmpty() &&
        !Db::exists(LocalConnStr, QStringLiteral("SELECT 1 FROM ") + table +
                                      QStringLiteral(" WHERE ") +
                                      Db::quoteName(KeptColumns(figures.first()).at(2)) +
                                      QStringLiteral(" IS NOT NULL LIMIT 1"))) {
        QStringList shown;
        for (const QString &column : ownColumns(ledger.table).names) {
            if (!parts.contains(column.toLower()))
                shown.append(Db::quoteName(column));
        }
        columns = shown.join(QStringLiteral(", "));
    }
    return Db::selectRows(LocalConnStr, QStringLiteral("SELECT ") + columns +
                                            QStringLiteral(" FROM ") + table +
                                            QStringLiteral(" ORDER BY ") + ledger.shownOrder);
}

// Whether the double nearest a figure, in its general form, shows it: below 10^11 fifteen
// digits hold every ten-thousandth. A figure beyond every range has no double.
bool shownByItsDouble(const MoneyFigure &figure)
{
    constexpr __int128 ShownWhole = __int128(1000000000000000LL); // 10^11 in ten-thousandths
    const __int128 units = figure.tenThousandths();
    return !figure.beyondReach() && units > -ShownWhole && units < ShownWhole;
}

// A measure of a row: its figure, and the double its column stores.
struct Measure
{
    MoneyFigure figure;
    double stored = 0;
};

// A measure of a row read from the cell at `at` (none: -1).
Measure measureOf(const Db::RowSet &rows, int row, int at)
{
    const QVariant cell = at >= 0 ? rows.value(row, at) : QVariant();
    if (HoldsMoneyFigure(cell)) {
        const MoneyFigure figure = cell.value<MoneyFigure>();
        return {figure, figure.value()};
    }
    // A number as a currency column keeps it, without working out its double again.
    const double stored = Db::ToCurrency(cell.toDouble());
    return {MoneyFigure::of(stored), stored};
}

} // namespace scratchledger_detail

const ScratchLedger &SellGoodsLedger()
{
    static const ScratchLedger ledger = scratchledger_detail::sellGoods();
    return ledger;
}

const ScratchLedger &StockSummaryLedger()
{
    static const ScratchLedger ledger = scratchledger_detail::stockSummary();
    return ledger;
}

const ScratchLedger &OperationLedger()
{
    static const ScratchLedger ledger = scratchledger_detail::operation();
    return ledger;
}

void OwnScratchTable(const QString &table)
{
    Db::useOwnTempTable(LocalConnStr, table);
}

void ClearScratchTable(const ScratchLedger &ledger)
{
    scratchledger_detail::ownLedgerTable(ledger);
    scratchledger_detail::deleteRows(ledger);
}

void WriteScratchRows(const ScratchLedger &ledger, const Db::RowSet &rows,
                      const std::function<void()> &step)
{
    using namespace scratchledger_detail;
    const QStringList figures = ownLedgerTable(ledger);
    // A row whose figures all show as their doubles leaves the parts empty.
    const QString insertWithParts = insertStatement(ledger, figures);
    const QString insert = insertStatement(ledger);
    const QStringList identity = identityColumns(ledger);
    QList<int> identityAt;
    for (const QString &column : identity)
        identityAt << rows.columnIndex(column);
    QList<int> measuresAt;
    for (const QString &measure : ledger.measures)
        measuresAt << rows.columnIndex(measure);
    // Each figure column's measure, or else its derived column.
    QList<std::pair<qsizetype, qsizetype>> sources;
    for (const QString &figure : figures)
        sources.append({ledger.measures.indexOf(figure), ledger.derived.indexOf(figure)});
    // Inserts a row from its names and measures: each measure's and derived column's value,
    // then the parts of each figure column where one needs them.
    const auto insertRow = [&](QVariantList values, const QList<MoneyFigure> &measures,
                               const QList<double> &stored) {
        values.reserve(values.size() + stored.size() + ledger.derived.size() + 3 * figures.size());
        for (const double value : stored)
            values << value;
        const QVariantList derived = ledger.derive ? ledger.derive(measures) : QVariantList();
        for (const QVariant &cell : derived)
            values << (HoldsMoneyFigure(cell) ? QVariant(cell.value<MoneyFigure>().value()) : cell);
        const auto figureAt = [&](qsizetype at) {
            const auto &[measure, derivedAt] = sources.at(at);
            if (measure >= 0)
                return measures.at(measure);
            const QVariant cell = derived.value(derivedAt);
            return HoldsMoneyFigure(cell) ? cell.value<MoneyFigure>() : MoneyFigure();
        };
        bool kept = false;
        for (qsizetype at = 0; at < sources.size() && !kept; ++at)
            kept = !shownByItsDouble(figureAt(at));
        if (!kept) {
            Db::exec(LocalConnStr, insert, values);
            return;
        }
        for (qsizetype at = 0; at < sources.size(); ++at) {
            const MoneyFigure figure = figureAt(at);
            // Its X_out 0 all the same: the first figure's tells the rows with parts.
            if (shownByItsDouble(figure)) {
                values << QVariant() << QVariant() << 0;
                continue;
            }
            const KeptSum parts = KeptSum::of(figure);
            values << parts.hi() << parts.lo() << parts.out();
        }
        Db::exec(LocalConnStr, insertWithParts, values);
    };
    QList<MoneyFigure> totals(ledger.measures.size());

    Db::Transaction transaction(LocalConnStr, Db::Transaction::Mode::OwnTempTablesOnly);
    deleteRows(ledger);
    QList<MoneyFigure> measures(measuresAt.size());
    QList<double> stored(measuresAt.size());
    for (int row = 0; row < rows.rowCount(); ++row) {
        for (int m = 0; m < measuresAt.size(); ++m) {
            const Measure measure = measureOf(rows, row, measuresAt.at(m));
            measures[m] = measure.figure;
            stored[m] = measure.stored;
            totals[m] = totals.at(m) + measure.figure;
        }
        QVariantList names;
        names.reserve(identityAt.size());
        for (const int at : identityAt)
            names << rows.value(row, at);
        insertRow(std::move(names), measures, stored);
        if (step)
            step();
    }
    if (!ledger.totalName.isEmpty()) {
        QVariantList names;
        for (int i = 1; i < identity.size(); ++i)
            names << QStringLiteral("");
        names << ledger.totalName;
        for (int m = 0; m < totals.size(); ++m)
            stored[m] = totals.at(m).value();
        insertRow(names, totals, stored);
    }
    transaction.commit();
}

Db::RowSet ReadScratchTable(const ScratchLedger &ledger)
{
    using namespace scratchledger_detail;
    return selectRows(ledger, ownLedgerTable(ledger));
}

std::optional<Db::Rows> ScratchFigureRows(const ScratchLedger &ledger, const Db::RowSet &table)
{
    using namespace scratchledger_detail;
    struct FigureAt
    {
        int figure;
        int hi;
        int lo;
        int out;
    };
    QList<FigureAt> figures;
    bool kept = false;
    for (const QString &figure : ownLedgerTable(ledger)) {
        const QStringList parts = KeptColumns(figure);
        const FigureAt at{table.columnIndex(figure), table.columnIndex(parts.at(0)),
                          table.columnIndex(parts.at(1)), table.columnIndex(parts.at(2))};
        for (int row = 0; row < table.rowCount() && !kept && at.hi >= 0; ++row)
            kept = !table.isNull(row, at.hi);
        figures.append(at);
    }
    if (!kept)
        return std::nullopt;
    Db::Rows rows;
    rows.reserve(table.rowCount());
    for (int row = 0; row < table.rowCount(); ++row) {
        QSqlRecord record = table.record(row);
        for (const FigureAt &at : figures) {
            const MoneyFigure figure =
                at.hi >= 0 && !table.isNull(row, at.hi)
                    ? KeptSum(table.value(row, at.hi), table.value(row, at.lo),
                              table.value(row, at.out))
                          .money()
                    : MoneyFigure::of(table.value(row, at.figure).toDouble());
            record.setValue(at.figure, QVariant::fromValue(figure));
        }
        rows.append(record);
    }
    return rows;
}
