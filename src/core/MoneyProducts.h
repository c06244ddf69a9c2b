#pragma once

#include "core/MoneyText.h"

#include <QString>
#include <QVariantList>

// Products that make an amount: a line's quantity times its price, a stock's value, a count's
// loss at the average cost. Each is worked out on the digits of its factors, never in floating
// point, so that it is the same figure at 10^11 as at 10.

// The product of two numbers as they were written, rounded once, a half to the even neighbour,
// to the ten-thousandth: 3 × 1.23456 is 3.7037, 1.5 × 123456789012.3457 is 185185183518.5186.
// A number below 2^37 counts with every place of the shortest decimal form that reads back as
// it; from there on, where the money rule takes only four places of a typed number, as the
// amount a currency column keeps; the product of those texts is DecimalProduct's. A factor that
// is not finite, or a product past 10^20, gives a figure beyond every range.
MoneyFigure WrittenProduct(double a, double b);
// The same with a figure as the first factor, taken as its digits stand.
MoneyFigure WrittenProduct(const MoneyFigure &a, double b);

// A sum of products of figures, each product kept with all its eight places and the sum
// rounded once: the value of several lines "added up unrounded".
class ProductSum
{
public:
    void add(const MoneyFigure &a, const MoneyFigure &b);
    // The sum in hundred-millionths; meaningful unless beyond().
    __int128 hundredMillionths() const { return m_units; }
    // True when a product lay past 10^20 (or a factor beyond every range).
    bool beyond() const { return m_beyond; }
    // The sum rounded to the ten-thousandth, a half to the even neighbour.
    MoneyFigure total() const;

private:
    __int128 m_units = 0;
    bool m_beyond = false;
};

// The sum over rows of the products of two currency columns, exact, in SQL. Each row's product
// is worked out on whole ten-thousandths in 64 bits and summed in two parts; where one takes
// more room (a product past some ten million, or a value past 2^37), the rows are read again,
// split into parts small enough for any product. `a` and `b` are columns or expressions the
// program chose, never user input, over `table` and its condition `where` (SQL after WHERE, or
// empty); a NULL counts as 0, a value no currency column holds (times one that is not 0) makes
// the sum beyond every range.
//
// ProductSumTerms gives ProductSumTermCount terms of a select list over the FROM that
// ProductSumSource gives (which also passes `also`, named select terms over the table, on to
// the outer select). The condition stands twice in the statement, the terms' first: its
// values are bound twice.
constexpr int ProductSumTermCount = 3;
QString ProductSumTerms(const QString &a, const QString &b, const QString &table,
                        const QString &where);
QString ProductSumSource(const QString &a, const QString &b, const QString &table,
                         const QString &where, const QString &also = QString());
// The figure from the ProductSumTermCount values starting at `first`.
MoneyFigure ProductSumOf(const QVariantList &values, int first);
