#include "statistics/StockMovement.h"

#include "core/AppGlobals.h"
#include "core/KeptFigures.h"
#include "core/KeptForm.h"
#include "statistics/StockSummary.h"
#include "statistics/SummaryStatement.h"

#include <QHash>

#include <cmath>
#include <functional>

namespace stockmovement_detail {

// The four figures in the order the statement gives them.
const QStringList Figures{QStringLiteral("StockIn"), QStringLiteral("StockOut"),
                          QStringLiteral("Sales_mon"), QStringLiteral("Sales_total")};

// What a figure's select terms are made of: its name and the columns of its three sums.
using FigureTerms = std::function<QString(const QString &figure, const QStringList &sums)>;

// The statement of the figures of each goods row of the class (every row for the empty class):
// RecID and, per figure, what `terms` makes of it (NULL sums for a goods without lines).
BoundSql figuresOf(const LedgerPeriod &period, const QString &classPath, const FigureTerms &terms)
{
    // The period's quantities per goods number from the kept sums (read where they lie, each
    // table once), then each goods row's own; what all time sold is kept whole.
    const QStringList count{QStringLiteral("Count")};
    const BoundSql approved{QStringLiteral("k.Approved = 1"), {}};
    const BoundSql in =
        KeptDaySums(KeptBillLineSums(StockBillKind::In), count, period, approved);
    const BoundSql out =
        KeptDaySums(KeptBillLineSums(StockBillKind::Out), count, period, approved);
    const BoundSql sold = KeptDaySums(QStringLiteral("zt_TradeGoods_snd_days"), count, period,
                                      {QStringLiteral("k.Shipped = 1"), {}});
    const QStringList aliases{QStringLiteral("i"), QStringLiteral("o"), QStringLiteral("s"),
                              QStringLiteral("t")};
    QString shown;
    for (qsizetype f = 0; f < Figures.size(); ++f)
        shown += QStringLiteral(", ") +
                 terms(Figures.at(f), KeptColumns(aliases.at(f) + QStringLiteral(".Count")));
    BoundSql figures{QStringLiteral("SELECT g.RecID AS RecID%1 FROM zt_Goods g "
                                    "LEFT JOIN (%2) i ON i.GoodsNO = g.GoodsNO "
                                    "LEFT JOIN (%3) o ON o.GoodsNO = g.GoodsNO "
                                    "LEFT JOIN (%4) s ON s.GoodsNO = g.GoodsNO "
                                    "LEFT JOIN zt_TradeGoods_shipped t ON t.GoodsNO = g.GoodsNO")
                         .arg(shown, in.sql, out.sql, sold.sql),
                     in.values + out.values + sold.values};
    if (!classPath.isEmpty()) {
        figures.sql += QStringLiteral(" WHERE g.Class = ?");
        figures.values << classPath;
    }
    return figures;
}

// A figure as its column keeps it: the double nearest the exact sum.
QString storedTerm(const QString &figure, const QStringList &sums)
{
    return KeptValueSql(QStringLiteral("Count"), sums.at(0), sums.at(1), sums.at(2)) +
           QStringLiteral(" AS ") + figure;
}

// A figure in its three sums, named as WithKeptFigures reads them.
QString exactTerms(const QString &figure, const QStringList &sums)
{
    const QStringList names = KeptColumns(figure);
    QStringList terms;
    for (int part = 0; part < 3; ++part)
        terms << sums.at(part) + QStringLiteral(" AS ") + names.at(part);
    return terms.join(QStringLiteral(", "));
}

// Whether the double a column keeps shows its quantity: below 10^11 its general form shows every
// ten-thousandth. NULL is a quantity beyond range.
bool shownByStoredValue(const QVariant &stored)
{
    return !stored.isNull() && std::fabs(stored.toDouble()) < 1e11;
}

} // namespace stockmovement_detail

BoundSql StockMovementFigures(const LedgerPeriod &period, const QString &classPath)
{
    return stockmovement_detail::figuresOf(period, classPath, &stockmovement_detail::storedTerm);
}

void RunStockMovement(const LedgerPeriod &period, const QString &classPath)
{
    const BoundSql figures = StockMovementFigures(period, classPath);
    // One statement writes every goods item of the class, those without sums included; a row
    // whose figures are those it holds already is left as it is.
    Db::Transaction transaction(MainConnStr);
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_Goods SET StockIn = x.StockIn, StockOut = x.StockOut, "
                            "Sales_mon = x.Sales_mon, Sales_total = x.Sales_total FROM (") +
                 figures.sql +
                 QStringLiteral(") x WHERE zt_Goods.RecID = x.RecID AND (zt_Goods.StockIn IS NOT "
                                "x.StockIn OR zt_Goods.StockOut IS NOT x.StockOut OR "
                                "zt_Goods.Sales_mon IS NOT x.Sales_mon OR "
                                "zt_Goods.Sales_total IS NOT x.Sales_total)"),
             figures.values);
    transaction.commit();
}

Db::RowSet ReadStockMovement(const LedgerPeriod &period, const QString &classPath)
{
    using namespace stockmovement_detail;
    QString sql = QStringLiteral("SELECT RecID, GoodsNO, Name, StockIn, StockOut, Stock, "
                                 "Sales_mon, Sales_total FROM zt_Goods");
    QVariantList values;
    if (!classPath.isEmpty()) {
        sql += QStringLiteral(" WHERE Class = ?");
        values << classPath;
    }
    const Db::RowSet rows =
        Db::selectRows(MainConnStr, sql + QStringLiteral(" ORDER BY GoodsNO"), values);
    QList<int> columns;
    for (const QString &figure : Figures)
        columns << rows.columnIndex(figure);
    bool shown = true;
    for (int row = 0; row < rows.rowCount() && shown; ++row) {
        for (const int column : columns)
            shown = shown && shownByStoredValue(rows.value(row, column));
    }
    if (shown)
        return rows;
    // The figures no double shows are worked out again from their exact sums, for the goods
    // that hold one.
    BoundSql exact = figuresOf(period, classPath, &exactTerms);
    QStringList large;
    for (const QString &figure : Figures)
        large << QStringLiteral("g.%1 IS NULL OR abs(g.%1) >= 1e11").arg(figure);
    exact.sql += (classPath.isEmpty() ? QStringLiteral(" WHERE (") : QStringLiteral(" AND ("));
    exact.sql += large.join(QStringLiteral(" OR ")) + u')';
    const Db::RowSet figures =
        WithKeptFigures(Db::selectRows(MainConnStr, exact.sql, exact.values), Figures);
    QHash<qint64, int> figuresOfGoods;
    for (int row = 0; row < figures.rowCount(); ++row)
        figuresOfGoods.insert(figures.value(row, 0).toLongLong(), row);
    return rows.withCells(rows.columnNames(), [&](const Db::RowSet &read, int row) {
        QVariantList cells;
        for (int column = 0; column < read.columnCount(); ++column)
            cells << read.value(row, column);
        const auto at = figuresOfGoods.constFind(read.value(row, 0).toLongLong());
        if (at != figuresOfGoods.constEnd()) {
            for (qsizetype f = 0; f < Figures.size(); ++f)
                cells[columns.at(f)] = figures.value(*at, Figures.at(f));
        }
        return cells;
    });
}
