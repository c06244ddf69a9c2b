#include "statistics/StockMovement.h"

#include "core/AppGlobals.h"
#include "statistics/StockSummary.h"

namespace stockmovement_detail {

// The quantity of `table` (a table of line sums kept per goods number and day) for the goods of
// g, over the rows `condition` keeps.
QString quantityOf(const QString &table, const QString &condition)
{
    return QStringLiteral("round(coalesce((SELECT sum(k.\"Count\") FROM %1 k "
                          "WHERE k.GoodsNO = g.GoodsNO AND %2), 0), 4)")
        .arg(table, condition);
}

} // namespace stockmovement_detail

BoundSql StockMovementFigures(const LedgerPeriod &period, const QString &classPath)
{
    using namespace stockmovement_detail;
    // Each goods row looks up its own number's kept sums, the days of the period found in
    // them by their key; what all time sold is kept whole.
    const QString inPeriod = QStringLiteral(" AND k.\"Day\" >= ? AND k.\"Day\" < ?");
    const QString approved = QStringLiteral("k.Approved = 1") + inPeriod;
    const QString shipped = QStringLiteral("k.Shipped = 1");
    BoundSql figures{
        QStringLiteral("SELECT g.RecID AS RecID, %1 AS StockIn, %2 AS StockOut, %3 AS Sales_mon, "
                       "%4 AS Sales_total FROM zt_Goods g")
            .arg(quantityOf(KeptBillLineSums(StockBillKind::In), approved),
                 quantityOf(KeptBillLineSums(StockBillKind::Out), approved),
                 quantityOf(QStringLiteral("zt_TradeGoods_snd_days"), shipped + inPeriod),
                 quantityOf(QStringLiteral("zt_TradeGoods_shipped"), QStringLiteral("1"))),
        {}};
    for (int i = 0; i < 3; ++i)
        figures.values << period.startText() << period.endText();
    if (!classPath.isEmpty()) {
        figures.sql += QStringLiteral(" WHERE g.Class = ?");
        figures.values << classPath;
    }
    return figures;
}

void RunStockMovement(const LedgerPeriod &period, const QString &classPath)
{
    const BoundSql figures = StockMovementFigures(period, classPath);
    // One statement writes every goods item of the class, those without sums included.
    Db::Transaction transaction(MainConnStr);
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_Goods SET StockIn = x.StockIn, StockOut = x.StockOut, "
                            "Sales_mon = x.Sales_mon, Sales_total = x.Sales_total FROM (") +
                 figures.sql + QStringLiteral(") x WHERE zt_Goods.RecID = x.RecID"),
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
