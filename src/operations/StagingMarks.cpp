#include "operations/StagingMarks.h"

#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "operations/Staging.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"

#include <QSqlRecord>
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
        Db::exec(MainConnStr,
                 QStringLiteral("UPDATE qv_TradeLog SET SndStyle2 = ?, SndID = ?, PostStatus = ? "
                                "WHERE RecID = ?"),
                 {sndStyle, sndId, PostStatusCode::Shipped, recId});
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
        Db::exec(MainConnStr,
                 QStringLiteral("UPDATE qv_TradeLog SET SndStyle2 = '', SndID = '', PostStatus = ? "
                                "WHERE RecID = ?"),
                 {PostStatusCode::Posted, recId});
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
