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

bool hasName(const ScratchLedger &ledger)
{
    return !ledger.nameColumn.isEmpty();
}

QString insertStatement(const ScratchLedger &ledger)
{
    QStringList columns{Db::quoteName(ledger.keyColumn)};
    if (hasName(ledger))
        columns << Db::quoteName(ledger.nameColumn);
    for (const QString &measure : ledger.measures)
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

void ClearScratchTable(const ScratchLedger &ledger)
{
    Db::exec(LocalConnStr, QStringLiteral("DELETE FROM ") + Db::quoteName(ledger.table));
}

void WriteScratchRows(const ScratchLedger &ledger, const Db::RowSet &rows,
                      const std::function<void()> &step)
{
    const QString insert = scratchledger_detail::insertStatement(ledger);
    const bool named = scratchledger_detail::hasName(ledger);
    const int key = rows.columnIndex(ledger.keyColumn);
    const int name = named ? rows.columnIndex(ledger.nameColumn) : -1;
    QList<int> measures;
    for (const QString &measure : ledger.measures)
        measures << rows.columnIndex(measure);
    QList<double> totals(ledger.measures.size(), 0.0);

    Db::Transaction transaction(LocalConnStr);
    ClearScratchTable(ledger);
    for (int row = 0; row < rows.rowCount(); ++row) {
        QVariantList values{rows.value(row, key)};
        if (named)
            values << rows.value(row, name);
        for (int m = 0; m < measures.size(); ++m) {
            const double value = Db::ToCurrency(rows.value(row, measures.at(m)).toDouble());
            totals[m] += value;
            values << value;
        }
        Db::exec(LocalConnStr, insert, values);
        if (step)
            step();
    }
    QVariantList total = named ? QVariantList{QStringLiteral(""), ledger.totalName}
                               : QVariantList{ledger.totalName};
    for (const double sum : totals)
        total << Db::ToCurrency(sum);
    Db::exec(LocalConnStr, insert, total);
    transaction.commit();
}

Db::RowSet ReadScratchTable(const ScratchLedger &ledger)
{
    return Db::selectRows(LocalConnStr, QStringLiteral("SELECT * FROM ") +
                                            Db::quoteName(ledger.table) +
                                            QStringLiteral(" ORDER BY RecID"));
}
