/*
 * Supplies the reads behind one goods' stock history: the view and fields of each record list, the
 * bound condition that narrows a list to the goods, the adjustment log, and the order a stock-out
 * row leads to.
 */
#include "stock/StockRecords.h"

#include "core/AppGlobals.h"

StockRecordListSpec StockRecordListOf(StockRecordKind kind)
{
    switch (kind) {
    case StockRecordKind::In:
        return {QStringLiteral("zt_StockIN_VIEW"),
                QStringLiteral("\"Date\",BillID,Provider,Spec,\"Count\",Price,RecID")};
    case StockRecordKind::Out:
        return {QStringLiteral("zt_StockOut_VIEW"),
                QStringLiteral("\"Date\",BillID,Remark,Spec,\"Count\",Price,RecID,ID")};
    case StockRecordKind::Check:
        break;
    }
    return {QStringLiteral("zt_StockCheck_VIEW"),
            QStringLiteral("\"Date\",BillID,Spec,Stock,\"Count\",StockCheck,Price,RecID")};
}

BoundSql StockRecordCondition(const QString &goodsNo)
{
    return {QStringLiteral("GoodsNO = ?"), {goodsNo}};
}

Db::Rows ReadStockChangeLog(const QString &goodsNo)
{
    return Db::select(MainConnStr,
                      QStringLiteral("SELECT * FROM zt_StockChgLog WHERE GoodsNO = ? ORDER BY RecID DESC"),
                      {goodsNo});
}

QString StockOutOrderKey(const QString &billKey, const QString &billNo)
{
    // The join finds nothing when the order named in TradeID is gone, so such a bill falls through
    // to the search by number.
    const QVariant carried = Db::scalar(
        MainConnStr,
        QStringLiteral("SELECT t.ID FROM zt_StockOut b JOIN zt_Trade t ON t.ID = b.TradeID "
                       "WHERE b.ID = ? AND b.TradeID <> ''"),
        {billKey});
    if (carried.isValid())
        return carried.toString();
    if (billNo.isEmpty())
        return QString();
    // If several orders share the number, the lowest RecID wins; no match gives an empty text.
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT ID FROM zt_Trade WHERE TradeNO = ? ORDER BY RecID"),
                      {billNo})
        .toString();
}
