#include "statistics/PostageProfit.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "statistics/StatisticsChoices.h"

#include <QSqlRecord>

PostageProfit ComputePostageProfit(const LedgerPeriod &period, const QString &shop)
{
    QString sql = QStringLiteral("SELECT sum(PostFee) AS Sum1, sum(PostFee2) AS Sum2 "
                                 "FROM zt_Trade WHERE sndTime >= ? AND sndTime < ?");
    QVariantList values{period.startText(), period.endText()};
    if (shop != EveryOne) {
        sql += QStringLiteral(" AND Shop = ?");
        values << shop;
    }
    const QSqlRecord sums = Db::selectFirst(MainConnStr, sql, values).value_or(QSqlRecord());
    return {Db::ToCurrency(sums.value(QStringLiteral("Sum1")).toDouble()),
            Db::ToCurrency(sums.value(QStringLiteral("Sum2")).toDouble())};
}
