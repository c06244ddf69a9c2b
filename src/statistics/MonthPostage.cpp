#include "statistics/MonthPostage.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "statistics/MonthRange.h"
#include "statistics/OrderDayTotals.h"

QList<double> MonthPostage(const QList<MonthSpan> &periods)
{
    if (periods.isEmpty())
        return {};
    const QString first = periods.first().start;
    const QString end = periods.last().end;
    // The kept days' postage in whole units, summed into the months before it is scaled.
    const BoundSql shipped = OrderDaysRows(DateBasis::ShippingDate, first, end);
    const QList<double> orders =
        SumIntoPeriods(Db::select(MainConnStr,
                                  QStringLiteral("SELECT k.\"Day\", sum(k.PostFee2) "
                                                 "FROM zt_Trade_days k WHERE ") +
                                      shipped.sql + QStringLiteral(" GROUP BY k.\"Day\""),
                                  shipped.values),
                       periods, 1)
            .first();
    const QList<double> exchanges =
        SumIntoPeriods(Db::select(MainConnStr,
                                  QStringLiteral("SELECT sndDate, sum(PostFee) FROM "
                                                 "zt_ExchangePurchase WHERE sndDate >= ? AND "
                                                 "sndDate < ? GROUP BY sndDate"),
                                  {first, end}),
                       periods, 1)
            .first();
    const double unit = OrderDaysUnit(QStringLiteral("PostFee2"));
    QList<double> postage;
    postage.reserve(periods.size());
    for (qsizetype i = 0; i < periods.size(); ++i)
        postage.append(Db::ToCurrency(orders.at(i) / unit) + Db::ToCurrency(exchanges.at(i)));
    return postage;
}
