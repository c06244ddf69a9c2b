/*
 * Sums the charged and the paid postage of a shipping period from the kept day rows in one query,
 * optionally for one shop.
 */
#include "statistics/PostageProfit.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "statistics/OrderDayTotals.h"
#include "statistics/StatisticsChoices.h"

#include <QSqlRecord>

PostageProfit ComputePostageProfit(const LedgerPeriod &period, const QString &shop)
{
    BoundSql rows = OrderDaysRows(DateBasis::ShippingDate, period, KeptOrders::AnyState);
    QString sql = QStringLiteral("SELECT %1, %2 FROM zt_Trade_days k WHERE ")
                      .arg(OrderDaysSums(QStringLiteral("PostFee")),
                           OrderDaysSums(QStringLiteral("PostFee2"))) +
                  rows.sql;
    // The shop's value follows the three already bound, matching its place in the text.
    if (shop != EveryOne) {
        sql += QStringLiteral(" AND k.Shop = ?");
        rows.values << shop;
    }
    // An aggregate without GROUP BY returns one row even when nothing matches, its sums then NULL.
    const QSqlRecord sums = Db::selectFirst(MainConnStr, sql, rows.values).value_or(QSqlRecord());
    return {OrderDaysFigure(sums, QStringLiteral("PostFee")).money(),
            OrderDaysFigure(sums, QStringLiteral("PostFee2")).money()};
}
