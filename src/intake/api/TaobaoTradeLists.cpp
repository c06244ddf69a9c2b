/*
 * Puts unpaid trades into staging and takes closed ones out again. Both functions look up the
 * staged rows and write within one transaction on MainConnStr, so what the lookup found still
 * holds when the rows change. The staging operations do the reading and writing; the code here
 * decides their order and the column values.
 */
#include "intake/api/TaobaoTradeLists.h"

#include "core/AppGlobals.h"
#include "operations/Staging.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"

#include <stdexcept>

UnpaidStaging StageUnpaidPlaceholder(const UnpaidTrade &trade, const QString &shopName,
                                     const QString &chargeType, int source)
{
    if (trade.tid.isEmpty())
        throw std::invalid_argument("the trade has no number");
    Db::Transaction transaction(MainConnStr);
    if (!StagedOrdersOfTradeNo(trade.tid).isEmpty()) {
        transaction.commit();
        return UnpaidStaging::AlreadyStaged;
    }
    // Parsed only after the number check, so a trade already staged is left alone even when its
    // creation time cannot be read.
    const QDateTime created = Clock::parseDateTime(trade.created);
    if (!created.isValid())
        throw std::invalid_argument("the trade's creation time is not a date");

    StagedOrder placeholder;
    placeholder.TradeNO = trade.tid;
    placeholder.TradeStatus = StagedTradeStatus::WaitBuyerPay;
    placeholder.ShopName = shopName;
    placeholder.ChargeType = chargeType;
    placeholder.CustomerID = trade.buyerNick;
    placeholder.CustomerName = trade.receiverName;
    placeholder.GetStatus = GetStatusCode::Unpaid;
    placeholder.PostStatus = PostStatusCode::NotPosted;
    placeholder.GetStyle = source;
    if (source == GetStyleCode::Taobao)
        placeholder.dTimeStamp = TimeStampCode::UnpaidPlaceholder;
    placeholder.TradeGetTime = Clock::dateTimeOrDateText(Clock::now());
    placeholder.TradeTime = Clock::dateTimeOrDateText(created);
    WriteStagedOrder(placeholder);
    transaction.commit();
    return UnpaidStaging::Staged;
}

bool WithdrawClosedTrade(const QString &tid, int source)
{
    Db::Transaction transaction(MainConnStr);
    // The buyer is read first because the placeholder that names them is gone after the delete.
    const std::optional<QString> buyer = UnpaidStagedBuyer(tid, source);
    if (!buyer)
        return false;
    DeleteStagedOrdersOfTradeNo(tid, source == GetStyleCode::Taobao ? std::nullopt
                                                                    : std::optional<int>(source));
    // Runs after the delete, or the placeholder itself would still count as an unpaid row of the
    // buyer.
    ReleaseBuyerPaidOrders(*buyer, source);
    transaction.commit();
    return true;
}
