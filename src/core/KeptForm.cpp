#include "core/KeptForm.h"

#include "platform/db/CurrencyRange.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>

#include <utility>

namespace keptform_detail {

// Ten-thousandths in one yuan (or one of a quantity).
constexpr qint64 PerWhole = 10000;
constexpr qint64 Largest = qint64(Db::LargestCurrencyAmount);
constexpr qint64 LargestUnits = Largest * PerWhole;
// The base a product's factors are taken apart in, so that no partial product overflows.
constexpr qint64 Split = PerWhole * PerWhole;

QString number(qint64 value)
{
    return QString::number(value);
}

// A column name as SQL text: the words SQLite also knows are quoted, as the schema spells them.
QString name(const QString &column)
{
    static const QStringList words{QStringLiteral("Count"), QStringLiteral("Day"),
                                   QStringLiteral("Value"), QStringLiteral("Year"),
                                   QStringLiteral("Month"), QStringLiteral("Date")};
    return words.contains(column) ? u'"' + column + u'"' : column;
}

enum class Shape {
    Whole,             // a whole number counted as it is (milliseconds)
    Amount,            // a stored amount or quantity
    Difference,        // inputs[0] - inputs[1]
    Product,           // inputs[0] * inputs[1] (* inputs[2])
    DifferenceProduct, // (inputs[0] - inputs[1]) * inputs[2] (* inputs[3])
};

// A value the parts view reads from a row of a source table: a column of the parts view, in
// ten-thousandths (or as it is, for whole numbers).
struct Input
{
    QString name;
    bool fromLine; // the line's row rather than the head's
    QString term;  // SQL over the row, %1 standing for its name
    bool whole = false;
};

struct Figure
{
    QString name;
    Shape shape;
    QStringList inputs;
    QStringList bases; // zt_Trade_days: the date bases that keep it; empty for all
};

// A key column of a kept table and what it holds for a row of its sources.
struct Key
{
    QString name;
    QString type;    // as the table declares it
    bool fromLine;   // read from the line's row rather than the head's
    QString term;    // SQL over the row, %1 standing for its name
    QString collate; // the collation the parts view gives it, if any
};

// A table of order or bill lines summed by goods number and keys of the line and its head.
struct LineTable
{
    QString name;
    QString head, headJoin; // the head table and its column a line names
    QString line, lineJoin;
    QString headAlias, lineAlias;
    QList<Key> keys;     // in the table's column order
    QStringList primary; // the primary key's columns in order
    QString headFilter;  // the heads whose lines count, %1 standing for the head; or none
    QList<Input> inputs;
    QList<Figure> figures;
    QString months; // the table kept per month from this one, if any
    // A kept table made before this one whose rows, those that `finerWhere` keeps, hold this
    // table's figures by finer keys: the fill sums those rather than every line again.
    QString finer, finerWhere;
};

// One date basis of zt_Trade_days: the orders it counts and under which key.
struct Basis
{
    QString name;
    QString day, state, style, filter; // SQL over the order, %1 standing for it
    QStringList watched;               // the order's columns of its key and filter, as terms
};

const QString Lines = QStringLiteral("Lines");
const QString Orders = QStringLiteral("Orders");
const QString TradeDays = QStringLiteral("zt_Trade_days");

QString of(const QString &term, const QString &row)
{
    return QString(term).replace(QStringLiteral("%1"), row);
}

Key textKey(const QString &name, bool fromLine, const QString &column)
{
    return {name, QStringLiteral("TEXT COLLATE NOCASE NOT NULL"), fromLine,
            QStringLiteral("coalesce(%1.") + column + QStringLiteral(", x'')"),
            QStringLiteral(" COLLATE NOCASE")};
}

Key dayKey(const QString &dateColumn)
{
    return {QStringLiteral("Day"), QStringLiteral("TEXT NOT NULL"), false,
            QStringLiteral("coalesce(substr(%1.") + dateColumn + QStringLiteral(", 1, 10), '')"),
            QString()};
}

Key flagKey(const QString &name, const QString &condition)
{
    return {name, QStringLiteral("INTEGER NOT NULL"), false,
            QStringLiteral("coalesce(") + condition + QStringLiteral(", 0)"), QString()};
}

Input lineInput(const QString &name, const QString &column)
{
    return {name, true, QStringLiteral("%1.") + keptform_detail::name(column)};
}

Figure amount(const QString &name, const QString &input = QString())
{
    return {name, Shape::Amount, {input.isEmpty() ? name : input}, {}};
}

// A table of the lines of `line` (a line names its head's ID in `lineJoin`) and their heads.
LineTable linesOf(const QString &name, const QString &head, const QString &headAlias,
                  const QString &line, const QString &lineJoin)
{
    LineTable table;
    table.name = name;
    table.head = head;
    table.headJoin = QStringLiteral("ID");
    table.headAlias = headAlias;
    table.line = line;
    table.lineJoin = lineJoin;
    table.lineAlias = QStringLiteral("a");
    return table;
}

const QList<LineTable> &lineTables()
{
    static const QList<LineTable> tables = [] {
        const Key goods = textKey(QStringLiteral("GoodsNO"), true, QStringLiteral("GoodsNO"));
        const Input count = lineInput(QStringLiteral("Count"), QStringLiteral("Count"));
        const Input total = lineInput(QStringLiteral("Total"), QStringLiteral("Total"));
        const Input profit = lineInput(QStringLiteral("Profit"), QStringLiteral("Profit"));
        const Input price = lineInput(QStringLiteral("Price"), QStringLiteral("Price"));

        LineTable snd = linesOf(QStringLiteral("zt_TradeGoods_snd_days"),
                                QStringLiteral("zt_Trade"), QStringLiteral("t"),
                                QStringLiteral("zt_TradeGoods"), QStringLiteral("TradeID"));
        snd.keys = {goods, dayKey(QStringLiteral("sndTime")),
                    textKey(QStringLiteral("Shop"), false, QStringLiteral("Shop")),
                    flagKey(QStringLiteral("Live"), QStringLiteral("%1.TradeStatus <> '交易取消'")),
                    flagKey(QStringLiteral("Shipped"), QStringLiteral("%1.bSnd = 1"))};
        snd.primary = {QStringLiteral("Day"), QStringLiteral("GoodsNO"), QStringLiteral("Shop"),
                       QStringLiteral("Live"), QStringLiteral("Shipped")};
        const Input returned =
            lineInput(QStringLiteral("Count_sellback"), QStringLiteral("Count_sellback"));
        snd.inputs = {count,    total, profit,
                      returned, price, lineInput(QStringLiteral("Dis"), QStringLiteral("Dis"))};
        snd.figures = {
            amount(QStringLiteral("Count")),
            amount(QStringLiteral("Total")),
            amount(QStringLiteral("Profit")),
            amount(QStringLiteral("Count_sellback")),
            {QStringLiteral("Value_sellback"),
             Shape::Product,
             {QStringLiteral("Count_sellback"), QStringLiteral("Price"), QStringLiteral("Dis")}},
            {QStringLiteral("Net_Count"),
             Shape::Difference,
             {QStringLiteral("Count"), QStringLiteral("Count_sellback")}},
            {QStringLiteral("Net_Value"),
             Shape::DifferenceProduct,
             {QStringLiteral("Count"), QStringLiteral("Count_sellback"), QStringLiteral("Price"),
              QStringLiteral("Dis")}},
        };
        snd.months = QStringLiteral("zt_TradeGoods_snd_months");

        LineTable shipped = snd;
        shipped.name = QStringLiteral("zt_TradeGoods_shipped");
        shipped.keys = {goods};
        shipped.primary = {QStringLiteral("GoodsNO")};
        shipped.headFilter = QStringLiteral("%1.bSnd = 1");
        shipped.inputs = {count};
        shipped.figures = {amount(QStringLiteral("Count"))};
        shipped.months.clear();
        shipped.finer = snd.name;
        shipped.finerWhere = QStringLiteral("Shipped = 1");

        LineTable over = snd;
        over.name = QStringLiteral("zt_TradeGoods_over_days");
        over.keys = {
            goods, dayKey(QStringLiteral("overTime")),
            flagKey(QStringLiteral("Completed"), QStringLiteral("%1.TradeStatus = '交易完成'"))};
        over.primary = {QStringLiteral("Day"), QStringLiteral("GoodsNO"),
                        QStringLiteral("Completed")};
        over.inputs = {count, total, profit};
        over.figures = {amount(QStringLiteral("Count")), amount(QStringLiteral("Total")),
                        amount(QStringLiteral("Profit"))};
        over.months = QStringLiteral("zt_TradeGoods_over_months");

        LineTable out = linesOf(QStringLiteral("zt_StockOut_Detail_days"),
                                QStringLiteral("zt_StockOut"), QStringLiteral("b"),
                                QStringLiteral("zt_StockOut_Detail"), QStringLiteral("ID"));
        out.keys = {goods, dayKey(QStringLiteral("\"Date\"")),
                    textKey(QStringLiteral("Reason"), false, QStringLiteral("Reason")),
                    flagKey(QStringLiteral("Approved"), QStringLiteral("%1.Status = '已审核'"))};
        out.primary = {QStringLiteral("Day"), QStringLiteral("GoodsNO"), QStringLiteral("Reason"),
                       QStringLiteral("Approved")};
        out.inputs = {count, total, price};
        out.figures = {amount(QStringLiteral("Count")),
                       amount(QStringLiteral("Total")),
                       {QStringLiteral("Value"),
                        Shape::Product,
                        {QStringLiteral("Count"), QStringLiteral("Price")}}};
        out.months = QStringLiteral("zt_StockOut_Detail_months");

        LineTable in = out;
        in.name = QStringLiteral("zt_StockIN_Detail_days");
        in.head = QStringLiteral("zt_StockIN");
        in.line = QStringLiteral("zt_StockIN_Detail");
        in.keys.last() =
            flagKey(QStringLiteral("Approved"), QStringLiteral("%1.curStatus = '已审核'"));
        // The bill's money is summed as Total, as the stock-out lines' is.
        in.inputs = {count, lineInput(QStringLiteral("money"), QStringLiteral("money"))};
        in.figures = {amount(QStringLiteral("Count")),
                      amount(QStringLiteral("Total"), QStringLiteral("money"))};
        in.months.clear();

        return QList<LineTable>{snd, shipped, over, out, in};
    }();
    return tables;
}

const LineTable *lineTable(const QString &name)
{
    for (const LineTable &table : lineTables()) {
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

// The day table a month table is kept from.
const LineTable *daysOfMonths(const QString &months)
{
    for (const LineTable &table : lineTables()) {
        if (!table.months.isEmpty() && table.months.compare(months, Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

// The order totals: the order's own figures under each of its dates.
QList<Input> orderInputs()
{
    QList<Input> inputs;
    for (const char *column : {"RcvValue", "drawbackValue", "Rate", "Profit", "PostFee", "PostFee2",
                               "goodsCost", "otherFee"})
        inputs.append({QString::fromLatin1(column), false,
                       QStringLiteral("%1.") + QString::fromLatin1(column)});
    // Days from registration in milliseconds: a date held as text stands for its midnight, the
    // registration keeps its time of day.
    for (const auto &[input, date] :
         {std::pair{"ToFinish", "overTime"}, std::pair{"ToPayment", "RcvTime"},
          std::pair{"ToShipping", "sndTime"}})
        inputs.append({QString::fromLatin1(input), false,
                       QStringLiteral("CAST(round((julianday(%1.%2) - julianday(%1.TradeTime)) "
                                      "* 86400000) AS INTEGER)")
                           .replace(QStringLiteral("%2"), QString::fromLatin1(date)),
                       true});
    return inputs;
}

const QString Registered = QStringLiteral("TradeTime");
const QString Shipped = QStringLiteral("sndTime");
const QString Paid = QStringLiteral("RcvTime");
const QString Finished = QStringLiteral("overTime");

QList<Figure> orderFigures()
{
    const QStringList net{QStringLiteral("RcvValue"), QStringLiteral("drawbackValue")};
    return {
        {QStringLiteral("Net"), Shape::Difference, net, {Shipped}},
        {QStringLiteral("Received"), Shape::Amount, {QStringLiteral("RcvValue")}, {Paid, Finished}},
        // The turnover at the order's rate, a currency amount: rounded order by order.
        {QStringLiteral("RateNet"), Shape::DifferenceProduct,
         net + QStringList{QStringLiteral("Rate")}},
        amount(QStringLiteral("Profit")),
        {QStringLiteral("PostFee"), Shape::Amount, {QStringLiteral("PostFee")}, {Shipped}},
        {QStringLiteral("PostFee2"), Shape::Amount, {QStringLiteral("PostFee2")}, {Shipped}},
        {QStringLiteral("goodsCost"), Shape::Amount, {QStringLiteral("goodsCost")}, {Finished}},
        {QStringLiteral("otherFee"), Shape::Amount, {QStringLiteral("otherFee")}, {Finished}},
        {QStringLiteral("ToFinish"), Shape::Whole, {QStringLiteral("ToFinish")}, {Finished}},
        {QStringLiteral("ToPayment"), Shape::Whole, {QStringLiteral("ToPayment")}, {Finished}},
        {QStringLiteral("ToShipping"), Shape::Whole, {QStringLiteral("ToShipping")}, {Finished}},
    };
}

// Each order counts once under each of its dates that is set, with the shop and, for the
// shipping date, the shipping style as spelt, under the state the reports of that date test:
// not cancelled (TradeTime, whose first ten characters are its day), shipped (sndTime, both
// states kept), paid (RcvTime, paid orders alone) and complete (overTime, complete orders alone;
// the stage kept out of the index choice by "+").
QList<Basis> orderBases()
{
    return {
        {Registered,
         QStringLiteral("substr(%1.TradeTime, 1, 10)"),
         QStringLiteral("coalesce(%1.TradeStatus <> '交易取消', 0)"),
         QStringLiteral("''"),
         QStringLiteral("%1.TradeTime <> ''"),
         {QStringLiteral("%1.TradeTime"), QStringLiteral("%1.TradeStatus")}},
        {Shipped,
         QStringLiteral("%1.sndTime"),
         QStringLiteral("coalesce(%1.bSnd = 1, 0)"),
         QStringLiteral("coalesce(%1.sndStyle, '') COLLATE BINARY"),
         QStringLiteral("%1.sndTime <> ''"),
         {QStringLiteral("%1.sndTime"), QStringLiteral("%1.bSnd"),
          QStringLiteral("%1.sndStyle COLLATE BINARY")}},
        {Paid,
         QStringLiteral("%1.RcvTime"),
         QStringLiteral("1"),
         QStringLiteral("''"),
         QStringLiteral("%1.RcvTime <> '' AND %1.bRcv = 1"),
         {QStringLiteral("%1.RcvTime"), QStringLiteral("%1.bRcv")}},
        {Finished,
         QStringLiteral("%1.overTime"),
         QStringLiteral("1"),
         QStringLiteral("''"),
         QStringLiteral("%1.overTime <> '' AND +%1.TradeStatus = '交易完成'"),
         {QStringLiteral("%1.overTime"), QStringLiteral("%1.TradeStatus")}},
    };
}

// The columns an order input reads, as terms over the order.
QStringList inputTerms(const Input &input)
{
    if (!input.whole)
        return {input.term};
    static const QRegularExpression column(QStringLiteral("%1\\.(\\w+)"));
    QStringList terms;
    for (const QRegularExpressionMatch &match : column.globalMatch(input.term))
        terms.append(QStringLiteral("%1.") + match.captured(1));
    terms.removeDuplicates();
    return terms;
}

// --- The exact form --------------------------------------------------------------------------

// The ten-thousandths of the stored value `value` as an amount is read (Db::CurrencyUnitsSql):
// NULL for NULL, an infinity for a value beyond the largest amount. A fill may have the money
// rule itself work them out (KeptFill).
QString unitsOf(const QString &value, KeptFill fill = KeptFill::InSql)
{
    if (fill == KeptFill::LentRule)
        return QStringLiteral("%1(%2)").arg(QLatin1String(Db::CurrencyUnitsFunction), value);
    return QStringLiteral("CASE WHEN %1 IS NULL THEN NULL WHEN %1 BETWEEN -%2 AND %2 "
                          "THEN %3 ELSE 9e999 END")
        .arg(value, number(Largest), Db::CurrencyUnitsSql(value));
}

QString held(const QString &units)
{
    return units + QStringLiteral(" BETWEEN -") + number(LargestUnits) + QStringLiteral(" AND ") +
           number(LargestUnits);
}

// A quotient by `divisor` and its remainder (both truncated toward zero, as SQLite divides
// whole numbers) rounded half to even: a half goes to the even neighbour, the quotient's parity
// (its sign that of the dividend).
QString roundedTo(const QString &quotient, const QString &remainder, qint64 divisor)
{
    return QStringLiteral("(%1 + CASE %2 WHEN %3 THEN %1 % 2 WHEN -%3 THEN %1 % 2 "
                          "ELSE %2 / %3 END)")
        .arg(quotient, remainder, number(divisor / 2));
}

QString roundedQuotient(const QString &dividend, qint64 divisor)
{
    return roundedTo(QStringLiteral("(%1 / %2)").arg(dividend, number(divisor)),
                     QStringLiteral("(%1 % %2)").arg(dividend, number(divisor)), divisor);
}

// The exact product of whole ten-thousandths a * p (* d), rounded half to even to the
// ten-thousandth, for factors whose product lies within the largest amount and a <> 0. p * d is
// taken as hi * 10^8 + lo, a as its own hi and lo in the same base: every partial product then
// lies within the result, or below 10^16.
QString exactProduct(const QString &a, const QString &p, const QString &d)
{
    const QString split = number(Split);
    QString hi, lo;
    if (d.isEmpty()) {
        hi = QStringLiteral("(%1 / %2)").arg(p, number(PerWhole));
        lo = QStringLiteral("(%1 % %2 * %2)").arg(p, number(PerWhole));
    } else {
        const QString p1 = QStringLiteral("(%1 / %2)").arg(p, split);
        const QString p0 = QStringLiteral("(%1 % %2)").arg(p, split);
        const QString d1 = QStringLiteral("(%1 / %2)").arg(d, split);
        const QString d0 = QStringLiteral("(%1 % %2)").arg(d, split);
        hi = QStringLiteral("(%1 * %2 * %5 + %1 * %3 + %4 * %2 + %4 * %3 / %5)")
                 .arg(p1, d1, d0, p0, split);
        lo = QStringLiteral("(%1 * %2 % %3)").arg(p0, d0, split);
    }
    const QString quotient =
        QStringLiteral("(%1 * %2 + %1 / %4 * %3 + %1 % %4 * %3 / %4)").arg(a, hi, lo, split);
    const QString remainder = QStringLiteral("(%1 % %3 * %2 % %3)").arg(a, lo, split);
    return roundedTo(quotient, remainder, Split);
}

// The part of a figure, an SQL term over the part's row `row` ("new."): its whole units, or
// NULL for a part beyond the form.
QString partOf(const Figure &figure, const QString &row)
{
    QStringList u;
    for (const QString &input : figure.inputs)
        u.append(row + name(input));
    const auto anyNull = [&u] {
        QStringList terms;
        for (const QString &term : u)
            terms.append(term + QStringLiteral(" IS NULL"));
        return terms.join(QStringLiteral(" OR "));
    };
    switch (figure.shape) {
    case Shape::Whole:
        return QStringLiteral("coalesce(%1, 0)").arg(u.at(0));
    case Shape::Amount:
        return QStringLiteral("CASE WHEN %1 IS NULL THEN 0 WHEN %2 THEN %1 END")
            .arg(u.at(0), held(u.at(0)));
    case Shape::Difference: {
        const QString difference = u.at(0) + QStringLiteral(" - ") + u.at(1);
        return QStringLiteral("CASE WHEN %1 THEN 0 WHEN %2 THEN %3 END")
            .arg(anyNull(), held(difference), difference);
    }
    case Shape::Product:
    case Shape::DifferenceProduct:
        break;
    }
    const bool difference = figure.shape == Shape::DifferenceProduct;
    const QString a =
        difference ? u'(' + u.at(0) + QStringLiteral(" - ") + u.at(1) + u')' : u.at(0);
    const QStringList factors = u.mid(difference ? 2 : 1);
    QStringList helds{held(a)};
    QString real = QStringLiteral("CAST(%1 AS REAL)").arg(a);
    for (const QString &factor : factors) {
        helds.append(held(factor));
        real += QStringLiteral(" * ") + factor;
    }
    // The largest amount in units of the product of the factors' ten-thousandths, as a double
    // that SQLite and C++ work out alike (both numbers are exact doubles).
    const QString reach =
        QStringLiteral("%1.0 * 1e%2").arg(number(Largest)).arg(4 * int(factors.size() + 1));
    const QString exact =
        exactProduct(a, factors.at(0), factors.size() > 1 ? factors.at(1) : QString());
    // Most products lie well within 64 bits in units of the factors' product: then the plain
    // product, rounded, is the exact one and far fewer terms to work out.
    QString plain = a;
    qint64 scale = 1;
    for (const QString &factor : factors) {
        plain += QStringLiteral(" * ") + factor;
        scale *= PerWhole;
    }
    const QString rounded = roundedQuotient(u'(' + plain + u')', scale);
    return QStringLiteral("CASE WHEN %1 THEN 0 WHEN coalesce(%2, 0) = 0 THEN NULL "
                          "WHEN abs(%3) > %4 THEN NULL WHEN %5 = 0 THEN 0 "
                          "WHEN abs(%3) < %6 THEN %7 ELSE %8 END")
        .arg(anyNull(), helds.join(QStringLiteral(" AND ")), real, reach, a, QStringLiteral("9e18"),
             rounded, exact.simplified());
}

QString figureColumns(const QString &figure)
{
    return KeptColumns(figure).join(QStringLiteral(", "));
}

// What adds the row that conflicts with a row of `primary` to it: every X_lo kept below KeptUnit
// (SET reads the row as it was).
QString onConflictAdd(const QStringList &primary, const QString &countColumn,
                      const QStringList &figures)
{
    const QString unit = number(KeptUnit);
    QStringList sets{QStringLiteral("%1 = %1 + excluded.%1").arg(countColumn)};
    for (const QString &figure : figures) {
        const QStringList names = KeptColumns(figure);
        sets << QStringLiteral("%1 = %1 + excluded.%1 + (%2 + excluded.%2) / %3")
                    .arg(names.at(0), names.at(1), unit)
             << QStringLiteral("%1 = (%1 + excluded.%1) % %2").arg(names.at(1), unit)
             << QStringLiteral("%1 = %1 + excluded.%1").arg(names.at(2));
    }
    QStringList conflict;
    for (const QString &key : primary)
        conflict.append(name(key));
    return QStringLiteral("ON CONFLICT (%1) DO UPDATE SET %2")
        .arg(conflict.join(QStringLiteral(", ")), sets.join(QStringLiteral(",\n        ")));
}

// Adds a part or a change to the row of `table` whose keys are `keyValues`, as one statement:
// `values` gives, per figure, its X_hi, X_lo and X_out to add (X_lo made to lie below KeptUnit
// first unless `loHeld`). Every row's X_lo stays below KeptUnit (SET reads the row as it was).
QString addTo(const QString &table, const QStringList &keyColumns, const QStringList &primary,
              const QStringList &keyValues, const QString &countColumn, const QString &count,
              const QStringList &figures, const QList<QStringList> &values, bool loHeld,
              const QString &from = QString())
{
    const QString unit = number(KeptUnit);
    QStringList columns;
    for (const QString &key : keyColumns)
        columns.append(name(key));
    columns.append(countColumn);
    QStringList inserted = keyValues;
    inserted.append(count);
    for (qsizetype f = 0; f < figures.size(); ++f) {
        const QStringList &v = values.at(f);
        columns << KeptColumns(figures.at(f));
        if (loHeld)
            inserted << v.at(0) << v.at(1);
        else
            inserted << QStringLiteral("%1 + (%2) / %3").arg(v.at(0), v.at(1), unit)
                     << QStringLiteral("(%1) % %2").arg(v.at(1), unit);
        inserted << v.at(2);
    }
    if (!from.isEmpty())
        return QStringLiteral("INSERT INTO %1 (%2)\n    SELECT %3\n    FROM %4 WHERE true\n    %5")
            .arg(table, columns.join(QStringLiteral(", ")),
                 inserted.join(QStringLiteral(",\n        ")), from,
                 onConflictAdd(primary, countColumn, figures));
    return QStringLiteral("INSERT INTO %1 (%2)\n    VALUES (%3)\n    %4")
        .arg(table, columns.join(QStringLiteral(", ")),
             inserted.join(QStringLiteral(",\n        ")),
             onConflictAdd(primary, countColumn, figures));
}

// Deletes the row of `table` whose keys are `keyValues` once it counts nothing.
QString dropEmpty(const QString &table, const QStringList &keyColumns, const QStringList &keyValues,
                  const QString &countColumn)
{
    QStringList conditions;
    for (qsizetype k = 0; k < keyColumns.size(); ++k)
        conditions.append(name(keyColumns.at(k)) + QStringLiteral(" = ") + keyValues.at(k));
    return QStringLiteral("DELETE FROM %1\n    WHERE %2 AND %3 <= 0")
        .arg(table, conditions.join(QStringLiteral(" AND ")), countColumn);
}

QString createTable(const QString &table, const QList<QPair<QString, QString>> &keys,
                    const QString &countColumn, const QStringList &figures,
                    const QStringList &primary)
{
    QStringList columns;
    for (const auto &[key, type] : keys)
        columns.append(name(key) + u' ' + type);
    columns.append(countColumn + QStringLiteral(" INTEGER NOT NULL"));
    for (const QString &figure : figures) {
        for (const QString &column : KeptColumns(figure))
            columns.append(column + QStringLiteral(" INTEGER NOT NULL"));
    }
    QStringList pk;
    for (const QString &key : primary)
        pk.append(name(key));
    columns.append(QStringLiteral("PRIMARY KEY (") + pk.join(QStringLiteral(", ")) + u')');
    return QStringLiteral("CREATE TABLE %1 (\n    %2\n) WITHOUT ROWID")
        .arg(table, columns.join(QStringLiteral(",\n    ")));
}

// Each figure's part of the row of the parts view read as `row` ("new."), named as the figure.
QStringList partsOf(const QList<Figure> &figures, const QString &row)
{
    QStringList parts;
    for (const Figure &figure : figures) {
        QString part = partOf(figure, row);
        if (!figure.bases.isEmpty())
            part = QStringLiteral("CASE WHEN %1Basis IN ('%2') THEN %3 ELSE 0 END")
                       .arg(row, figure.bases.join(QStringLiteral("', '")), part);
        parts.append(part + QStringLiteral(" AS ") + name(figure.name));
    }
    return parts;
}

// What the part of `figure` (read as p) adds to its row's X_hi, X_lo and X_out, each after
// `sign` ("new.Sign * ", or nothing for a part added).
QStringList partColumns(const Figure &figure, const QString &sign)
{
    const QString unit = number(KeptUnit);
    const QString p = QStringLiteral("p.") + name(figure.name);
    return {sign + QStringLiteral("coalesce(%1 / %2, 0)").arg(p, unit),
            sign + QStringLiteral("coalesce(%1 % %2, 0)").arg(p, unit),
            figure.shape == Shape::Whole ? QStringLiteral("0")
                                         : sign + QStringLiteral("(%1 IS NULL)").arg(p)};
}

// The statements that fill `table` (made by `create`, empty, nothing on it yet) with the rows
// `select` gives for `columns`, added as `conflict` adds them: first to a temporary table of
// the same key (in memory), which keeps them in the order of that key whatever order they come
// in, then copied to `table` whole. A copy of one table to another of the same definition
// (SQLite's transfer of whole records, which a column list, an ORDER BY or an index the source
// lacks would forgo) writes the rows in the order of their key onto pages one after the other,
// those freed by the table the file held before as well: the rows added to `table` in their
// sources' order would go in between, and its pages, also when appended, take the freed ones in
// their list's order, mostly backwards, so that a stretch of days read from a cold start would
// be read page by page in many small waits rather than in one sweep.
QStringList stagedFill(const QString &table, const QString &create, const QString &columns,
                       const QString &select, const QString &conflict)
{
    const QString staged = table + QStringLiteral("_fill");
    const QString head = QStringLiteral("CREATE TABLE %1 (").arg(table);
    Q_ASSERT(create.startsWith(head));
    return {
        QStringLiteral("CREATE TEMP TABLE %1 (").arg(staged) + create.mid(head.size()),
        QStringLiteral("INSERT INTO temp.%1 (%2)\n%3\n%4").arg(staged, columns, select, conflict),
        QStringLiteral("INSERT INTO %1 SELECT * FROM temp.%2").arg(table, staged),
        QStringLiteral("DROP TABLE temp.%1").arg(staged),
    };
}

// The statements that fill `table` (made by `create`) with every part of its sources at once,
// each part added to its row as the trigger that moves it adds it, without going through the
// trigger (in a sort of every part instead, the rows are often far fewer than the parts), the
// parts read as `parts` gives them (the parts view's select); or from the rows of a finer table
// made before it that hold its figures (`finer`, those rows that `finerWhere` keeps).
QStringList fillOf(const QString &table, const QString &create, const QStringList &keyColumns,
                   const QStringList &primary, const QString &countColumn,
                   const QList<Figure> &figures, const QString &parts, const QString &finer,
                   const QString &finerWhere)
{
    QStringList columns;
    QStringList values;
    QStringList keys;
    for (const QString &key : keyColumns) {
        columns.append(name(key));
        values.append(QStringLiteral("p.") + name(key));
        keys.append(QStringLiteral("v.") + name(key));
    }
    columns.append(countColumn);
    values.append(QStringLiteral("1"));
    QStringList names;
    for (const Figure &figure : figures) {
        names.append(figure.name);
        columns << KeptColumns(figure.name);
        values << partColumns(figure, QString());
    }
    const QString list = columns.join(QStringLiteral(", "));
    // Each stage worked out once: OFFSET keeps SQLite from copying the view's terms into the
    // parts' and the parts' into each use. The rows of a finer table are sums already.
    const QString select =
        finer.isEmpty() ? QStringLiteral("SELECT %1\nFROM (SELECT %2\n    FROM (%3 "
                                         "LIMIT -1 OFFSET 0) v LIMIT -1 OFFSET 0) p WHERE true")
                              .arg(values.join(QStringLiteral(",\n    ")),
                                   (keys + partsOf(figures, QStringLiteral("v.")))
                                       .join(QStringLiteral(",\n    ")),
                                   parts)
                        : QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(list, finer, finerWhere);
    return stagedFill(table, create, list, select, onConflictAdd(primary, countColumn, names));
}

// The view the parts are moved through, the trigger that adds a moved part (Sign 1) to its row
// or takes it out (-1; a row that then counts nothing goes), and the statements that fill the
// table (made by `create`) with every part (read by `parts`), or from the rows of a finer table
// (`finer`).
QStringList movesOf(const QString &table, const QString &create, const QStringList &keyColumns,
                    const QStringList &primary, const QString &countColumn,
                    const QList<Figure> &figures, const QString &parts,
                    const QString &finer = QString(), const QString &finerWhere = QString())
{
    QStringList keyValues;
    for (const QString &key : keyColumns)
        keyValues.append(QStringLiteral("new.") + name(key));
    QStringList names;
    QList<QStringList> values;
    for (const Figure &figure : figures) {
        names.append(figure.name);
        values.append(partColumns(figure, QStringLiteral("new.Sign * ")));
    }
    // Each part worked out once: OFFSET keeps SQLite from copying its terms into each use.
    const QString from =
        QStringLiteral("(SELECT ") +
        partsOf(figures, QStringLiteral("new.")).join(QStringLiteral(",\n        ")) +
        QStringLiteral(" LIMIT 1 OFFSET 0) p");
    return QStringList{
               QStringLiteral("CREATE VIEW %1_moves AS\nSELECT 0 AS Sign, * FROM %1_parts WHERE 0")
                   .arg(table),
               QStringLiteral(
                   "CREATE TRIGGER %1_move INSTEAD OF INSERT ON %1_moves BEGIN\n    %2;\n    "
                   "%3;\nEND")
                   .arg(table,
                        addTo(table, keyColumns, primary, keyValues, countColumn,
                              QStringLiteral("new.Sign"), names, values, true, from),
                        dropEmpty(table, keyColumns, keyValues, countColumn)),
           } +
           fillOf(table, create, keyColumns, primary, countColumn, figures, parts, finer,
                  finerWhere);
}

// A trigger that moves the parts of the rows of `on` out (-1, before the change) or in (1,
// after it): `event` names the change, `when` its condition (or none), `where` the parts moved.
QString moveTrigger(const QString &table, const QString &suffix, const QString &event,
                    const QString &on, const QString &when, int sign, const QString &where)
{
    return QStringLiteral("CREATE TRIGGER %1_%2 %3 ON %4%5 BEGIN\n    INSERT INTO %1_moves\n    "
                          "SELECT %6, * FROM %1_parts WHERE %7;\nEND")
        .arg(table, suffix, event, on,
             when.isEmpty() ? QString() : QStringLiteral("\nWHEN ") + when, number(sign), where);
}

// "old.x IS NOT new.x OR ..." for the terms over a row.
QString changed(const QStringList &terms)
{
    QStringList tests;
    for (const QString &term : terms)
        tests.append(of(term, QStringLiteral("old")) + QStringLiteral(" IS NOT ") +
                     of(term, QStringLiteral("new")));
    return tests.join(QStringLiteral(" OR "));
}

// The columns the terms read, for UPDATE OF.
QStringList columnsOf(const QStringList &terms)
{
    static const QRegularExpression column(QStringLiteral("%1\\.(\"?\\w+\"?)"));
    QStringList columns;
    for (const QString &term : terms) {
        for (const QRegularExpressionMatch &match : column.globalMatch(term))
            columns.append(match.captured(1));
    }
    columns.removeDuplicates();
    return columns;
}

// The four triggers that keep the parts of the rows of `on` (its own key in the parts view
// `partsKey`): a row added or deleted moves its parts, a change of the terms `watched` moves them
// out before and in after it. `moved` narrows the parts a change moves (a condition over the
// parts, old and new), if given.
QStringList keepers(const QString &table, const QString &prefix, const QString &on,
                    const QString &partsKey, const QStringList &watched, const QString &moved)
{
    const QString update =
        QStringLiteral("UPDATE OF ") + columnsOf(watched).join(QStringLiteral(", "));
    const QString when = changed(watched);
    const QString narrowed =
        moved.isEmpty() ? QString() : QStringLiteral("\n        AND (") + moved + u')';
    return {
        moveTrigger(table, prefix + QStringLiteral("_in"), QStringLiteral("AFTER INSERT"), on, {},
                    1, partsKey + QStringLiteral(" = new.RecID")),
        moveTrigger(table, prefix + QStringLiteral("_out"), QStringLiteral("BEFORE DELETE"), on, {},
                    -1, partsKey + QStringLiteral(" = old.RecID")),
        moveTrigger(table, prefix + QStringLiteral("_old"), QStringLiteral("BEFORE ") + update, on,
                    when, -1, partsKey + QStringLiteral(" = old.RecID") + narrowed),
        moveTrigger(table, prefix + QStringLiteral("_new"), QStringLiteral("AFTER ") + update, on,
                    when, 1, partsKey + QStringLiteral(" = new.RecID") + narrowed),
    };
}

QStringList figureNames(const QList<Figure> &figures)
{
    QStringList names;
    for (const Figure &figure : figures)
        names.append(figure.name);
    return names;
}

// The condition that a row of a table of `figures` holds a figure beyond its X_lo alone, over the
// row read as `row` ("k." or nothing).
QString wideOf(const QStringList &figures, const QString &row)
{
    QStringList tests;
    for (const QString &figure : figures) {
        const QStringList kept = KeptColumns(figure);
        tests << row + kept.at(0) + QStringLiteral(" <> 0")
              << row + kept.at(2) + QStringLiteral(" <> 0");
    }
    return u'(' + tests.join(QStringLiteral(" OR ")) + u')';
}

// The index of the rows of `table` that hold a figure beyond X_lo, by `columns`: as a rule it
// holds none, and a read that finds none there sums X_lo alone.
QString wideIndex(const QString &table, const QStringList &columns, const QStringList &figures)
{
    QStringList named;
    for (const QString &column : columns)
        named.append(name(column));
    return QStringLiteral("CREATE INDEX %1_wide ON %1 (%2) WHERE %3")
        .arg(table, named.join(QStringLiteral(", ")), wideOf(figures, QString()));
}

QStringList lineTableStatements(const LineTable &t, KeptFill fill)
{
    QList<QPair<QString, QString>> keys;
    QStringList keyColumns;
    QStringList select{t.lineAlias + QStringLiteral(".RecID AS LineID"),
                       t.headAlias + QStringLiteral(".RecID AS HeadID")};
    QStringList lineWatched{QStringLiteral("%1.RecID"), QStringLiteral("%1.") + t.lineJoin};
    QStringList headWatched{QStringLiteral("%1.RecID"), QStringLiteral("%1.") + t.headJoin};
    for (const Key &key : t.keys) {
        keys.append({key.name, key.type});
        keyColumns.append(key.name);
        select.append(of(key.term, key.fromLine ? t.lineAlias : t.headAlias) + key.collate +
                      QStringLiteral(" AS ") + name(key.name));
        (key.fromLine ? lineWatched : headWatched).append(key.term);
    }
    if (!t.headFilter.isEmpty())
        headWatched.append(QStringLiteral("coalesce(") + t.headFilter + QStringLiteral(", 0)"));
    for (const Input &input : t.inputs)
        lineWatched.append(input.term);
    // What each line gives the table, its amounts read as `reading` reads them.
    const auto partsSelect = [&](KeptFill reading) {
        QStringList columns = select;
        for (const Input &input : t.inputs)
            columns.append(unitsOf(of(input.term, t.lineAlias), reading) + QStringLiteral(" AS ") +
                           name(input.name));
        QString parts = QStringLiteral("SELECT %1\nFROM %2 %3 JOIN %4 %5 ON %5.%6 = %3.%7")
                            .arg(columns.join(QStringLiteral(",\n    ")), t.head, t.headAlias,
                                 t.line, t.lineAlias, t.lineJoin, t.headJoin);
        if (!t.headFilter.isEmpty())
            parts += QStringLiteral(" WHERE ") + of(t.headFilter, t.headAlias);
        return parts;
    };
    const QString create = createTable(t.name, keys, Lines, figureNames(t.figures), t.primary);
    QStringList statements{create, QStringLiteral("CREATE VIEW %1_parts AS\n").arg(t.name) +
                                       partsSelect(KeptFill::InSql)};
    statements += movesOf(t.name, create, keyColumns, t.primary, Lines, t.figures,
                          partsSelect(fill), t.finer, t.finerWhere);
    // Made after the fill, which an index the fill's source lacks would slow.
    statements.append(wideIndex(t.name, t.primary.mid(0, 1), figureNames(t.figures)));
    statements +=
        keepers(t.name, QStringLiteral("line"), t.line, QStringLiteral("LineID"), lineWatched, {});
    statements +=
        keepers(t.name, QStringLiteral("head"), t.head, QStringLiteral("HeadID"), headWatched, {});
    return statements;
}

// A month table keeps the sums of its day table's rows per month, from their changes: the day
// rows' keys never change, their own triggers only add to their sums.
QStringList monthTableStatements(const LineTable &days)
{
    QList<QPair<QString, QString>> keys{{QStringLiteral("Year"), QStringLiteral("TEXT NOT NULL")}};
    QStringList keyColumns{QStringLiteral("Year")};
    QStringList dayTerms{QStringLiteral("substr(%1.\"Day\", 1, 4)")};
    for (const Key &key : days.keys) {
        if (key.name == QLatin1String("Day"))
            continue;
        keys.append({key.name, key.type});
        keyColumns.append(key.name);
        dayTerms.append(QStringLiteral("%1.") + name(key.name));
        if (key.name == QLatin1String("GoodsNO")) {
            keys.append({QStringLiteral("Month"), QStringLiteral("TEXT NOT NULL")});
            keyColumns.append(QStringLiteral("Month"));
            dayTerms.append(QStringLiteral("substr(%1.\"Day\", 1, 7)"));
        }
    }
    const QStringList figures = figureNames(days.figures);
    const auto keyValues = [&dayTerms](const QString &row) {
        QStringList values;
        for (const QString &term : dayTerms)
            values.append(of(term, row));
        return values;
    };
    // What a day row gives its month: its sums (`sign` * row), or its change.
    const auto deltas = [&figures](const QString &row, int sign, const QString &before) {
        QList<QStringList> values;
        for (const QString &figure : figures) {
            QStringList v;
            for (const QString &column : KeptColumns(figure)) {
                QString term = row + u'.' + column;
                if (!before.isEmpty())
                    term += QStringLiteral(" - ") + before + u'.' + column;
                v.append(sign < 0 ? u'-' + term : term);
            }
            values.append(v);
        }
        return values;
    };
    const auto count = [](const QString &row, int sign, const QString &before) {
        QString term = row + QStringLiteral(".Lines");
        if (!before.isEmpty())
            term += QStringLiteral(" - ") + before + QStringLiteral(".Lines");
        return sign < 0 ? u'-' + term : term;
    };
    QStringList primary = keyColumns;
    const QString table = days.months;
    // A month adds up its day rows as the fill of a day table adds up its parts, each added to
    // its month's row as it comes (a GROUP BY would sort every day row first).
    QStringList fill = keyValues(QStringLiteral("d"));
    QStringList columns;
    for (const QString &key : keyColumns)
        columns.append(name(key));
    columns.append(Lines);
    fill.append(QStringLiteral("d.") + Lines);
    for (const QString &figure : figures) {
        for (const QString &column : KeptColumns(figure)) {
            columns.append(column);
            fill.append(QStringLiteral("d.") + column);
        }
    }
    const QString create = createTable(table, keys, Lines, figures, primary);
    QStringList statements{create};
    statements += stagedFill(table, create, columns.join(QStringLiteral(", ")),
                             QStringLiteral("SELECT %1\nFROM %2 d WHERE true")
                                 .arg(fill.join(QStringLiteral(", ")), days.name),
                             onConflictAdd(primary, Lines, figures));
    return statements +
           QStringList{
               wideIndex(table, {QStringLiteral("Year"), QStringLiteral("Month")}, figures),
               QStringLiteral("CREATE TRIGGER %1_day_in AFTER INSERT ON %2 BEGIN\n    %3;\nEND")
                   .arg(table, days.name,
                        addTo(table, keyColumns, primary, keyValues(QStringLiteral("new")), Lines,
                              count(QStringLiteral("new"), 1, {}), figures,
                              deltas(QStringLiteral("new"), 1, {}), true)),
               QStringLiteral("CREATE TRIGGER %1_day_change AFTER UPDATE ON %2 BEGIN\n    %3;\nEND")
                   .arg(table, days.name,
                        addTo(table, keyColumns, primary, keyValues(QStringLiteral("new")), Lines,
                              count(QStringLiteral("new"), 1, QStringLiteral("old")), figures,
                              deltas(QStringLiteral("new"), 1, QStringLiteral("old")), false)),
               QStringLiteral(
                   "CREATE TRIGGER %1_day_out AFTER DELETE ON %2 BEGIN\n    %3;\n    %4;\nEND")
                   .arg(table, days.name,
                        addTo(table, keyColumns, primary, keyValues(QStringLiteral("old")), Lines,
                              count(QStringLiteral("old"), -1, {}), figures,
                              deltas(QStringLiteral("old"), -1, {}), true),
                        dropEmpty(table, keyColumns, keyValues(QStringLiteral("old")), Lines)),
           };
}

QStringList orderTableStatements(KeptFill fill)
{
    const QList<Input> inputs = orderInputs();
    const QList<Figure> figures = orderFigures();
    const QList<Basis> bases = orderBases();
    const QStringList keyColumns{QStringLiteral("Basis"), QStringLiteral("Day"),
                                 QStringLiteral("State"), QStringLiteral("Shop"),
                                 QStringLiteral("Style")};
    const QList<QPair<QString, QString>> keys{
        {QStringLiteral("Basis"), QStringLiteral("TEXT NOT NULL")},
        {QStringLiteral("Day"), QStringLiteral("TEXT NOT NULL")},
        {QStringLiteral("State"), QStringLiteral("INTEGER NOT NULL")},
        {QStringLiteral("Shop"), QStringLiteral("TEXT COLLATE NOCASE NOT NULL")},
        {QStringLiteral("Style"), QStringLiteral("TEXT NOT NULL")}};
    QStringList branches;
    QStringList filled; // the branches as the fill reads them
    QStringList moved;
    QStringList watched{QStringLiteral("%1.RecID")};
    for (const Basis &basis : bases) {
        QStringList select{QStringLiteral("t.RecID AS HeadID"),
                           QStringLiteral("'") + basis.name + QStringLiteral("' AS Basis"),
                           of(basis.day, QStringLiteral("t")) + QStringLiteral(" AS \"Day\""),
                           of(basis.state, QStringLiteral("t")) + QStringLiteral(" AS State"),
                           QStringLiteral("coalesce(t.Shop, x'') COLLATE NOCASE AS Shop"),
                           of(basis.style, QStringLiteral("t")) + QStringLiteral(" AS Style")};
        // An input no figure of the basis is made of is not worked out: its parts there are 0.
        QStringList used;
        for (const Figure &figure : figures) {
            if (figure.bases.isEmpty() || figure.bases.contains(basis.name))
                used += figure.inputs;
        }
        const auto branch = [&](KeptFill reading) {
            QStringList columns = select;
            for (const Input &input : inputs) {
                const QString value = !used.contains(input.name) ? QStringLiteral("NULL")
                                      : input.whole
                                          ? of(input.term, QStringLiteral("t"))
                                          : unitsOf(of(input.term, QStringLiteral("t")), reading);
                columns.append(value + QStringLiteral(" AS ") + input.name);
            }
            return QStringLiteral("SELECT ") + columns.join(QStringLiteral(",\n    ")) +
                   QStringLiteral("\nFROM zt_Trade t WHERE ") +
                   of(basis.filter, QStringLiteral("t"));
        };
        branches.append(branch(KeptFill::InSql));
        filled.append(branch(fill));
        // What moves the basis's part: its key and filter, and what its figures are made of.
        QStringList terms{QStringLiteral("%1.Shop")};
        terms += basis.watched;
        for (const Figure &figure : figures) {
            if (!figure.bases.isEmpty() && !figure.bases.contains(basis.name))
                continue;
            for (const QString &inputName : figure.inputs) {
                for (const Input &input : inputs) {
                    if (input.name == inputName)
                        terms += inputTerms(input);
                }
            }
        }
        terms.removeDuplicates();
        moved.append(QStringLiteral("Basis = '%1' AND (%2)").arg(basis.name, changed(terms)));
        watched += terms;
    }
    watched.removeDuplicates();
    const QString create = createTable(TradeDays, keys, Orders, figureNames(figures), keyColumns);
    QStringList statements{create, QStringLiteral("CREATE VIEW %1_parts AS\n").arg(TradeDays) +
                                       branches.join(QStringLiteral("\nUNION ALL\n"))};
    statements += movesOf(TradeDays, create, keyColumns, keyColumns, Orders, figures,
                          filled.join(QStringLiteral("\nUNION ALL\n")));
    const QStringList triggers =
        keepers(TradeDays, QStringLiteral("head"), QStringLiteral("zt_Trade"),
                QStringLiteral("HeadID"), watched, moved.join(QStringLiteral("\n        OR ")));
    statements += triggers;
    return statements;
}

} // namespace keptform_detail

QStringList KeptFormTables()
{
    using namespace keptform_detail;
    QStringList tables{TradeDays};
    for (const LineTable &table : lineTables()) {
        tables.append(table.name);
        if (!table.months.isEmpty())
            tables.append(table.months);
    }
    return tables;
}

QStringList KeptTableStatements(const QString &table, KeptFill fill)
{
    using namespace keptform_detail;
    const auto made = [](KeptFill reading) {
        QHash<QString, QStringList> all;
        all.insert(TradeDays.toLower(), orderTableStatements(reading));
        for (const LineTable &t : lineTables()) {
            all.insert(t.name.toLower(), lineTableStatements(t, reading));
            if (!t.months.isEmpty())
                all.insert(t.months.toLower(), monthTableStatements(t));
        }
        return all;
    };
    // Each made at its first use: the build and the start read the first alone.
    if (fill == KeptFill::InSql) {
        static const QHash<QString, QStringList> inSql = made(KeptFill::InSql);
        return inSql.value(table.toLower());
    }
    static const QHash<QString, QStringList> lentRule = made(KeptFill::LentRule);
    return lentRule.value(table.toLower());
}

QByteArray KeptSchemaText()
{
    QByteArray text =
        "\n-- The tables kept by triggers in the exact form (core/KeptForm.h), written "
        "here by the build.\n";
    for (const QString &table : KeptFormTables()) {
        text += '\n';
        for (const QString &statement : KeptTableStatements(table))
            text += statement.toUtf8() + ";\n";
    }
    return text;
}

QStringList KeptFigureNames(const QString &table)
{
    using namespace keptform_detail;
    if (table.compare(TradeDays, Qt::CaseInsensitive) == 0)
        return figureNames(orderFigures());
    if (const LineTable *days = lineTable(table))
        return figureNames(days->figures);
    if (const LineTable *days = daysOfMonths(table))
        return figureNames(days->figures);
    return {};
}

QStringList KeptColumns(const QString &figure)
{
    return {figure + QStringLiteral("_hi"), figure + QStringLiteral("_lo"),
            figure + QStringLiteral("_out")};
}

bool KeptInMilliseconds(const QString &figure)
{
    for (const keptform_detail::Input &input : keptform_detail::orderInputs()) {
        if (input.whole && input.name.compare(figure, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringList KeptReadColumns(const QString &figure, KeptRead read)
{
    const QStringList columns = KeptColumns(figure);
    return read == KeptRead::Whole ? columns : columns.mid(1, 1);
}

QString KeptSums(const QString &figure, const QString &alias, const QString &as, KeptRead read)
{
    const QStringList columns = KeptReadColumns(figure, read);
    const QStringList named = KeptReadColumns(as.isEmpty() ? figure : as, read);
    QStringList terms;
    for (qsizetype i = 0; i < columns.size(); ++i)
        terms.append(QStringLiteral("sum(%1.%2) AS %3").arg(alias, columns.at(i), named.at(i)));
    return terms.join(QStringLiteral(", "));
}

QString KeptWideCondition(const QString &table)
{
    using namespace keptform_detail;
    const LineTable *days = lineTable(table);
    if (!days)
        days = daysOfMonths(table);
    return days ? wideOf(figureNames(days->figures), QString()) : QString();
}

QString KeptUnitsSql(const QString &value)
{
    return keptform_detail::unitsOf(value);
}

QString KeptProductSql(const QString &a, const QString &b)
{
    using namespace keptform_detail;
    // partOf reads its inputs as the columns of a row: the terms are taken as they are.
    const Figure product{QStringLiteral("Product"), Shape::Product, {a, b}, {}};
    return partOf(product, QString());
}

QString KeptValueSql(const QString &figure, const QString &hiSum, const QString &loSum,
                     const QString &outSum)
{
    using namespace keptform_detail;
    const qint64 perUnit = KeptInMilliseconds(figure) ? 86400000 : PerWhole;
    // Within this, hi * KeptUnit and lo together stay inside 64 bits; beyond, hi goes in at its
    // worth in the figure's unit (a whole million, exact in a double) and lo after it.
    const qint64 wholeHi = Largest / (KeptUnit / PerWhole);
    const QString lo = QStringLiteral("coalesce(%1, 0)").arg(loSum);
    if (hiSum.isEmpty())
        return QStringLiteral("%1 / %2.0").arg(lo, number(perUnit));
    const QString hi = QStringLiteral("coalesce(%1, 0)").arg(hiSum);
    return QStringLiteral("CASE WHEN coalesce(%1, 0) <> 0 THEN NULL WHEN %2 BETWEEN -%3 AND %3 "
                          "THEN (%2 * %4 + %5) / %6.0 ELSE %2 * (%4 / %6.0) + %5 / %6.0 END")
        .arg(outSum, hi, number(wholeHi), number(KeptUnit), lo, number(perUnit));
}
