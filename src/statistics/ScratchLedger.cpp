#include "statistics/ScratchLedger.h"

#include "core/AppGlobals.h"

#include <QList>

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

QString insertStatement(const ScratchLedger &ledger)
{
    QStringList columns;
    for (const QString &column : identityColumns(ledger))
        columns << Db::quoteName(column);
    for (const QString &measure : ledger.measures + ledger.derived)
        columns << Db::quoteName(measure);
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO ") + Db::quoteName(ledger.table) + QStringLiteral(" (") +
           columns.join(u',') + QStringLiteral(") VALUES (") + marks.join(u',') + u')';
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
    OwnScratchTable(ledger.table);
    Db::exec(LocalConnStr, QStringLiteral("DELETE FROM ") + Db::quoteName(ledger.table));
}

void WriteScratchRows(const ScratchLedger &ledger, const Db::RowSet &rows,
                      const std::function<void()> &step)
{
    const QString insert = scratchledger_detail::insertStatement(ledger);
    const QStringList identity = scratchledger_detail::identityColumns(ledger);
    QList<int> identityAt;
    for (const QString &column : identity)
        identityAt << rows.columnIndex(column);
    // The stored measures in, the whole row to insert out.
    const auto rowValues = [&ledger](QVariantList values, const QList<double> &measures) {
        for (const double value : measures)
            values << value;
        if (ledger.derive)
            values << ledger.derive(measures);
        return values;
    };
    QList<int> measures;
    for (const QString &measure : ledger.measures)
        measures << rows.columnIndex(measure);
    QList<double> totals(ledger.measures.size(), 0.0);

    Db::Transaction transaction(LocalConnStr, Db::Transaction::Mode::OwnTempTablesOnly);
    ClearScratchTable(ledger);
    for (int row = 0; row < rows.rowCount(); ++row) {
        QList<double> stored;
        for (int m = 0; m < measures.size(); ++m) {
            const double value = Db::ToCurrency(rows.value(row, measures.at(m)).toDouble());
            totals[m] += value;
            stored << value;
        }
        QVariantList names;
        for (const int at : identityAt)
            names << rows.value(row, at);
        Db::exec(LocalConnStr, insert, rowValues(names, stored));
        if (step)
            step();
    }
    if (!ledger.totalName.isEmpty()) {
        if (ledger.total)
            totals = ledger.total(totals);
        for (double &sum : totals)
            sum = Db::ToCurrency(sum);
        QVariantList names;
        for (int i = 1; i < identity.size(); ++i)
            names << QStringLiteral("");
        names << ledger.totalName;
        Db::exec(LocalConnStr, insert, rowValues(names, totals));
    }
    transaction.commit();
}

Db::RowSet ReadScratchTable(const ScratchLedger &ledger)
{
    OwnScratchTable(ledger.table);
    return Db::selectRows(LocalConnStr, QStringLiteral("SELECT * FROM ") +
                                            Db::quoteName(ledger.table) +
                                            QStringLiteral(" ORDER BY ") + ledger.shownOrder);
}
