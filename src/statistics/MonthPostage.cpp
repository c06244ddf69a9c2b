/*
 * Adds up postage per period from two sources: PostFee2 of the kept order days and PostFee of the
 * exchange records, both by shipping date. Each source is read once over the whole stretch from
 * the first start to the last end and then spread over the periods, so the periods have to be in
 * date order.
 */
#include "statistics/MonthPostage.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "statistics/ExchangeFigures.h"
#include "statistics/MonthRange.h"
#include "statistics/OrderDayTotals.h"

QList<MoneyFigure> MonthPostage(const QList<MonthSpan> &periods)
{
    QList<MoneyFigure> postage(periods.size());
    if (periods.isEmpty())
        return postage;
    const QString first = periods.first().start;
    const QString end = periods.last().end;
    // The kept days' postage summed exactly into the months.
    const BoundSql shipped = OrderDaysRows(DateBasis::ShippingDate, first, end);
    // One figure is asked for, so the first list is its sums, one per period in the order of the
    // periods.
    const QList<KeptSum> orders =
        SumKeptIntoPeriods(Db::selectRows(MainConnStr,
                                          QStringLiteral("SELECT k.\"Day\", ") +
                                              OrderDaysSums(QStringLiteral("PostFee2")) +
                                              QStringLiteral(" FROM zt_Trade_days k WHERE ") +
                                              shipped.sql + QStringLiteral(" GROUP BY k.\"Day\""),
                                          shipped.values),
                           periods, {QStringLiteral("PostFee2")})
            .first();
    for (qsizetype i = 0; i < periods.size(); ++i)
        postage[i] = orders.at(i).money();
    // Every exchange record shipped in a month, settled or not.
    for (const auto &[date, sums] :
         ReadExchangeSums(QStringLiteral("sndDate"),
                          {QStringLiteral("sndDate >= ? AND sndDate < ?"), {first, end}})) {
        // A date in a gap between two periods is within the range read but belongs to neither, and
        // is left out.
        const qsizetype i = PeriodOfDate(periods, date);
        if (i >= 0)
            postage[i] = postage.at(i) + sums.postFee;
    }
    return postage;
}
