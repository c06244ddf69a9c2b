#pragma once

#include "accounts/GoodsReturn.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"

#include <QSqlRecord>
#include <QStringList>

// What the return tests build and read back.
namespace returns_test {

// Every row of `sql` as its cells joined by blanks.
inline QStringList rowsOf(const QString &sql)
{
    QStringList shown;
    for (const QSqlRecord &row : Db::select(MainConnStr, sql)) {
        QStringList cells;
        for (int i = 0; i < row.count(); ++i)
            cells << row.value(i).toString();
        shown << cells.join(u' ');
    }
    return shown;
}

// rowsOf with each real cell at four places as a currency column keeps it ("100.0000"): past
// sixteen digits SQLite's printf shows other ten-thousandths than the ones held.
inline QStringList amountsOf(const QString &sql)
{
    QStringList shown;
    for (const QSqlRecord &row : Db::select(MainConnStr, sql)) {
        QStringList cells;
        for (int i = 0; i < row.count(); ++i) {
            const QVariant cell = row.value(i);
            cells << (cell.typeId() == QMetaType::Double ? QString::number(cell.toDouble(), 'f', 4)
                                                         : cell.toString());
        }
        shown << cells.join(u' ');
    }
    return shown;
}

// The return bills: "BillID Date Reason Provider Value Remark OperationID curStatus".
inline QStringList bills()
{
    return rowsOf(QStringLiteral("select BillID,\"Date\",Reason,Provider,\"Value\",Remark,"
                                 "OperationID,curStatus from zt_StockIN order by RecID"));
}

// Their lines: "GoodsNO Name Spec Unit Count Price money Remark Reserved2".
inline QStringList billLines()
{
    return rowsOf(QStringLiteral("select GoodsNO,Name,Spec,Unit,\"Count\",Price,money,Remark,"
                                 "Reserved2 from zt_StockIN_Detail order by RecID"));
}

// The order lines: "GoodsNO Count_sellback Profit".
inline QStringList orderLines()
{
    return rowsOf(QStringLiteral(
        "select GoodsNO,Count_sellback,Profit from zt_TradeGoods order by RecID"));
}

// "drawbackValue goodsCost Profit" of the order.
inline QString orderAmounts(const QString &id)
{
    return QStringList({rows::orderValue(id, "drawbackValue").toString(),
                        rows::orderValue(id, "goodsCost").toString(),
                        rows::orderValue(id, "Profit").toString()})
        .join(u' ');
}

// Everything a return writes, so that a refused one can be shown to leave all as it was.
inline QStringList everything()
{
    QStringList all = bills() + billLines() + orderLines();
    all += rowsOf(QStringLiteral("select GoodsNO,Stock,Price_aver from zt_Goods order by RecID"));
    all += rowsOf(QStringLiteral(
        "select ID,drawbackValue,goodsCost,Profit from zt_Trade order by RecID"));
    all += rowsOf(QStringLiteral("select TradeID,Event from zt_TradeLog order by RecID"));
    all += rowsOf(QStringLiteral("select OperationNO,NOType from zt_NO order by rowid"));
    return all;
}

// Empties what the return tests write, so that each case of a table starts alike.
inline void clearShop()
{
    Db::exec(MainConnStr, QStringLiteral("drop trigger if exists order_broken"));
    for (const char *table : {"zt_Goods", "zt_Trade", "zt_TradeGoods", "zt_StockIN",
                              "zt_StockIN_Detail", "zt_TradeLog", "zt_NO"})
        Db::exec(MainConnStr, QStringLiteral("delete from ") + QLatin1String(table));
}

// The lines of `tradeId` with their counts typed, line by line ("" for none).
inline QList<ReturnLine> linesWithCounts(const QString &tradeId, const QStringList &counts)
{
    QList<ReturnLine> lines = ReadReturnLines(tradeId);
    for (int i = 0; i < lines.size() && i < counts.size(); ++i)
        lines[i].ReturnCount = counts[i];
    return lines;
}

} // namespace returns_test
