/*
 * Recount builds the rows that a statistics table should hold straight from the order and bill
 * tables, and Kept reads the rows it does hold into the same Rows shape, so that the two maps can
 * be compared. Recount chooses orderDays, orderLines or billLines from the table's name; these
 * read whole tables, turn each value into a Stored, then into a Figure, and let add() sum it under
 * a joined key. Kept joins its keys in the order given by keyColumns, so a change to a key list on
 * one side needs the same change on the other.
 */
#include "support/KeptRecount.h"

#include "core/AppGlobals.h"
#include "core/KeptForm.h"
#include "core/MoneyText.h"
#include "platform/db/Database.h"

#include <QDateTime>
#include <QMultiHash>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace keptrecount {

namespace {

// In ten-thousandths this is 9223372036854770000, just under 2^63, so one amount within the limit
// still fits a signed 64-bit integer.
constexpr double Largest = 922337203685477.0;
constexpr Units LargestUnits = Units(922337203685477LL) * 10000;

// A stored value as the kept form reads it.
struct Stored
{
    bool null = false;
    bool beyond = false; // beyond the largest amount, or not a finite number
    Units units = 0;
};

// The null test comes first because a null QVariant converts to 0.0 and would pass for a real
// zero. isfinite is needed beside the range test, since a NaN compares false with any limit.
Stored storedOf(const QVariant &value)
{
    if (value.isNull())
        return {true, false, 0};
    const double x = value.toDouble();
    if (!std::isfinite(x) || std::fabs(x) > Largest)
        return {false, true, 0};
    return {false, false, UnitsOf(x)};
}

// A part that cannot be held adds nothing to the sum and one to the counter of parts left out.
Figure beyond()
{
    return {0, 1};
}

// NULL gives the zero figure, which changes neither the sum nor the counter; the row is still
// counted by add().
Figure amount(const Stored &v)
{
    if (v.null)
        return {};
    return v.beyond ? beyond() : Figure{v.units, 0};
}

// NULL is tested before the range, so NULL with a huge value gives nothing rather than a part left
// out.
Figure difference(const Stored &a, const Stored &b)
{
    if (a.null || b.null)
        return {};
    if (a.beyond || b.beyond)
        return beyond();
    return DifferencePart(a.units, b.units);
}

// first (or first - second, when `minus` is given) times the factors.
Figure product(const Stored &first, const Stored *minus, const std::vector<Stored> &factors)
{
    std::vector<Stored> inputs{first};
    if (minus)
        inputs.push_back(*minus);
    inputs.insert(inputs.end(), factors.begin(), factors.end());
    // Every input is searched for NULL before any is tested for range: as in SQL, one NULL makes
    // the whole product NULL, whatever the other factors hold.
    for (const Stored &input : inputs) {
        if (input.null)
            return {};
    }
    for (const Stored &input : inputs) {
        if (input.beyond)
            return beyond();
    }
    // The subtraction is done on whole units and so is exact. The difference may lie beyond the
    // largest amount even when both values are within it; ProductPart tests for that.
    std::vector<Units> all{minus ? first.units - minus->units : first.units};
    for (const Stored &factor : factors)
        all.push_back(factor.units);
    return ProductPart(all);
}

QString folded(const QVariant &text)
{
    // A NULL key needs a text of its own so that its rows form one group, apart from those with an
    // empty text.
    if (text.isNull())
        return QStringLiteral("<none>");
    // NOCASE folds the ASCII letters alone.
    QString out = text.toString();
    for (QChar &c : out) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return out;
}

QString dayOf(const QVariant &date)
{
    // "2012-03-05 10:00:00" becomes "2012-03-05"; a NULL date becomes an empty key part.
    return date.isNull() ? QString() : date.toString().left(10);
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The first call for a key creates the row and fixes its number of figures, so later calls for
// that key must pass as many parts in the same order. The row's count rises by one for each call,
// even when all its parts are zero.
void add(Rows &rows, const QStringList &keys, const std::vector<Figure> &parts)
{
    Row &row = rows[keys.join(u'|').toStdString()];
    if (row.figures.empty())
        row.figures.resize(parts.size());
    ++row.count;
    for (size_t f = 0; f < parts.size(); ++f) {
        row.figures[f].units += parts[f].units;
        row.figures[f].out += parts[f].out;
    }
}

// Each line with every head whose key it names (letters compared as the key columns are).
void forEachLine(const QString &heads, const QString &lines, const QString &lineKey,
                 const std::function<void(const QSqlRecord &head, const QSqlRecord &line)> &add)
{
    // A multi-hash, so that a line whose key fits two heads is passed on twice, as an SQL join
    // would do.
    QMultiHash<QString, QSqlRecord> byKey;
    for (const QSqlRecord &head :
         Db::select(MainConnStr, QStringLiteral("SELECT * FROM ") + heads)) {
        if (!head.value(QStringLiteral("ID")).isNull())
            byKey.insert(folded(head.value(QStringLiteral("ID"))), head);
    }
    for (const QSqlRecord &line :
         Db::select(MainConnStr, QStringLiteral("SELECT * FROM ") + lines)) {
        if (line.value(lineKey).isNull())
            continue;
        for (const QSqlRecord &head : byKey.values(folded(line.value(lineKey))))
            add(head, line);
    }
}

Stored col(const QSqlRecord &row, const char *name)
{
    return storedOf(row.value(QString::fromLatin1(name)));
}

// A date held as text as SQLite's julianday() reads it: with its time of day, or at midnight.
QDateTime momentOf(const QVariant &text)
{
    const QString value = text.toString();
    const QDateTime moment = QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (moment.isValid())
        return moment;
    return QDateTime(QDate::fromString(value, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
}

// The span is 0 when either date is missing or unreadable. It can be negative: from 2012-03-05
// 10:00:00 to the bare date 2012-03-05, read as midnight, is -36000000 ms.
long long msFrom(const QVariant &registered, const QVariant &date)
{
    const QDateTime start = momentOf(registered);
    const QDateTime end = momentOf(date);
    return start.isValid() && end.isValid() ? start.msecsTo(end) : 0;
}

// One order can add to four rows, one for each of its dates that passes its test, with the date
// column's name as the first key. The tests are independent of each other, so the same RateNet and
// Profit may be counted under several bases.
Rows orderDays()
{
    Rows rows;
    for (const QSqlRecord &o : Db::select(MainConnStr, QStringLiteral("SELECT * FROM zt_Trade"))) {
        const QString shop = folded(o.value(QStringLiteral("Shop")));
        const QVariant status = o.value(QStringLiteral("TradeStatus"));
        const Figure net = difference(col(o, "RcvValue"), col(o, "drawbackValue"));
        const Stored received = col(o, "RcvValue");
        const Stored refunded = col(o, "drawbackValue");
        // Net amount times rate: 100 received, 20 refunded and a rate of 0.05 give 800000 * 500 /
        // 10000 = 40000 units, which is 4.0000.
        const Figure rated = product(received, &refunded, {col(o, "Rate")});
        const Figure profit = amount(col(o, "Profit"));
        // Fills the places of figures that a basis does not keep, so that every row has the same
        // eleven positions.
        const Figure none;
        const auto text = [&o](const char *name) {
            return o.value(QString::fromLatin1(name)).toString();
        };
        // Milliseconds go into the units as they are, without the factor of 10000 that amounts
        // carry.
        const auto whole = [](long long ms) { return Figure{ms, 0}; };
        // Figures: Net, Received, RateNet, Profit, PostFee, PostFee2, goodsCost, otherFee,
        // ToFinish, ToPayment, ToShipping.
        if (!text("TradeTime").isEmpty())
            add(rows,
                {QStringLiteral("TradeTime"), text("TradeTime").left(10),
                 flag(!status.isNull() && status.toString() != QStringLiteral("交易取消")), shop,
                 QString()},
                {none, none, rated, profit, none, none, none, none, none, none, none});
        // A shipping date is enough to count the order here; bSnd only decides which of two rows
        // it goes to. The receipt basis below differs: without bRcv = 1 the order is left out.
        if (!text("sndTime").isEmpty())
            add(rows,
                {QStringLiteral("sndTime"), text("sndTime"),
                 flag(o.value(QStringLiteral("bSnd")).toInt() == 1), shop, text("sndStyle")},
                {net, none, rated, profit, amount(col(o, "PostFee")), amount(col(o, "PostFee2")),
                 none, none, none, none, none});
        if (!text("RcvTime").isEmpty() && o.value(QStringLiteral("bRcv")).toInt() == 1)
            add(rows, {QStringLiteral("RcvTime"), text("RcvTime"), flag(true), shop, QString()},
                {none, amount(received), rated, profit, none, none, none, none, none, none, none});
        // Only completed orders count under this basis, so its state flag is fixed at 1. All three
        // spans start from TradeTime.
        if (!text("overTime").isEmpty() && status.toString() == QStringLiteral("交易完成")) {
            const QVariant registered = o.value(QStringLiteral("TradeTime"));
            add(rows, {QStringLiteral("overTime"), text("overTime"), flag(true), shop, QString()},
                {none, amount(received), rated, profit, none, none, amount(col(o, "goodsCost")),
                 amount(col(o, "otherFee")),
                 whole(msFrom(registered, o.value(QStringLiteral("overTime")))),
                 whole(msFrom(registered, o.value(QStringLiteral("RcvTime")))),
                 whole(msFrom(registered, o.value(QStringLiteral("sndTime"))))});
        }
    }
    return rows;
}

// The line tables, by day (or month, or neither) and the keys of each.
enum class Span { Days, Months, AllTime };

// For goods g1 on 2012-03-05 the keys are {2012-03-05, g1} by day, {2012, g1, 2012-03} by month
// and {g1} for all time. The goods stand between year and month because keyColumns lists them so;
// callers append their own keys after these.
QStringList spanKeys(Span span, const QVariant &date, const QString &goods)
{
    const QString day = dayOf(date);
    switch (span) {
    case Span::Days:
        return {day, goods};
    case Span::Months:
        return {day.left(4), goods, day.left(7)};
    case Span::AllTime:
        break;
    }
    return {goods};
}

Rows orderLines(Span span, const QString &which)
{
    Rows rows;
    forEachLine(
        QStringLiteral("zt_Trade"), QStringLiteral("zt_TradeGoods"), QStringLiteral("TradeID"),
        [&](const QSqlRecord &t, const QSqlRecord &a) {
            const QString goods = folded(a.value(QStringLiteral("GoodsNO")));
            const QVariant status = t.value(QStringLiteral("TradeStatus"));
            const bool shipped = t.value(QStringLiteral("bSnd")).toInt() == 1;
            const Stored count = col(a, "Count");
            // Lines of unshipped orders are left out altogether here, while the last case below
            // keeps them in rows of their own through the shipped flag.
            if (which == QLatin1String("shipped")) {
                if (shipped)
                    add(rows, spanKeys(Span::AllTime, {}, goods), {amount(count)});
                return;
            }
            if (which == QLatin1String("over")) {
                QStringList keys = spanKeys(span, t.value(QStringLiteral("overTime")), goods);
                keys << flag(status.toString() == QStringLiteral("交易完成"));
                add(rows, keys, {amount(count), amount(col(a, "Total")), amount(col(a, "Profit"))});
                return;
            }
            QStringList keys = spanKeys(span, t.value(QStringLiteral("sndTime")), goods);
            // The order Shop, Live, Shipped must match keyColumns. An order with a NULL status is
            // not live, just like a cancelled one.
            keys << folded(t.value(QStringLiteral("Shop")))
                 << flag(!status.isNull() && status.toString() != QStringLiteral("交易取消"))
                 << flag(shipped);
            const Stored back = col(a, "Count_sellback");
            const Stored price = col(a, "Price");
            const Stored dis = col(a, "Dis");
            // With 5 sold, 2 sent back, a price of 10 and a Dis of 0.9, the last four figures are
            // 2, 18, 3 and 27. A NULL Count_sellback leaves all four at zero.
            add(rows, keys,
                {amount(count), amount(col(a, "Total")), amount(col(a, "Profit")), amount(back),
                 product(back, nullptr, {price, dis}), difference(count, back),
                 product(count, &back, {price, dis})});
        });
    return rows;
}

// Both kinds of bill share one path, but their columns differ: the state is in Status or
// curStatus, the amount in Total or money, and only outgoing lines have a third figure, count
// times price.
Rows billLines(Span span, bool out)
{
    Rows rows;
    forEachLine(
        out ? QStringLiteral("zt_StockOut") : QStringLiteral("zt_StockIN"),
        out ? QStringLiteral("zt_StockOut_Detail") : QStringLiteral("zt_StockIN_Detail"),
        QStringLiteral("ID"), [&](const QSqlRecord &b, const QSqlRecord &a) {
            QStringList keys = spanKeys(span, b.value(QStringLiteral("Date")),
                                        folded(a.value(QStringLiteral("GoodsNO"))));
            keys << folded(b.value(QStringLiteral("Reason")))
                 << flag(b.value(out ? QStringLiteral("Status") : QStringLiteral("curStatus"))
                             .toString() == QStringLiteral("已审核"));
            const Stored count = col(a, "Count");
            if (out)
                add(rows, keys,
                    {amount(count), amount(col(a, "Total")),
                     product(count, nullptr, {col(a, "Price")})});
            else
                add(rows, keys, {amount(count), amount(col(a, "money"))});
        });
    return rows;
}

// The key columns of each kept table, in the order the recount joins them; true for those
// compared without regard to ASCII letter case.
QList<QPair<QString, bool>> keyColumns(const QString &table)
{
    const QPair<QString, bool> goods{QStringLiteral("GoodsNO"), true};
    const QPair<QString, bool> day{QStringLiteral("Day"), false};
    const QList<QPair<QString, bool>> month{
        {QStringLiteral("Year"), false}, goods, {QStringLiteral("Month"), false}};
    if (table == QLatin1String("zt_Trade_days"))
        return {{QStringLiteral("Basis"), false},
                day,
                {QStringLiteral("State"), false},
                {QStringLiteral("Shop"), true},
                {QStringLiteral("Style"), false}};
    if (table == QLatin1String("zt_TradeGoods_shipped"))
        return {goods};
    // The remaining tables differ by their ending, which gives the leading keys, and by their
    // beginning, which gives the keys after them; a name with neither sales prefix gets the bill
    // keys.
    const bool months = table.endsWith(QLatin1String("_months"));
    QList<QPair<QString, bool>> keys = months ? month : QList<QPair<QString, bool>>{day, goods};
    if (table.startsWith(QLatin1String("zt_TradeGoods_snd")))
        keys << QPair<QString, bool>{QStringLiteral("Shop"), true}
             << QPair<QString, bool>{QStringLiteral("Live"), false}
             << QPair<QString, bool>{QStringLiteral("Shipped"), false};
    else if (table.startsWith(QLatin1String("zt_TradeGoods_over")))
        keys << QPair<QString, bool>{QStringLiteral("Completed"), false};
    else
        keys << QPair<QString, bool>{QStringLiteral("Reason"), true}
             << QPair<QString, bool>{QStringLiteral("Approved"), false};
    return keys;
}

} // namespace

Units UnitsOf(double value)
{
    return MoneyFigure::of(value).tenThousandths();
}

// Two values within the limit can differ by up to twice the limit, which 128 bits hold easily:
// 900000000000000 less -900000000000000 is counted as beyond.
Figure DifferencePart(Units a, Units b)
{
    const Units d = a - b;
    return d > LargestUnits || d < -LargestUnits ? beyond() : Figure{d, 0};
}

Figure ProductPart(const std::vector<Units> &factors)
{
    // The first factor may be a difference already taken, so it can exceed the limit although the
    // values behind it did not.
    for (const Units factor : factors) {
        if (factor > LargestUnits || factor < -LargestUnits)
            return beyond();
    }
    // The rule's test in floating point, as SQLite works it out from the whole units.
    double real = double(factors.front());
    for (size_t i = 1; i < factors.size(); ++i)
        real = real * double(factors.at(i));
    // Each factor carries 10^4, so the limit is scaled by 10^8 for two factors and 10^12 for
    // three. Testing before ProductOf also keeps the exact product near 10^27 at most, far inside
    // 128 bits.
    const double reach = Largest * (factors.size() == 2 ? 1e8 : 1e12);
    if (std::fabs(real) > reach)
        return beyond();
    if (factors.front() == 0)
        return {};
    return {ProductOf(factors), 0};
}

Units ProductOf(const std::vector<Units> &factors)
{
    Units product = 1;
    for (const Units factor : factors)
        product *= factor;
    // The product carries 10^4 for each factor and the result keeps one of them, so the scale is
    // 10^4 for two factors and 10^8 for three.
    Units scale = 1;
    for (size_t i = 1; i < factors.size(); ++i)
        scale *= 10000;
    const bool negative = product < 0;
    // Rounding works on the magnitude because % gives a negative remainder for a negative number,
    // which the comparison below would never round up.
    const Units size = negative ? -product : product;
    Units quotient = size / scale;
    const Units rest = size % scale;
    // An exact half goes to the even neighbour: 1 * 5000 gives 0.5 and stays 0, while 3 * 5000
    // gives 1.5 and becomes 2.
    if (rest * 2 > scale || (rest * 2 == scale && quotient % 2 != 0))
        ++quotient;
    return negative ? -quotient : quotient;
}

std::string TextOf(Units units)
{
    const bool negative = units < 0;
    Units size = negative ? -units : units;
    std::string digits;
    // The body runs at least once, so that zero yields the digit 0.
    do {
        digits.insert(digits.begin(), char('0' + int(size % 10)));
        size /= 10;
    } while (size != 0);
    // Five digits leave one before the point: -12 is padded to 00012 and comes out as -0.0012.
    while (digits.size() < 5)
        digits.insert(digits.begin(), '0');
    digits.insert(digits.end() - 4, '.');
    return (negative ? "-" : "") + digits;
}

Rows Recount(const QString &table)
{
    if (table == QLatin1String("zt_Trade_days"))
        return orderDays();
    // This name has neither of the sales prefixes tested below and would otherwise be counted from
    // the incoming bills.
    if (table == QLatin1String("zt_TradeGoods_shipped"))
        return orderLines(Span::AllTime, QStringLiteral("shipped"));
    const Span span = table.endsWith(QLatin1String("_months")) ? Span::Months : Span::Days;
    if (table.startsWith(QLatin1String("zt_TradeGoods_snd")))
        return orderLines(span, QStringLiteral("snd"));
    if (table.startsWith(QLatin1String("zt_TradeGoods_over")))
        return orderLines(span, QStringLiteral("over"));
    return billLines(span, table.startsWith(QLatin1String("zt_StockOut")));
}

Rows Kept(const QString &table)
{
    const QList<QPair<QString, bool>> keys = keyColumns(table);
    const QStringList figures = KeptFigureNames(table);
    Rows rows;
    for (const QSqlRecord &record :
         Db::select(MainConnStr, QStringLiteral("SELECT * FROM ") + table)) {
        QStringList key;
        for (const auto &[name, nocase] : keys) {
            const QVariant value = record.value(name);
            // An empty key text is kept as the empty blob, which no text equals.
            if (value.typeId() == QMetaType::QByteArray)
                key << QStringLiteral("<none>");
            else
                key << (nocase ? folded(value) : value.toString());
        }
        Row row;
        // The count column is called Lines in some tables and Orders in others; the record itself
        // shows which one it has.
        row.count =
            record
                .value(record.indexOf(QStringLiteral("Lines")) >= 0 ? QStringLiteral("Lines")
                                                                    : QStringLiteral("Orders"))
                .toLongLong();
        for (const QString &figure : figures) {
            // The three columns are, in order, the high part in multiples of KeptUnit, the low
            // part and the number of parts left out.
            const QStringList columns = KeptColumns(figure);
            // EXPECT records a failure and goes on, so one run reports every bad column of the
            // table.
            for (const QString &column : columns)
                EXPECT_EQ(record.value(column).typeId(), QMetaType::LongLong)
                    << table.toStdString() << "." << column.toStdString();
            const long long lo = record.value(columns.at(1)).toLongLong();
            EXPECT_LT(std::llabs(lo), KeptUnit)
                << table.toStdString() << "." << figure.toStdString();
            // The high part is widened to 128 bits before the multiplication, which could overflow
            // 64 bits.
            row.figures.push_back({Units(record.value(columns.at(0)).toLongLong()) * KeptUnit + lo,
                                   record.value(columns.at(2)).toLongLong()});
        }
        rows[key.join(u'|').toStdString()] = row;
    }
    return rows;
}

// A line looks like "2012-03-05|g1: 2 10.0000+1out", with the suffix only where parts were left
// out. Time spans pass through TextOf too, so 36000000 ms reads as 3600.0000.
std::string Describe(const Rows &rows)
{
    std::string text;
    for (const auto &[key, row] : rows) {
        text += key + ": " + std::to_string(row.count);
        for (const Figure &figure : row.figures)
            text += ' ' + TextOf(figure.units) +
                    (figure.out ? '+' + std::to_string(figure.out) + "out" : std::string());
        text += '\n';
    }
    return text;
}

} // namespace keptrecount
