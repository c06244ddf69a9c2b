#include "statistics/StaMonth.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

namespace stamonth_detail {

const MonthRangeChartProfile &profile()
{
    static const MonthRangeChartProfile profile{
        QStringLiteral("月经营历程"),
        QStringLiteral("月度经营历程"),
        QStringLiteral("月经营历程("),
        QStringLiteral(")"),
        QStringLiteral("至"),
        {{QStringLiteral("销售额"), QColor(255, 0, 0)},
         {QStringLiteral("毛利"), QColor(0, 128, 0)}},
        &ReadMonthFigures,
        false,
    };
    return profile;
}

} // namespace stamonth_detail

QList<QList<double>> ReadMonthFigures(const QList<MonthSpan> &periods)
{
    if (periods.isEmpty())
        return {{}, {}};
    const QString first = periods.first().start;
    const QString end = periods.last().end;
    // The stage is kept out of the index choice (+): the finish date's index reads the
    // period alone, the stage's every complete order.
    const QList<QList<double>> orders = SumIntoPeriods(
        Db::select(MainConnStr,
                   QStringLiteral("SELECT overTime, sum((RcvValue - drawbackValue) * Rate), "
                                  "sum(Profit) FROM zt_Trade WHERE +TradeStatus = ? "
                                  "AND overTime >= ? AND overTime < ? GROUP BY overTime"),
                   {QStringLiteral("交易完成"), first, end}),
        periods, 2);
    const QList<QList<double>> exchanges = SumIntoPeriods(
        Db::select(MainConnStr,
                   QStringLiteral("SELECT ChargeDate, sum((Money_IN - Money_OUT + Postage_IN) * "
                                  "Rate), sum(Profit) FROM zt_ExchangePurchase "
                                  "WHERE curStatus = ? AND ChargeDate >= ? AND ChargeDate < ? "
                                  "GROUP BY ChargeDate"),
                   {QStringLiteral("已结算"), first, end}),
        periods, 2);
    QList<QList<double>> figures(2, QList<double>(periods.size(), 0.0));
    for (int f = 0; f < 2; ++f) {
        for (qsizetype i = 0; i < periods.size(); ++i)
            figures[f][i] =
                Db::ToCurrency(orders.at(f).at(i)) + Db::ToCurrency(exchanges.at(f).at(i));
    }
    return figures;
}

TForm_staMonth::TForm_staMonth(QWidget *parent)
    : MonthRangeChartWindow(stamonth_detail::profile(), parent)
{
    setObjectName(QStringLiteral("Form_staMonth"));
    Series1 = row(0);
    Series2 = row(1);
}
