#pragma once

#include "core/MoneyText.h"

#include <QVariant>

// The figures a statistics window shows, carried exactly from their read to the screen: a sum
// of amounts travels as two whole numbers, as the kept tables hold their sums and the scratch
// tables keep the figures they show (hi * 10^10 + lo ten-thousandths, each part within 64 bits
// however large the sum), and reaches a cell as a MoneyFigure.

// The figure of two parts as read; NULL parts (a sum over no row) count as 0.
MoneyFigure FigureOfParts(const QVariant &hi, const QVariant &lo);

struct FigureParts
{
    qint64 hi = 0;
    qint64 lo = 0;
};
FigureParts PartsOfFigure(const MoneyFigure &figure);

// `figure` shared among `count` orders (at least one), to the nearest ten-thousandth with a
// half to the even neighbour: an average at a currency column's places.
MoneyFigure FigureDividedBy(const MoneyFigure &figure, qint64 count);
