// The goods commands that work on the whole catalogue whatever the list shows: the duplicate
// barcode check and the reorder levels.

#include "goods/GoodsBatch.h"

#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

bool MarkDuplicateBarcodes(const GoodsBatchProgress &progress)
{
    Db::Transaction transaction(MainConnStr);
    Db::exec(MainConnStr, QStringLiteral("UPDATE zt_Goods SET flag = 0 WHERE flag <> 0"));
    if (!Db::exists(MainConnStr, QStringLiteral("SELECT 1 FROM zt_Goods WHERE barCode <> ''"))) {
        transaction.commit();
        return false;
    }
    // Grouping follows the column's collation, so barcodes differing only in the case of A to
    // Z count as one, as every barcode look-up takes them.
    const Db::Rows shared =
        Db::select(MainConnStr, QStringLiteral("SELECT barCode FROM zt_Goods WHERE barCode <> '' "
                                               "GROUP BY barCode HAVING count(*) > 1"));
    if (progress.begin)
        progress.begin(int(shared.size()));
    for (const QSqlRecord &row : shared) {
        Db::exec(MainConnStr, QStringLiteral("UPDATE zt_Goods SET flag = 1 WHERE barCode = ?"),
                 {row.value(0)});
        if (progress.step)
            progress.step();
    }
    transaction.commit();
    return true;
}

BoundSql DuplicateBarcodePageSql(const QString &selectFields)
{
    return {QStringLiteral("SELECT ") + selectFields +
                QStringLiteral(" FROM zt_Goods WHERE flag = 1 ORDER BY barCode, RecID"),
            {}};
}

QString CheckReorderDays(const QString &text)
{
    if (text.isEmpty() || text == QLatin1String("0"))
        return QStringLiteral("采购周期不能为空，也不能为零！");
    if (!ReadWholeNumber(text, nullptr))
        return QStringLiteral("采购周期有误！");
    return QString();
}

void CreateStockWarnings(int days)
{
    // Days count as calendar-day boundaries from the order time to today, so with 7 days the
    // orders of today and of the six days before count.
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_Goods SET Stocks_warning = coalesce(("
                            "SELECT sum(v.Goodscount) FROM V_TradeGoodsList v "
                            "WHERE v.TradeStatus = :stage "
                            "AND julianday(:today) - julianday(date(v.TradeTime)) < :days "
                            "AND v.GoodsNO = zt_Goods.GoodsNO), 0)"),
             Db::Named{{QStringLiteral(":stage"), QStringLiteral("交易完成")},
                       {QStringLiteral(":today"), Clock::dateText(Clock::today())},
                       {QStringLiteral(":days"), days}});
}
