/*
 * Reads a pie series back as plain label, value and colour rows in series order, so that a test
 * can compare a whole chart with an expected list.
 */
#pragma once

#include <QColor>
#include <QList>
#include <QPieSeries>
#include <QPieSlice>
#include <QString>

#include <ostream>

namespace charttest {

// The colour a pie slice was given: the outer colour of its gradient, or its plain colour.
inline QColor sliceColour(const QPieSlice *slice)
{
    // gradient() is null for a plain brush; stops are ordered by position, so the last one is the
    // outermost.
    if (const QGradient *gradient = slice->brush().gradient())
        return gradient->stops().last().second;
    return slice->brush().color();
}

struct ShownSlice
{
    QString label;
    double value = 0;
    QColor colour;

    bool operator==(const ShownSlice &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShownSlice.
inline void PrintTo(const ShownSlice &slice, std::ostream *out)
{
    *out << slice.label.toStdString() << " " << slice.value << " "
         << slice.colour.name().toStdString();
}

inline QList<ShownSlice> shownSlices(const QPieSeries *series)
{
    QList<ShownSlice> shown;
    for (const QPieSlice *slice : series->slices())
        shown.append({slice->label(), slice->value(), sliceColour(slice)});
    return shown;
}

inline QStringList sliceLabels(const QPieSeries *series)
{
    QStringList labels;
    for (const QPieSlice *slice : series->slices())
        labels.append(slice->label());
    return labels;
}

} // namespace charttest
