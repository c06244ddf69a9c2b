#include "statistics/MonthPostage.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "statistics/MonthRange.h"

QList<double> MonthPostage(const QList<MonthSpan> &periods)
{
    if (periods.isEmpty())
        return {};
    const QString first = periods.first().start;
    const QString end = periods.last().end;
    const QList<double> orders =
        SumIntoPeriods(Db::select(MainConnStr,
                                  QStringLiteral("SELECT sndTime, sum(PostFee2) FROM zt_Trade "
                                                 "WHERE bSnd = 1 AND sndTime >= ? AND sndTime < ? "
                                                 "GROUP BY sndTime"),
                                  {first, end}),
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
    QList<double> postage;
    postage.reserve(periods.size());
    for (qsizetype i = 0; i < periods.size(); ++i)
        postage.append(Db::ToCurrency(orders.at(i)) + Db::ToCurrency(exchanges.at(i)));
    return postage;
}
