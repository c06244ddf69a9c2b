#pragma once

#include "core/MoneyText.h"
#include "platform/db/Database.h"

#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

// A figure of the kept tables (core/KeptForm.h) read whole: the sums of its three columns over
// the rows read (KeptSums), put together exactly.
class KeptSum
{
public:
    KeptSum() = default;
    // The three sums as read; NULL (a sum over no row) counts as nothing.
    KeptSum(const QVariant &hi, const QVariant &lo, const QVariant &out);
    // A figure in the form: beyond every range, it counts as a part beyond the form.
    static KeptSum of(const MoneyFigure &figure);

    KeptSum &operator+=(const KeptSum &other);

    // True when a part summed lay beyond the form: the figure is beyond range.
    bool beyond() const { return m_out != 0; }
    // The figure in its units (ten-thousandths, or milliseconds); 0 when beyond.
    __int128 units() const { return beyond() ? 0 : m_units; }
    // The figure as an amount or a quantity: exact, or beyond every range.
    MoneyFigure money() const;
    // The days of a figure kept in milliseconds, as near as a double comes; NaN when beyond.
    double days() const;
    // The figure shared out over `parts` (an average), rounded half to even to the
    // ten-thousandth; 0 for no part.
    MoneyFigure per(qint64 parts) const;

    // The three whole numbers of the form (core/KeptForm.h), X_lo below KeptUnit.
    qint64 hi() const;
    qint64 lo() const;
    qint64 out() const { return m_out; }

private:
    __int128 m_units = 0;
    qint64 m_out = 0;
};

// `figure` shared out over `parts` (an average), rounded half to even to the ten-thousandth; 0
// for no part. A figure beyond every range stays so.
MoneyFigure FigureShared(const MoneyFigure &figure, qint64 parts);

// Where the sums of `figure` lie in rows read with KeptSums (its columns named by KeptColumns; a
// narrow read has X_lo alone): found once, for a reader of row after row.
class KeptSumColumns
{
public:
    KeptSumColumns(const Db::RowSet &rows, const QString &figure);
    KeptSum at(const Db::RowSet &rows, int row) const;

private:
    int m_hi;
    int m_lo;
    int m_out;
};

// The sums of `figure` in a row read with KeptSums (its columns named by KeptColumns).
KeptSum KeptSumAt(const Db::RowSet &rows, int row, const QString &figure);
KeptSum KeptSumOf(const QSqlRecord &record, const QString &figure);

// The rows with each of `figures`, read in the sums KeptSums names (of either kind of read),
// given as one cell named after it where its first sum stood: the exact figure as a MoneyFigure
// (QVariant::fromValue; toDouble() gives the nearest double, toString() the exact text), or for a
// figure beyond range a MoneyFigure beyond every range (beyondReach(): no text, value() NaN).
Db::RowSet WithKeptFigures(const Db::RowSet &rows, const QStringList &figures);
