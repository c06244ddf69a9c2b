#pragma once

#include "core/MoneyText.h"

#include <QList>
#include <QStringList>

#include <ostream>

// A figure as a failed check prints it: its text.
inline void PrintTo(const MoneyFigure &figure, std::ostream *out)
{
    *out << figure.text().toStdString();
}

namespace shownfigures {

inline QList<MoneyFigure> figuresOf(std::initializer_list<double> amounts)
{
    QList<MoneyFigure> figures;
    for (const double amount : amounts)
        figures << MoneyFigure::of(amount);
    return figures;
}

} // namespace shownfigures
