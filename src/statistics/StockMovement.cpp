#include "statistics/StockMovement.h"

#include "core/AppGlobals.h"

namespace stockmovement_detail {

const QString Approved = QStringLiteral("已审核");

// Restricts a part of the sums to the class's goods; nothing for the whole catalogue.
QString ofClass(const QString &classPath, QVariantList &values)
{
    if (classPath.isEmpty())
        return {};
    values << classPath;
    return QStringLiteral(" AND a.GoodsNO IN (SELECT GoodsNO FROM zt_Goods WHERE Class = ?)");
}

} // namespace stockmovement_detail

BoundSql StockMovementSums(const LedgerPeriod &period, const QString &classPath)
{
    using namespace stockmovement_detail;
    BoundSql sums;
    QVariantList &v = sums.values;
    QString sql = QStringLiteral(
        "SELECT GoodsNO, sum(si) AS StockIn, sum(so) AS StockOut, sum(sm) AS Sales_mon, "
        "sum(st) AS Sales_total FROM ("
        "SELECT a.GoodsNO AS GoodsNO, a.\"Count\" AS si, 0 AS so, 0 AS sm, 0 AS st "
        "FROM zt_StockIN_Detail a JOIN zt_StockIN b ON a.ID = b.ID "
        "WHERE b.curStatus = ? AND b.\"Date\" >= ? AND b.\"Date\" < ?");
    v << Approved << period.startText() << period.endText();
    sql += ofClass(classPath, v);
    sql += QStringLiteral(
        " UNION ALL SELECT a.GoodsNO, 0, a.\"Count\", 0, 0 "
        "FROM zt_StockOut_Detail a JOIN zt_StockOut b ON a.ID = b.ID "
        "WHERE b.Status = ? AND b.\"Date\" >= ? AND b.\"Date\" < ?");
    v << Approved << period.startText() << period.endText();
    sql += ofClass(classPath, v);
    sql += QStringLiteral(
        " UNION ALL SELECT a.GoodsNO, 0, 0, "
        "CASE WHEN b.sndTime >= ? AND b.sndTime < ? THEN a.\"Count\" ELSE 0 END, a.\"Count\" "
        "FROM zt_TradeGoods a JOIN zt_Trade b ON a.TradeID = b.ID WHERE b.bSnd = 1");
    v << period.startText() << period.endText();
    sql += ofClass(classPath, v);
    sql += QStringLiteral(") GROUP BY GoodsNO");
    sums.sql = sql;
    return sums;
}

void RunStockMovement(const LedgerPeriod &period, const QString &classPath)
{
    const BoundSql sums = StockMovementSums(period, classPath);
    // One statement writes every goods item of the class, those without sums included.
    QString sql = QStringLiteral(
        "UPDATE zt_Goods SET StockIn = x.StockIn, StockOut = x.StockOut, "
        "Sales_mon = x.Sales_mon, Sales_total = x.Sales_total FROM ("
        "SELECT g.RecID AS RecID, round(coalesce(f.StockIn, 0), 4) AS StockIn, "
        "round(coalesce(f.StockOut, 0), 4) AS StockOut, "
        "round(coalesce(f.Sales_mon, 0), 4) AS Sales_mon, "
        "round(coalesce(f.Sales_total, 0), 4) AS Sales_total "
        "FROM zt_Goods g LEFT JOIN (") +
        sums.sql + QStringLiteral(") f ON f.GoodsNO = g.GoodsNO");
    QVariantList values = sums.values;
    if (!classPath.isEmpty()) {
        sql += QStringLiteral(" WHERE g.Class = ?");
        values << classPath;
    }
    sql += QStringLiteral(") x WHERE zt_Goods.RecID = x.RecID");
    Db::Transaction transaction(MainConnStr);
    Db::exec(MainConnStr, sql, values);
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
