/*
 * Describes a chart of postage per month with a single red series and hands it to
 * MonthRangeChartWindow, which calls postageRow for the figures.
 */
#include "statistics/sta_PostageMonth.h"

namespace stapostagemonth_detail {

QList<QList<MoneyFigure>> postageRow(const QList<MonthSpan> &periods)
{
    // The outer list holds one entry per series, so its single row matches the single legend entry
    // in the profile.
    return {MonthPostage(periods)};
}

const MonthRangeChartProfile &profile()
{
    // Static, because a reference to it is returned and must outlive the call.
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

TForm_sta_PostageMonth::TForm_sta_PostageMonth(QWidget *parent)
    : MonthRangeChartWindow(stapostagemonth_detail::profile(), parent)
{
    setObjectName(QStringLiteral("Form_sta_PostageMonth"));
    Series1 = row(0);
}
