#include "core/KeptFigures.h"

#include "core/KeptForm.h"

#include <limits>

KeptSum::KeptSum(const QVariant &hi, const QVariant &lo, const QVariant &out)
    : m_units(Db::CurrencySumUnits(hi, lo))
    , m_out(out.toLongLong())
{}

KeptSum &KeptSum::operator+=(const KeptSum &other)
{
    m_units += other.m_units;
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
    return qint64(m_units / KeptUnit);
}

qint64 KeptSum::lo() const
{
    return qint64(m_units % KeptUnit);
}

MoneyFigure FigureShared(const MoneyFigure &figure, qint64 parts)
{
    if (figure.beyondReach())
        return figure;
    if (parts == 0)
        return MoneyFigure();
    const __int128 units = figure.tenThousandths();
    const bool negative = (units < 0) != (parts < 0);
    const __int128 size = units < 0 ? -units : units;
    const __int128 over = parts < 0 ? -__int128(parts) : __int128(parts);
    __int128 quotient = size / over;
    const __int128 rest = size % over;
    if (rest * 2 > over || (rest * 2 == over && quotient % 2 != 0))
        ++quotient;
    return MoneyFigure::fromTenThousandths(negative ? -quotient : quotient);
}

KeptSum KeptSumAt(const Db::RowSet &rows, int row, const QString &figure)
{
    const QStringList columns = KeptColumns(figure);
    return {rows.value(row, columns.at(0)), rows.value(row, columns.at(1)),
            rows.value(row, columns.at(2))};
}

KeptSum KeptSumOf(const QSqlRecord &record, const QString &figure)
{
    const QStringList columns = KeptColumns(figure);
    return {record.value(columns.at(0)), record.value(columns.at(1)), record.value(columns.at(2))};
}

Db::RowSet WithKeptFigures(const Db::RowSet &rows, const QStringList &figures)
{
    // Each shown column: the read column it is, or the figure whose sums start there.
    struct Shown
    {
        int column = -1;
        QString figure;
    };
    QList<Shown> shown;
    QStringList names;
    QStringList parts;
    for (const QString &figure : figures) {
        const QStringList columns = KeptColumns(figure);
        parts << columns.at(1).toCaseFolded() << columns.at(2).toCaseFolded();
    }
    for (int column = 0; column < rows.columnCount(); ++column) {
        const QString name = rows.columnNames().at(column);
        Shown cell{column, QString()};
        for (const QString &figure : figures) {
            if (name.compare(KeptColumns(figure).at(0), Qt::CaseInsensitive) == 0)
                cell.figure = figure;
        }
        if (cell.figure.isEmpty() && parts.contains(name.toCaseFolded()))
            continue;
        shown.append(cell);
        names.append(cell.figure.isEmpty() ? name : cell.figure);
    }
    return rows.withCells(names, [&shown](const Db::RowSet &read, int row) {
        QVariantList cells;
        cells.reserve(shown.size());
        for (const Shown &cell : shown)
            cells.append(cell.figure.isEmpty()
                             ? read.value(row, cell.column)
                             : QVariant::fromValue(KeptSumAt(read, row, cell.figure).money()));
        return cells;
    });
}
