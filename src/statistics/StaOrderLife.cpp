/*
 * Sets up the month-range chart window with three rows of average days, which cycleRows computes
 * from the order sums of the periods.
 */
#include "statistics/StaOrderLife.h"

namespace staorderlife_detail {

// In the legend's order: completion, shipping, payment.
QList<QList<MoneyFigure>> cycleRows(const QList<MonthSpan> &periods)
{
    // All three rows exist before the loop and each set of sums adds one figure to each, so they
    // stay equally long: two sets give three lists of two.
    QList<QList<MoneyFigure>> rows(3);
    for (const OrderCycleSums &sums : ReadOrderCycles(periods)) {
        rows[0].append(MoneyFigure::of(AverageDaysToFinish(sums)));
        rows[1].append(MoneyFigure::of(AverageDaysToShipping(sums)));
        rows[2].append(MoneyFigure::of(AverageDaysToPayment(sums)));
    }
    return rows;
}

const MonthRangeChartProfile &profile()
{
    static const MonthRangeChartProfile profile{
        QStringLiteral("订单处理周期"),
        QStringLiteral("订单处理周期"),
        QStringLiteral("订单处理周期("),
        QStringLiteral(")(天)"),
        QStringLiteral("至"),
        {{QStringLiteral("登记-完成"), QColor(255, 0, 0)},
         {QStringLiteral("登记-发货"), QColor(255, 255, 0)},
         {QStringLiteral("登记-收款"), QColor(0, 128, 0)}},
        &cycleRows,
        false,
    };
    return profile;
}

} // namespace staorderlife_detail

TForm_staOrderLife::TForm_staOrderLife(QWidget *parent)
    : MonthRangeChartWindow(staorderlife_detail::profile(), parent)
{
    setObjectName(QStringLiteral("Form_staOrderLife"));
    // The numbers in the names do not follow the rows: Series3 is the middle row, shipping, and
    // Series2 the last, payment.
    Series1 = row(0);
    Series3 = row(1);
    Series2 = row(2);
}
