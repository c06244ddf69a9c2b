/*
 * Settles a shop's staged orders in one transaction: paid rows are classed, repeated numbers are
 * cut down, and rows without a key are deleted. The code here picks the rows or numbers and leaves
 * the writing to the staging operations. CheckStagedOrders holds the transaction and commits after
 * the last step.
 */
#include "intake/staging/StagedOrderCheck.h"

#include "core/AppGlobals.h"
#include "operations/DownloadLog.h"
#include "operations/Staging.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

namespace stagedordercheck_detail {

void classPaidOrders(const QString &shopName)
{
    // Read once, so that a run across midnight judges every row by the same day.
    const QDate today = Clock::today();
    for (const PaidRowToClass &row : PaidRowsToClass(shopName))
        ClassPaidRow(row, IsInOrderCheckList(row.TradeNO), today);
}

// Answers whether the shop had a number staged more than once.
bool removeDuplicates(const QString &shopName)
{
    // Repeats are counted within this shop, so a number staged once here and once elsewhere is not
    // picked. count(TradeNO) skips nulls, so rows without a number never form a group.
    const Db::Rows numbers =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT TradeNO FROM qv_TradeLog WHERE ShopName = ? "
                                  "GROUP BY TradeNO HAVING count(TradeNO) > 1"),
                   {shopName});
    for (const QSqlRecord &number : numbers)
        RemoveDuplicateStagedRows(number.value(0).toString());
    return !numbers.isEmpty();
}

void removeRowsWithoutKey(const QString &shopName)
{
    DeleteKeylessPaidRows(shopName);
}

} // namespace stagedordercheck_detail

void CheckStagedOrders(const QString &shopName)
{
    namespace d = stagedordercheck_detail;
    Db::Transaction tx(MainConnStr);
    d::classPaidOrders(shopName);
    if (d::removeDuplicates(shopName)) {
        const QString event = QStringLiteral("处理重复订单");
        WriteLogRow(event, shopName, event);
    }
    d::removeRowsWithoutKey(shopName);
    tx.commit();
}

// With rows 4 and 9 submitted and row 7 shipped, 7 is kept; without row 7 it is 4.
int RemoveDuplicateStagedRows(const QString &tradeNo)
{
    // Deleting a copy that is already an order would let the next download stage the
    // platform order again, as a second order.
    const QVariant kept = Db::scalar(
        MainConnStr,
        QStringLiteral("SELECT RecID FROM qv_TradeLog WHERE TradeNO = ? "
                       "AND PostStatus IN (?, ?) ORDER BY PostStatus DESC, RecID LIMIT 1"),
        {tradeNo, PostStatusCode::Shipped, PostStatusCode::Posted});
    // When no copy has become an order the query gives no value, and -1 is passed in place of a
    // RecID.
    return DeleteStagedCopies(tradeNo, kept.isValid() ? kept.toLongLong() : -1);
}

bool IsInOrderCheckList(const QString &tradeNo)
{
    // Escaped so that a % or _ in the number matches only itself.
    return Db::exists(MainConnStr,
                      QStringLiteral("SELECT 1 FROM API_TBOrderCheck "
                                     "WHERE sTradeNO LIKE ? ESCAPE '\\'"),
                      {QStringLiteral("%") + Db::escapeLike(tradeNo) + QStringLiteral("%")});
}
