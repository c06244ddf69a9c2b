/*
 * Re-matches a staged order's lines one at a time, number before name, and commits them together.
 */
#include "intake/staging/StagedGoodsRefresh.h"

#include "core/AppGlobals.h"
#include "operations/Staging.h"
#include "platform/db/Database.h"

void RefreshStagedOrderGoods(const QString &orderId, const SpecReducer &cutSpec)
{
    Db::Transaction tx(MainConnStr);
    for (StagedLine line : StagedLinesOf(orderId)) {
        if (line.GoodsNO.isEmpty())
            line.GoodsNO = FindGoodsNoByTradeName(line.TradeName);
        // Tested again because the lookup may just have filled the number; a line still without
        // one keeps its staged name.
        if (!line.GoodsNO.isEmpty())
            line.GoodsName = GoodsOrKitName(line.GoodsNO, line.GoodsName);
        if (!line.Spec.isEmpty())
            line.Spec = cutSpec(line.Spec);
        WriteStagedLine(line);
    }
    tx.commit();
}
