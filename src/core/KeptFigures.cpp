/*
 * Puts figures summed in three columns back together as one 128-bit count of units and a count of
 * parts out of range, then turns them into amounts, days or averages. Column positions are looked
 * up once by KeptSumColumns, which WithKeptFigures uses to replace the sum columns of a whole row
 * set by one cell per figure; KeptSumOf reads a single record by name. Units stay whole numbers
 * while sums are added up, so rounding is left to the final conversion.
 */
#include "core/KeptFigures.h"

#include "core/KeptForm.h"

#include <QHash>

#include <limits>
#include <vector>

KeptSum::KeptSum(const QVariant &hi, const QVariant &lo, const QVariant &out)
    : m_units(Db::CurrencySumUnits(hi, lo))
    , m_out(out.toLongLong())
{}

KeptSum &KeptSum::operator+=(const KeptSum &other)
{
    m_units += other.m_units;
    // One part out of range makes the total beyond, whatever the units add up to.
    m_out += other.m_out;
    return *this;
}

MoneyFigure KeptSum::money() const
{
    return beyond() ? MoneyFigure::of(std::numeric_limits<double>::infinity())
                    : MoneyFigure::fromTenThousandths(m_units);
}

double KeptSum::days() const
{
    if (beyond())
        return std::numeric_limits<double>::quiet_NaN();
    // Whole days and the milliseconds left each exact in a double, then one rounding.
    constexpr qint64 perDay = 86400000;
    // 129600000 ms gives 1 + 43200000 / 86400000 = 1.5.
    return double(qint64(m_units / perDay)) + double(qint64(m_units % perDay)) / perDay;
}

MoneyFigure KeptSum::per(qint64 parts) const
{
    return FigureShared(money(), parts);
}

KeptSum KeptSum::of(const MoneyFigure &figure)
{
    KeptSum sum;
    if (figure.beyondReach())
        sum.m_out = 1;
    else
        sum.m_units = figure.tenThousandths();
    return sum;
}

qint64 KeptSum::hi() const
{
    // Division and remainder both truncate toward zero, so hi() * KeptUnit + lo() gives the units
    // back for negative figures too.
    return qint64(m_units / KeptUnit);
}

qint64 KeptSum::lo() const
{
    return qint64(m_units % KeptUnit);
}

MoneyFigure FigureShared(const MoneyFigure &figure, qint64 parts)
{
    // Tested before the zero parts, so a figure beyond range stays beyond even when shared over
    // none.
    if (figure.beyondReach())
        return figure;
    if (parts == 0)
        return MoneyFigure();
    const __int128 units = figure.tenThousandths();
    const bool negative = (units < 0) != (parts < 0);
    const __int128 size = units < 0 ? -units : units;
    // Widened before the sign is turned, as the lowest qint64 has no positive counterpart in 64
    // bits.
    const __int128 over = parts < 0 ? -__int128(parts) : __int128(parts);
    __int128 quotient = size / over;
    const __int128 rest = size % over;
    // Rounding works on the magnitude and the sign returns afterwards: 5 units over 2 stay at 2, 7
    // over 2 become 4, and -7 over 2 become -4.
    if (rest * 2 > over || (rest * 2 == over && quotient % 2 != 0))
        ++quotient;
    return MoneyFigure::fromTenThousandths(negative ? -quotient : quotient);
}

KeptSumColumns::KeptSumColumns(const Db::RowSet &rows, const QString &figure)
{
    const QStringList columns = KeptColumns(figure);
    m_hi = rows.columnIndex(columns.at(0));
    m_lo = rows.columnIndex(columns.at(1));
    m_out = rows.columnIndex(columns.at(2));
}

KeptSum KeptSumColumns::at(const Db::RowSet &rows, int row) const
{
    // A narrow read (KeptRead) has no X_hi and X_out: nothing there.
    const auto cell = [&rows, row](int column) {
        return column >= 0 ? rows.value(row, column) : QVariant();
    };
    return {cell(m_hi), rows.value(row, m_lo), cell(m_out)};
}

KeptSum KeptSumAt(const Db::RowSet &rows, int row, const QString &figure)
{
    return KeptSumColumns(rows, figure).at(rows, row);
}

KeptSum KeptSumOf(const QSqlRecord &record, const QString &figure)
{
    const QStringList columns = KeptColumns(figure);
    // A narrow read (KeptRead) has no X_hi and X_out: record.value() gives nothing for them.
    return {record.value(columns.at(0)), record.value(columns.at(1)), record.value(columns.at(2))};
}

Db::RowSet WithKeptFigures(const Db::RowSet &rows, const QStringList &figures)
{
    // Each shown column: the read column it is (kept as read), or the figure whose sums start
    // there (X_hi, or X_lo of a narrow read).
    QHash<QString, QString> figureOf; // a figure's columns, case-folded
    for (const QString &figure : figures) {
        for (const QString &column : KeptColumns(figure))
            figureOf.insert(column.toCaseFolded(), figure);
    }
    QStringList names;
    QList<int> columns;
    std::vector<KeptSumColumns> sums;
    QStringList started;
    for (int column = 0; column < rows.columnCount(); ++column) {
        const QString name = rows.columnNames().at(column);
        const QString figure = figureOf.value(name.toCaseFolded());
        if (figure.isEmpty()) {
            names.append(name);
            columns.append(column);
            continue;
        }
        // Columns X_hi, X_lo and X_out become a single X at the place of the first; the other two
        // are dropped here.
        if (started.contains(figure))
            continue;
        started.append(figure);
        names.append(figure);
        // A -1 marks a made column. Its entry in sums must be appended in the same order, because
        // the callback below picks it by the number of the made column.
        columns.append(-1);
        sums.emplace_back(rows, figure);
    }
    return rows.withColumns(names, columns, [&sums](const Db::RowSet &read, int row, int made) {
        return QVariant::fromValue(sums[size_t(made)].at(read, row).money());
    });
}
