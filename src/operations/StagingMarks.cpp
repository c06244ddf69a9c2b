#include "operations/StagingMarks.h"

#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"

#include <QSqlRecord>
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

double GetShopCostRate(const QString &shopName, double amount)
{
    const QVariant rate = Db::scalar(
        MainConnStr,
        QStringLiteral("SELECT CostRate FROM zt_Shop WHERE Name = ? ORDER BY RecID LIMIT 1"),
        {shopName});
    return Db::ToCurrency(rate.toDouble()) * amount;
}

bool GetRefuseBlackList()
{
    const QVariant refuse = Db::scalar(
        MainConnStr,
        QStringLiteral("SELECT bRefuseBlackList FROM zt_baseInfo ORDER BY RecID LIMIT 1"));
    return refuse.toInt() != 0;
}

int FindOrCreateOrderCustomer(const QString &nickname, const QString &name, const QString &city,
                              const QString &email, const QString &tel, const QString &adr,
                              const QString &zip, const QString &province, const QString &area)
{
    const Db::Rows rows =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT blacklist FROM zt_Customer WHERE customerID = ? "
                                  "ORDER BY RecID LIMIT 1"),
                   {nickname});
    if (rows.isEmpty()) {
        Db::insertRow(MainConnStr, QStringLiteral("zt_Customer"),
                      {{QStringLiteral("customerID"), nickname},
                       {QStringLiteral("py"), GetPinyinInitials(name)},
                       {QStringLiteral("Name"), name},
                       {QStringLiteral("City"), city},
                       {QStringLiteral("eMail"), email},
                       {QStringLiteral("Tel"), tel},
                       {QStringLiteral("Adr"), adr},
                       {QStringLiteral("Zip"), zip},
                       {QStringLiteral("RegTime"), Clock::dateText(Clock::today())},
                       {QStringLiteral("province"), province},
                       {QStringLiteral("Area"), area},
                       {QStringLiteral("Operator"), QStringLiteral("蜘蛛")}});
        return 1;
    }
    if (rows.first().value(0).toInt() != 0 && GetRefuseBlackList()) {
        dialogs().message(QStringLiteral("黑名单客户，被阻止！"));
        return 0;
    }
    return 1;
}
