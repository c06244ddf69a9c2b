#include "operations/StagingMarks.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QStringList>

namespace stagingmarks_detail {

// Platform order numbers are long; anything shorter cannot hold one.
constexpr int kMinListBytes = 10;

QStringList splitTradeNos(const QString &tradeNos)
{
    // Numbers keep their blanks: one typed with a blank is simply not found.
    return tradeNos.split(u',', Qt::SkipEmptyParts);
}

// RecID of the one staging row that `query` finds for `tradeNo`; -1 when there is none or
// the number is ambiguous.
qint64 singleStagingRow(const QString &query, const QString &tradeNo)
{
    const Db::Rows rows = Db::select(MainConnStr, query, {tradeNo});
    return rows.size() == 1 ? rows.first().value(0).toLongLong() : -1;
}

} // namespace stagingmarks_detail

void MarkTradesShipped(const QString &tradeNos, const QString &sndStyle, const QString &sndId)
{
    namespace d = stagingmarks_detail;
    if (Text::gbkLength(tradeNos) < d::kMinListBytes || sndId.isEmpty() || sndStyle.isEmpty())
        return;
    Db::Transaction tx(MainConnStr);
    for (const QString &tradeNo : d::splitTradeNos(tradeNos)) {
        const qint64 recId = d::singleStagingRow(
            QStringLiteral("SELECT RecID FROM qv_TradeLog "
                           "WHERE (PostStatus = 1 OR PostStatus = 2) AND TradeNO = ?"),
            tradeNo);
        if (recId < 0)
            continue;
        Db::exec(MainConnStr,
                 QStringLiteral("UPDATE qv_TradeLog SET SndStyle2 = ?, SndID = ?, PostStatus = 2 "
                                "WHERE RecID = ?"),
                 {sndStyle, sndId, recId});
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
        const qint64 recId = d::singleStagingRow(
            QStringLiteral("SELECT RecID FROM qv_TradeLog WHERE PostStatus = 2 AND TradeNO = ?"),
            tradeNo);
        if (recId < 0)
            continue;
        Db::exec(MainConnStr,
                 QStringLiteral("UPDATE qv_TradeLog SET SndStyle2 = '', SndID = '', PostStatus = 1 "
                                "WHERE RecID = ?"),
                 {recId});
    }
    tx.commit();
}
