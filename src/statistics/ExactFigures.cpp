/*
 * Carries a figure as two 64-bit parts and back, and divides it with a half going to the even
 * neighbour, all in 128-bit whole numbers so that no binary fraction enters.
 */
#include "statistics/ExactFigures.h"

namespace exactfigures_detail {

constexpr qint64 HiUnit = 10000000000LL;

} // namespace exactfigures_detail

MoneyFigure FigureOfParts(const QVariant &hi, const QVariant &lo)
{
    return MoneyFigure::fromTenThousandths(__int128(hi.toLongLong()) * exactfigures_detail::HiUnit +
                                           lo.toLongLong());
}

FigureParts PartsOfFigure(const MoneyFigure &figure)
{
    using namespace exactfigures_detail;
    const __int128 units = figure.tenThousandths();
    // Both parts take the figure's sign: -1 ten-thousandth becomes hi 0 and lo -1.
    return {qint64(units / HiUnit), qint64(units % HiUnit)};
}

MoneyFigure FigureDividedBy(const MoneyFigure &figure, qint64 count)
{
    if (figure.beyondReach() || count < 1)
        return figure;
    const __int128 units = figure.tenThousandths();
    __int128 quotient = units / count;
    const __int128 remainder = units % count;
    const __int128 twice = (remainder < 0 ? -remainder : remainder) * 2;
    // With a count of 2, 5 units stay at 2 and 7 units go from 3 to 4; a negative figure steps
    // down instead.
    if (twice > count || (twice == count && quotient % 2 != 0))
        quotient += units < 0 ? -1 : 1;
    return MoneyFigure::fromTenThousandths(quotient);
}
