#pragma once

#include "intake/staging/GoodsMatching.h"

#include <QString>

// 刷新编号规格 of the staging windows: the goods lines of a staged order matched again against
// the catalogue, for lines staged before their goods, bundle or trade name existed. Each line
// without a goods number looks for one by its platform title (FindGoodsNoByTradeName); a line
// with a number (found or kept) re-reads its catalogue name (GoodsOrKitName, its present name
// as fallback); a spec is cut down by `cutSpec`. Every line of the order is written back, in
// one transaction; nothing else of the order changes.
void RefreshStagedOrderGoods(const QString &orderId, const SpecReducer &cutSpec);
