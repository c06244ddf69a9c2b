#include "core/MoneyProducts.h"

#include "core/DecimalProduct.h"
#include "platform/db/CurrencyRange.h"

#include <QLocale>

#include <cmath>

namespace moneyproducts_detail {

// Figures reach 10^20: 10^24 ten-thousandths, 10^28 hundred-millionths.
constexpr __int128 ReachUnits = __int128(1000000000000LL) * 1000000000000LL;
constexpr __int128 ReachSquareUnits = ReachUnits * 10000;

__int128 absolute(__int128 value)
{
    return value < 0 ? -value : value;
}

__int128 powerOf10(int exponent)
{
    __int128 power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

MoneyFigure beyond(bool negative)
{
    return MoneyFigure::fromTenThousandths(negative ? -(ReachUnits + 1) : ReachUnits + 1);
}

// digits / 10^places, rounded half to even; digits >= 0.
__int128 roundedDown(__int128 digits, int places)
{
    const __int128 divisor = powerOf10(places);
    __int128 quotient = digits / divisor;
    const __int128 remainder = digits % divisor;
    if (remainder > divisor - remainder || (remainder == divisor - remainder && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

// The figure of a number of hundred-millionths, rounded half to even to the ten-thousandth.
MoneyFigure figureOf(__int128 hundredMillionths)
{
    const bool negative = hundredMillionths < 0;
    const __int128 units = roundedDown(absolute(hundredMillionths), 4);
    return MoneyFigure::fromTenThousandths(negative ? -units : units);
}

// From 2^37 on the money rule takes a number by its four places (ReadTypedMoney): there the
// shortest text of a double may have fewer places than were written.
constexpr double ByFourPlaces = 137438953472.0;

// Below 2^37 a number in the shortest decimal form that reads back as it (every place that was
// typed, 1.23456 or 123456789012.3457); from there on as the amount a currency column keeps, as
// far as figures reach.
QString writtenText(double value)
{
    const MoneyFigure kept = MoneyFigure::of(value);
    if (std::fabs(value) >= ByFourPlaces && !kept.beyondReach())
        return kept.text();
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The ten-thousandths of a currency column's value `x`: its whole part and its fraction taken
// apart, so that the value itself is never scaled (a double holds x × 10^4 inexactly from some
// 9 × 10^11 on); 0 for a value past the range, which is counted apart.
QString unitsOf(const QString &x)
{
    return QStringLiteral("CASE WHEN abs(%1) <= %2 THEN CAST(%1 AS INTEGER) * 10000 + "
                          "CAST(round((%1 - CAST(%1 AS INTEGER)) * 10000) AS INTEGER) ELSE 0 END")
        .arg(x, QString::number(qint64(Db::LargestCurrencyAmount)));
}

// The quick form: the whole ten-thousandths of each value, as x × 10^4 rounded (exact below
// 2^37, where a stored amount lies within a fifth of a unit of them), their product in 64 bits.
QString quickUnitsOf(const QString &x)
{
    return QStringLiteral("CAST(round(%1 * 10000) AS INTEGER)").arg(x);
}

// A product in the quick form leaves 64 bits, and so becomes a REAL in SQLite (and so does the
// sum of its parts), once it is past some 10^15 hundred-millionths: the room this factor takes.
// That is also where every value past 2^37 lands unless the other is 0, so that no product of
// an inexact unit count stays.
constexpr qint64 QuickRoom = 8192;

constexpr qint64 QuickSplit = 100000000;

// The parts form: four parts of a million each, the units of both factors as a3·10^18 +
// a2·10^12 + a1·10^6 + a0, so that no partial product, nor the sum of millions of them, leaves
// 64 bits. Its sums come as one text, the powers of a million from 0 to 6 and the number of
// values past the range, joined by commas.
constexpr qint64 PartBase = 1000000;
constexpr int Parts = 4;

QString partName(QChar factor, int part)
{
    return QStringLiteral("pp_%1%2").arg(factor).arg(part);
}

QString partsSums(const QString &a, const QString &b, const QString &table, const QString &where)
{
    const QString largest = QString::number(qint64(Db::LargestCurrencyAmount));
    QStringList columns;
    for (const auto &[factor, value] : {std::pair{u'a', a}, std::pair{u'b', b}}) {
        const QString units = u'(' + unitsOf(value) + u')';
        qint64 power = 1;
        for (int part = 0; part < Parts; ++part, power *= PartBase) {
            QString term = power == 1 ? units : units + u'/' + QString::number(power);
            if (part < Parts - 1)
                term = u'(' + term + QStringLiteral(") % ") + QString::number(PartBase);
            columns.append(term + QStringLiteral(" AS ") + partName(factor, part));
        }
    }
    columns.append(
        QStringLiteral("CASE WHEN (abs(%1) > %3 AND %2 <> 0) OR (abs(%2) > %3 AND %1 <> 0) "
                       "THEN 1 ELSE 0 END AS pp_out")
            .arg(a, b, largest));
    QStringList sums;
    for (int power = 0; power <= 2 * (Parts - 1); ++power) {
        QStringList products;
        for (int i = 0; i < Parts; ++i) {
            const int j = power - i;
            if (j >= 0 && j < Parts)
                products.append(partName(u'a', i) + u'*' + partName(u'b', j));
        }
        sums.append(QStringLiteral("coalesce(sum(") + products.join(u'+') +
                    QStringLiteral("), 0)"));
    }
    sums.append(QStringLiteral("coalesce(sum(pp_out), 0)"));
    QString select = QStringLiteral("SELECT ") + sums.join(QStringLiteral(" || ',' || ")) +
                     QStringLiteral(" FROM (SELECT ") + columns.join(QStringLiteral(", ")) +
                     QStringLiteral(" FROM ") + table;
    if (!where.isEmpty())
        select += QStringLiteral(" WHERE ") + where;
    return select + u')';
}

MoneyFigure partsFigure(const QString &sums)
{
    const QStringList parts = sums.split(u',');
    if (parts.size() != 2 * Parts || parts.last().toLongLong() != 0)
        return MoneyFigure::of(std::nan(""));
    // From the highest power down; once past 10^30 hundred-millionths the lower powers, each
    // a sum of 64 bits, can no longer bring the figure back within reach.
    constexpr __int128 Past = ReachSquareUnits * 100;
    __int128 sum = 0;
    for (int power = 2 * (Parts - 1); power >= 0; --power) {
        if (absolute(sum) > Past)
            return beyond(sum < 0);
        sum = sum * PartBase + parts.at(power).toLongLong();
    }
    return figureOf(sum);
}

} // namespace moneyproducts_detail

MoneyFigure WrittenProduct(double a, double b)
{
    using namespace moneyproducts_detail;
    if (!std::isfinite(a) || !std::isfinite(b))
        return MoneyFigure::of(a * b);
    return *DecimalProduct({writtenText(a), writtenText(b)});
}

MoneyFigure WrittenProduct(const MoneyFigure &a, double b)
{
    using namespace moneyproducts_detail;
    if (a.beyondReach() || !std::isfinite(b))
        return MoneyFigure::of(a.value() * b);
    return *DecimalProduct({a.text(), writtenText(b)});
}

void ProductSum::add(const MoneyFigure &a, const MoneyFigure &b)
{
    using namespace moneyproducts_detail;
    const __int128 x = a.tenThousandths();
    const __int128 y = b.tenThousandths();
    if (a.beyondReach() || b.beyondReach() ||
        (x != 0 && absolute(y) > ReachSquareUnits / absolute(x))) {
        m_beyond = true;
        return;
    }
    m_units += x * y;
}

MoneyFigure ProductSum::total() const
{
    using namespace moneyproducts_detail;
    if (m_beyond)
        return MoneyFigure::of(std::nan(""));
    return figureOf(m_units);
}

QString ProductSumTerms(const QString &a, const QString &b, const QString &table,
                        const QString &where)
{
    using namespace moneyproducts_detail;
    const QString high = QStringLiteral("sum(pp_p / %1)").arg(QuickSplit);
    return high + QStringLiteral(", sum(pp_p % %1), ").arg(QuickSplit) +
           QStringLiteral("CASE WHEN typeof(%1) = 'real' THEN (%2) END")
               .arg(high, partsSums(a, b, table, where));
}

QString ProductSumSource(const QString &a, const QString &b, const QString &table,
                         const QString &where, const QString &also)
{
    using namespace moneyproducts_detail;
    QString source = QStringLiteral("(SELECT ") + quickUnitsOf(a) + QStringLiteral(" * ") +
                     quickUnitsOf(b) + QStringLiteral(" * %1 / %1 AS pp_p").arg(QuickRoom);
    if (!also.isEmpty())
        source += QStringLiteral(", ") + also;
    source += QStringLiteral(" FROM ") + table;
    if (!where.isEmpty())
        source += QStringLiteral(" WHERE ") + where;
    // LIMIT keeps the rows apart from the outer select, so that each product is worked out once.
    return source + QStringLiteral(" LIMIT -1)");
}

MoneyFigure ProductSumOf(const QVariantList &values, int first)
{
    using namespace moneyproducts_detail;
    const QVariant parts = values.value(first + 2);
    if (!parts.isNull())
        return partsFigure(parts.toString());
    return figureOf(__int128(values.value(first).toLongLong()) * QuickSplit +
                    values.value(first + 1).toLongLong());
}
