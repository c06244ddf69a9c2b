/*
 * Sets up the month-range chart window with two rows of bars, whose figures come straight from
 * ReadMonthFigures.
 */
#include "statistics/StaMonth.h"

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

TForm_staMonth::TForm_staMonth(QWidget *parent)
    : MonthRangeChartWindow(stamonth_detail::profile(), parent)
{
    setObjectName(QStringLiteral("Form_staMonth"));
    // The indexes follow the order of the row entries in the profile; reordering those means
    // changing these too.
    Series1 = row(0);
    Series2 = row(1);
}
