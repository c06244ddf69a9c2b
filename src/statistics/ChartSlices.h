#pragma once

#include <QColor>
#include <QList>
#include <QString>

// How the pie charts of the statistics turn their categories into slices. A category keeps the
// colour of its place in the category list, whether or not the categories before it got a
// slice, so a shop or class keeps its colour from one run to the next.

// The 18 colours the pies cycle through, in order (silver and gray come twice, white is one).
const QList<QColor> &ChartColourCycle();

// One category row of a pie and its value, in the order its list gives them.
struct ChartCategory
{
    QString label;
    double value = 0;
};

// Which values get a slice: every value but zero, or only values above zero.
enum class SliceTest { NotZero, AboveZero };

struct PieSlice
{
    QString label;
    double value = 0;
    QColor colour;

    bool operator==(const PieSlice &) const = default;
};

// The slices of `categories`: one for each value that passes `test`, coloured by its
// category's position modulo 18.
QList<PieSlice> SlicesOfCategories(const QList<ChartCategory> &categories, SliceTest test);
