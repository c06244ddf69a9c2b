/*
 * Stores two kinds of change to an order, its recomputed weight and the place of a goods line, and
 * formats a weight as text.
 */
#include "order/review/OrderEdits.h"

#include "core/AppGlobals.h"
#include "operations/GoodsLookups.h"
#include "platform/db/Database.h"

double RecomputeOrderWeight(const QString &key)
{
    Db::Transaction transaction(MainConnStr);
    const QString package =
        Db::scalar(MainConnStr,
                   QStringLiteral("select packaging from zt_Trade where ID=? order by RecID "
                                  "limit 1"),
                   {key})
            .toString();
    const double weight = GetPackageWeight(package) + GetTradeWeight(key);
    StoreOrderWeight(key, weight);
    transaction.commit();
    return weight;
}

QString OrderWeightText(double grams)
{
    // Fifteen digits hide binary rounding: 0.1 + 0.2 shows as 0.3, and 1250.0 as 1250.
    return QString::number(grams, 'g', 15);
}

void MoveOrderLine(const QString &key, qint64 lineId, int from, int to)
{
    Db::Transaction transaction(MainConnStr);
    SwapOrderLinePlaces(key, lineId, from, to);
    // Inside the same transaction as the swap, so new places are never stored without the mark.
    StoreOrderFlag(key, OrderFlag::SortedByHand, true);
    transaction.commit();
}
