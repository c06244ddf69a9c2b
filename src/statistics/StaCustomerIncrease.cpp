/*
 * Sets up the month-range chart window for a single row of bars, with growthRow supplying the
 * figures.
 */
#include "statistics/StaCustomerIncrease.h"

namespace stacustomerincrease_detail {

// The outer list holds one list per row of bars, so counts of 4, 0 and 7 give {{4, 0, 7}}.
QList<QList<MoneyFigure>> growthRow(const QList<MonthSpan> &periods)
{
    QList<MoneyFigure> counts;
    for (const double count : ReadNewCustomers(periods))
        counts.append(MoneyFigure::of(count));
    return {counts};
}

const MonthRangeChartProfile &profile()
{
    // Static, so the reference handed to the base class outlives the window.
    static const MonthRangeChartProfile profile{
        QStringLiteral("新增客户情况"),
        QStringLiteral("新增客户情况"),
        QStringLiteral("月度新增客户情况("),
        QStringLiteral(")"),
        QStringLiteral("--"),
        {{QStringLiteral("新增客户"), QColor(255, 0, 0)}},
        &growthRow,
        false,
    };
    return profile;
}

} // namespace stacustomerincrease_detail

TForm_staCustomerIncrease::TForm_staCustomerIncrease(QWidget *parent)
    : MonthRangeChartWindow(stacustomerincrease_detail::profile(), parent)
{
    setObjectName(QStringLiteral("Form_staCustomerIncrease"));
    Series1 = row(0);
}
