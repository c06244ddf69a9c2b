#include "statistics/sta_PostageMonth.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

namespace stapostagemonth_detail {

QList<QList<double>> postageRow(const QList<MonthSpan> &periods)
{
    return {MonthPostage(periods)};
}

const MonthRangeChartProfile &profile()
{
    static const MonthRangeChartProfile profile{
        QStringLiteral("邮资月度统计"),
        QStringLiteral("邮资月度统计"),
        QStringLiteral("邮资月度统计("),
        QStringLiteral(")"),
        QStringLiteral("至"),
        {{QStringLiteral("邮资"), QColor(255, 0, 0)}},
        &postageRow,
        true,
    };
    return profile;
}

} // namespace stapostagemonth_detail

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

TForm_sta_PostageMonth::TForm_sta_PostageMonth(QWidget *parent)
    : MonthRangeChartWindow(stapostagemonth_detail::profile(), parent)
{
    setObjectName(QStringLiteral("Form_sta_PostageMonth"));
    Series1 = row(0);
}
