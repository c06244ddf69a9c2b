/*
 * Turns category rows into pie slices, dropping values that fail the test and colouring the rest
 * from one fixed cycle.
 */
#include "statistics/ChartSlices.h"

const QList<QColor> &ChartColourCycle()
{
    static const QList<QColor> cycle = {
        QColor(255, 0, 0),     QColor(0, 255, 255),   QColor(0, 0, 255),     QColor(128, 128, 128),
        QColor(255, 0, 255),   QColor(255, 255, 0),   QColor(0, 128, 0),     QColor(0, 255, 0),
        QColor(192, 192, 192), QColor(128, 0, 0),     QColor(0, 0, 128),     QColor(128, 128, 0),
        QColor(128, 0, 128),   QColor(0, 0, 0),       QColor(192, 192, 192), QColor(0, 128, 128),
        QColor(255, 255, 255), QColor(128, 128, 128),
    };
    return cycle;
}

QList<PieSlice> SlicesOfCategories(const QList<ChartCategory> &categories, SliceTest test)
{
    const QList<QColor> &cycle = ChartColourCycle();
    QList<PieSlice> slices;
    for (qsizetype position = 0; position < categories.size(); ++position) {
        const ChartCategory &category = categories.at(position);
        // A negative value such as -5 gets a slice under NotZero but not under AboveZero.
        const bool passes = test == SliceTest::AboveZero ? category.value > 0 : category.value != 0;
        // Skipped categories still use up their colour: values 5, 0, 3 give slices with colours 0
        // and 2, and position 18 starts again at 0.
        if (passes)
            slices.append({category.label, category.value, cycle.at(position % cycle.size())});
    }
    return slices;
}
