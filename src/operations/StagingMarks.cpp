#include "operations/StagingMarks.h"

#include "core/AppGlobals.h"
#include "operations/Staging.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QStringList>

#include <algorithm>
#include <initializer_list>

namespace stagingmarks_detail {

// Platform order numbers are long; anything shorter cannot hold one.
constexpr int kMinListBytes = 10;

QStringList splitTradeNos(const QString &tradeNos)
{
    // Numbers keep their blanks: one typed with a blank is simply not found.
    return tradeNos.split(u',', Qt::SkipEmptyParts);
}

// RecID of the one staging row of `tradeNo` whose PostStatus is one of `codes`; -1 when there
// is none or the number is ambiguous.
qint64 singleStagingRow(const QString &tradeNo, std::initializer_list<int> codes)
{
    qint64 found = -1;
    for (const StagedOrder &row : StagedOrdersOfTradeNo(tradeNo)) {
        if (std::none_of(codes.begin(), codes.end(),
                         [&row](int code) { return IsCode(row.PostStatus, code); }))
            continue;
        if (found >= 0)
            return -1;
        found = row.RecID;
    }
    return found;
}

} // namespace stagingmarks_detail

void MarkTradesShipped(const QString &tradeNos, const QString &sndStyle, const QString &sndId)
{
    namespace d = stagingmarks_detail;
    if (Text::gbkLength(tradeNos) < d::kMinListBytes || sndId.isEmpty() || sndStyle.isEmpty())
        return;
    Db::Transaction tx(MainConnStr);
    for (const QString &tradeNo : d::splitTradeNos(tradeNos)) {
        const qint64 recId =
            d::singleStagingRow(tradeNo, {PostStatusCode::Posted, PostStatusCode::Shipped});
        if (recId < 0)
            continue;
        StoreStagedShipment(recId, sndStyle, sndId);
    }
    tx.commit();
}

void UnmarkTradesShipped(const QString &tradeNos)
{
    namespace d = stagingmarks_detail;
    if (Text::gbkLength(tradeNos) < d::kMinListBytes)
        return;
    Db::Transaction tx(MainConnStr);
    for (const QString &tradeNo : d::splitTradeNos(tradeNos)) {
        const qint64 recId = d::singleStagingRow(tradeNo, {PostStatusCode::Shipped});
        if (recId < 0)
            continue;
        ClearStagedShipment(recId);
    }
    tx.commit();
}
