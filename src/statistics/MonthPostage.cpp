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
    // The kept days' postage in its two whole numbers, summed into the months before they are put
    // together.
    const BoundSql shipped = OrderDaysRows(DateBasis::ShippingDate, first, end);
    const QList<QList<double>> orders =
        SumIntoPeriods(Db::select(MainConnStr,
                                  QStringLiteral("SELECT k.\"Day\", ") +
                                      OrderDaysSums(QStringLiteral("PostFee2")) +
                                      QStringLiteral(" FROM zt_Trade_days k WHERE ") + shipped.sql +
                                      QStringLiteral(" GROUP BY k.\"Day\""),
                                  shipped.values),
                       periods, 2);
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
    for (qsizetype i = 0; i < periods.size(); ++i) {
        const double kept = OrderDaysFigure(QStringLiteral("PostFee2"), qint64(orders.at(0).at(i)),
                                            qint64(orders.at(1).at(i)));
        postage.append(Db::ToCurrency(kept) + Db::ToCurrency(exchanges.at(i)));
    }
    return postage;
}
