#include "statistics/PostageProfit.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "statistics/OrderDayTotals.h"
#include "statistics/StatisticsChoices.h"

#include <QSqlRecord>

PostageProfit ComputePostageProfit(const LedgerPeriod &period, const QString &shop)
{
    BoundSql rows = OrderDaysRows(DateBasis::ShippingDate, period, KeptOrders::AnyState);
    QString sql = QStringLiteral("SELECT %1 AS Sum1, %2 AS Sum2 FROM zt_Trade_days k WHERE ")
                      .arg(OrderDaysSum(QStringLiteral("PostFee")),
                           OrderDaysSum(QStringLiteral("PostFee2"))) +
                  rows.sql;
    if (shop != EveryOne) {
        sql += QStringLiteral(" AND k.Shop = ?");
        rows.values << shop;
    }
    const QSqlRecord sums = Db::selectFirst(MainConnStr, sql, rows.values).value_or(QSqlRecord());
    return {Db::ToCurrency(sums.value(QStringLiteral("Sum1")).toDouble()),
            Db::ToCurrency(sums.value(QStringLiteral("Sum2")).toDouble())};
}
