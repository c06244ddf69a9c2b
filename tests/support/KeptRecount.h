#pragma once

#include <QString>
#include <QVariant>

#include <map>
#include <string>
#include <vector>

// The tables kept by triggers for the statistics (core/KeptForm.h), counted again here from the
// order and bill rows of the main file, independently of the triggers' SQL: each figure of each
// group in whole units (ten-thousandths, or milliseconds for the days from registration) in 128
// bits, with the number of its parts beyond the kept form, by the rule the form states.
namespace keptrecount {

using Units = __int128;

// The ten-thousandths of a stored value within the largest amount, as the money rule reads it
// (MoneyFigure::of).
Units UnitsOf(double value);
// The product of whole ten-thousandths (two or three factors) rounded half to even to the
// ten-thousandth.
Units ProductOf(const std::vector<Units> &factors);
// "-123.4567" for units, in plain digits.
std::string TextOf(Units units);

struct Figure
{
    Units units = 0;
    long long out = 0; // parts beyond the kept form
    bool operator==(const Figure &) const = default;
};

// The part of a difference, and of a product of whole ten-thousandths (the first factor a
// difference already taken, if it is one), as the kept form holds them: beyond the form when a
// value or the result lies beyond the largest amount (a product by the rule's floating-point
// test).
Figure DifferencePart(Units a, Units b);
Figure ProductPart(const std::vector<Units> &factors);

struct Row
{
    long long count = 0; // Lines or Orders
    std::vector<Figure> figures;
    bool operator==(const Row &) const = default;
};

// A kept table's rows by their keys ("|"-joined; texts compared as the table compares them,
// a NULL text as "<none>").
using Rows = std::map<std::string, Row>;

// The rows `table` should hold, counted from the base rows of the main file (MainConnStr), its
// figures in the order of KeptFigureNames.
Rows Recount(const QString &table);
// The rows `table` holds. Fails the current test where a figure's columns are not whole numbers
// or its X_lo is not below KeptUnit.
Rows Kept(const QString &table);

std::string Describe(const Rows &rows);

} // namespace keptrecount
