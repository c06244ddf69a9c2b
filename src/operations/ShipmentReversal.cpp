/*
 * Takes a sale shipment back in two independent steps: one undoes the stock-out bill, the other
 * reserves the goods again and marks the order unshipped. Neither step calls the other, so a
 * caller that needs both runs both, inside its own transaction if they must succeed or fail
 * together. Each step reads its rows first, posts the change line by line through the stock or
 * reservation helpers, and commits last.
 */
#include "operations/ShipmentReversal.h"

#include "core/AppGlobals.h"
#include "operations/GoodsLookups.h"
#include "operations/OrderRow.h"
#include "operations/StockPostings.h"
#include "operations/StockReservations.h"
#include "platform/db/Database.h"

namespace shipmentreversal_detail {

// Reserve goes to the order-count helpers and Increase to the stock log. They belong to different
// parameters, so their equal value does not make them interchangeable.
constexpr int Reserve = 0;
constexpr int Increase = 0;

} // namespace shipmentreversal_detail

void RevokeShipment(const QString &tradeID)
{
    using namespace shipmentreversal_detail;
    Db::Transaction transaction(MainConnStr);
    const Db::Rows bills = Db::select(
        MainConnStr,
        QStringLiteral("select RecID,ID,Status,BillID from zt_StockOUT where TradeID=? and "
                       "(Reason='出售' or Reason='现款销售') order by RecID limit 1"),
        {tradeID});
    // An early end must still commit: inside a caller's transaction an uncommitted guard
    // would roll the whole of it back.
    if (bills.isEmpty()) {
        transaction.commit();
        return;
    }
    const QSqlRecord &bill = bills.first();
    const QString billKey = bill.value(QStringLiteral("ID")).toString();
    if (billKey.isEmpty()) {
        transaction.commit();
        return;
    }
    if (bill.value(QStringLiteral("Status")).toString() != QStringLiteral("待审核")) {
        const QString summary =
            QStringLiteral("删除出库单：") + bill.value(QStringLiteral("BillID")).toString();
        // The lines must be read before the deletes below, because they are the only source here
        // for what goes back into stock.
        const Db::Rows lines = Db::select(
            MainConnStr,
            QStringLiteral("select GoodsNO,\"Count\",Spec from zt_StockOut_Detail where ID=? "
                           "order by RecID"),
            {billKey});
        for (const QSqlRecord &line : lines) {
            const QString goodsNo = line.value(QStringLiteral("GoodsNO")).toString();
            const QString spec = line.value(QStringLiteral("Spec")).toString();
            const double count = line.value(QStringLiteral("Count")).toDouble();
            // The cost is looked up per line inside the loop, so a later line of the same goods
            // uses the cost as it stands after the earlier posting. A line with Count 3 posts 3
            // and logs 3.
            PostStockIn(goodsNo, QString(), spec, count, GetUnitCost(goodsNo),
                        BaseSettings.bSkipZeroPrice);
            LogStockChange(goodsNo, spec, count, summary, Increase);
        }
    }
    Db::exec(MainConnStr, QStringLiteral("delete from zt_StockOut_Detail where ID=?"), {billKey});
    // The header is deleted by RecID, so another sale bill of the same order stays.
    Db::exec(MainConnStr, QStringLiteral("delete from zt_StockOUT where RecID=?"),
             {bill.value(QStringLiteral("RecID"))});
    transaction.commit();
}

// Each call reserves the full count of every order line, so it belongs once to each reversal.
void ReopenTradeForShipping(const QString &tradeID)
{
    using namespace shipmentreversal_detail;
    Db::Transaction transaction(MainConnStr);
    const Db::Rows lines = Db::select(
        MainConnStr,
        QStringLiteral("select GoodsNO,GoodsName,Spec,\"Count\",bFitGoods from zt_TradeGoods "
                       "where TradeID=? order by RecID"),
        {tradeID});
    for (const QSqlRecord &line : lines) {
        const QString goodsNo = line.value(QStringLiteral("GoodsNO")).toString();
        const double count = line.value(QStringLiteral("Count")).toDouble();
        // An empty bFitGoods reads as 0 and is treated as plain goods. Only plain goods pass Spec
        // and GoodsName on.
        if (line.value(QStringLiteral("bFitGoods")).toInt() != 0)
            AdjustKitOrderCount(Reserve, goodsNo, count);
        else
            AdjustGoodsOrderCount(Reserve, goodsNo, line.value(QStringLiteral("Spec")).toString(),
                                  line.value(QStringLiteral("GoodsName")).toString(), count);
    }
    MarkOrderUnshipped(tradeID);
    transaction.commit();
}
