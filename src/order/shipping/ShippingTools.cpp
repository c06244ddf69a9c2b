/*
 * Collects the customer, trade number and shop that the refund dialog opens with, using one query
 * by order ID.
 */
#include "order/shipping/ShippingTools.h"

#include "core/AppGlobals.h"
#include "operations/TradeLog.h"
#include "platform/db/Database.h"

std::optional<Openers::TradeReturnMoney> ReadRefundInputs(const QString &key)
{
    const Db::Rows order = Db::select(
        MainConnStr,
        QStringLiteral("select CustomerID,CustomerName,TradeNO,Shop from zt_Trade where ID=? "
                       "order by RecID limit 1"),
        {key});
    if (order.isEmpty())
        return std::nullopt;
    Openers::TradeReturnMoney inputs;
    // The ID is the caller's key; the other fields are taken by position, so the select list and
    // these indices must change together.
    inputs.TradeID = key;
    inputs.CustomerID = order.first().value(0).toString();
    inputs.CustomerName = order.first().value(1).toString();
    inputs.TradeNO = order.first().value(2).toString();
    inputs.ShopName = order.first().value(3).toString();
    return inputs;
}
