/*
 * Takes orders out of work: one on request, all waiting ones past an age limit, or for good by
 * deletion. Each function checks the stage stored in the database before it changes anything,
 * because the caller's list may be out of date. Every order gets its own transaction, committed as
 * the last step, so in a batch the orders already done stay cancelled if a later one fails.
 */
#include "order/review/OrderCancel.h"

#include "core/AppGlobals.h"
#include "operations/OrderRow.h"
#include "operations/StockReservations.h"
#include "operations/TradeLog.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"

#include <QDateTime>
#include <QSqlRecord>

namespace ordercancel_detail {

const QString CancelledStage = QStringLiteral("交易取消");
const QString WaitingStage = QStringLiteral("确认订单");

// The time an order without a readable order time counts from.
QDateTime dateZero()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// Whole days from `from` to `to`, truncated toward zero. Counted on the wall clock, as order
// times are stored: a change to or from summer time moves no order across a day.
qint64 wholeDaysBetween(const QDateTime &from, const QDateTime &to)
{
    // From the 1st at 18:00 to the 3rd at 12:00 this gives 172800 - 21600 = 151200 seconds, hence
    // 1 whole day. secsTo is negative when the time of day is earlier, which corrects the day
    // count.
    const qint64 seconds = (to.date().toJulianDay() - from.date().toJulianDay()) * 86400 +
                           from.time().secsTo(to.time());
    return seconds / 86400;
}

} // namespace ordercancel_detail

QString CancelTrade(const QString &key)
{
    using namespace ordercancel_detail;
    // Opened before the read, so that the checks and the changes belong to the same transaction.
    Db::Transaction tx(MainConnStr);
    const Db::Rows found = Db::select(
        MainConnStr,
        QStringLiteral("select RecID,bSnd,bRcv,TradeStatus,TradeNO from zt_Trade where ID=? "
                       "order by RecID limit 1"),
        {key});
    if (found.isEmpty())
        return QStringLiteral("订单不存在!");
    const QSqlRecord &order = found.first();
    const QString stage = order.value(QStringLiteral("TradeStatus")).toString();
    const QString number = order.value(QStringLiteral("TradeNO")).toString();
    if (stage == CancelledStage)
        return QStringLiteral("订单:%1已经被取消，不能重复操作!").arg(number);
    if (order.value(QStringLiteral("bSnd")).toBool() ||
        order.value(QStringLiteral("bRcv")).toBool())
        return QStringLiteral("订单:%1已经结算或出库，不能取消!").arg(number);
    // The stage change, the log entry and the release of reservations take effect together at the
    // commit.
    ChangeOrderStage(key, stage, CancelledStage, {}, true);
    AddTradeLog(key, QStringLiteral("取消订单"));
    ReleaseTradeReservations(key);
    tx.commit();
    return QString();
}

int CancelWaitingOrders(int days, const QDateTime &now, const CancelBatchProgress &progress)
{
    using namespace ordercancel_detail;
    const Db::Rows waiting = Db::select(
        MainConnStr,
        QStringLiteral("select ID,TradeTime from zt_Trade where TradeStatus=? and bSnd=0 and "
                       "bRcv=0 order by RecID"),
        {WaitingStage});
    // Either callback may be left empty. `begin` gets the number of orders examined, not the
    // number to be cancelled.
    if (progress.begin)
        progress.begin(int(waiting.size()));
    int cancelled = 0;
    for (const QSqlRecord &order : waiting) {
        QDateTime placed = Clock::parseDateTime(order.value(1).toString());
        // The fallback date makes such an order tens of thousands of days old, so any ordinary
        // limit cancels it.
        if (!placed.isValid())
            placed = dateZero();
        // Strictly greater: with `days` 3, an order aged 3 days 23 hours stays and one aged 4 days
        // goes.
        if (wholeDaysBetween(placed, now) > days) {
            const QString key = order.value(0).toString();
            Db::Transaction tx(MainConnStr);
            // Only an order still waiting: one settled or cancelled meanwhile stays as it is.
            if (ChangeOrderStage(key, WaitingStage, CancelledStage, {}, true)) {
                ReleaseTradeReservations(key);
                tx.commit();
                ++cancelled;
            }
        }
        // Reported for every order looked at, including those too young or no longer waiting.
        if (progress.step)
            progress.step();
    }
    return cancelled;
}

DeleteOutcome DeleteOrder(const QString &key, const QString &stage)
{
    using namespace ordercancel_detail;
    // Refused by the caller's stage alone, before the database is touched.
    if (stage != CancelledStage && stage != QStringLiteral("交易完成"))
        return DeleteOutcome::WrongStage;
    Db::Transaction tx(MainConnStr);
    const Db::Rows found = Db::select(
        MainConnStr, QStringLiteral("select TradeStatus from zt_Trade where ID=?"), {key});
    if (found.isEmpty())
        return DeleteOutcome::Gone;
    // The query has no limit, so every row found under this ID must still be in the expected
    // stage; a single one that differs stops the deletion.
    for (const QSqlRecord &order : found) {
        if (order.value(0).toString() != stage)
            return DeleteOutcome::Changed;
    }
    DeleteOrderWithLines(key);
    tx.commit();
    return DeleteOutcome::Deleted;
}
