#include "statistics/StockMovement.h"

#include "core/AppGlobals.h"
#include "core/KeptForm.h"
#include "statistics/StockSummary.h"
#include "statistics/SummaryStatement.h"

BoundSql StockMovementFigures(const LedgerPeriod &period, const QString &classPath)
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
    // Each quantity as the currency column stores the exact sum: 0 for a goods without lines,
    // NULL where a line's quantity is beyond what the column holds.
    const auto quantity = [](const QString &alias) {
        const QStringList columns = KeptColumns(alias + QStringLiteral(".Count"));
        return KeptValueSql(QStringLiteral("Count"), columns.at(0), columns.at(1), columns.at(2));
    };
    BoundSql figures{
        QStringLiteral("SELECT g.RecID AS RecID, %1 AS StockIn, %2 AS StockOut, %3 AS Sales_mon, "
                       "%4 AS Sales_total FROM zt_Goods g "
                       "LEFT JOIN (%5) i ON i.GoodsNO = g.GoodsNO "
                       "LEFT JOIN (%6) o ON o.GoodsNO = g.GoodsNO "
                       "LEFT JOIN (%7) s ON s.GoodsNO = g.GoodsNO "
                       "LEFT JOIN zt_TradeGoods_shipped t ON t.GoodsNO = g.GoodsNO")
            .arg(quantity(QStringLiteral("i")), quantity(QStringLiteral("o")),
                 quantity(QStringLiteral("s")), quantity(QStringLiteral("t")), in.sql, out.sql,
                 sold.sql),
        in.values + out.values + sold.values};
    if (!classPath.isEmpty()) {
        figures.sql += QStringLiteral(" WHERE g.Class = ?");
        figures.values << classPath;
    }
    return figures;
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

Db::RowSet ReadStockMovement(const QString &classPath)
{
    QString sql = QStringLiteral("SELECT RecID, GoodsNO, Name, StockIn, StockOut, Stock, "
                                 "Sales_mon, Sales_total FROM zt_Goods");
    QVariantList values;
    if (!classPath.isEmpty()) {
        sql += QStringLiteral(" WHERE Class = ?");
        values << classPath;
    }
    return Db::selectRows(MainConnStr, sql + QStringLiteral(" ORDER BY GoodsNO"), values);
}
