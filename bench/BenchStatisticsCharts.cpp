/*
 * Times the data reads behind several statistics charts against hand-written SQL on the same
 * SQLite database, and returns one row of measurements per chart. Periods are taken from the
 * newest dates in the data, so that the reads cover months that hold rows. For each chart both
 * sides first run once untimed and their figures are compared; a difference throws, so timings are
 * gathered only for sides that agree. After that the chart read and the bare statement are timed
 * in turn for the requested number of repeats. Charts of named slices share one template, while
 * the two month charts compare month by month in blocks of their own.
 */
#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "statistics/ChartData.h"
#include "statistics/MonthRange.h"
#include "statistics/StaCustomer_contribute.h"
#include "statistics/StaMonth.h"
#include "statistics/StaOrderLife.h"
#include "Timing.h"

#include <QHash>

#include <cmath>
#include <stdexcept>

namespace benchcharts_detail {

constexpr double ChartMark = 2.0;

// What a bare grouped statement gives: each group's figure by its name.
using Figures = QHash<QString, double>;

// Names are lower-cased and figures added up, so groups that differ only in case merge: "EMS" with
// 3 and "ems" with 2 become "ems" with 5. A NULL sum counts as 0.
Figures bareFigures(Bare::Statement &statement, const QVariantList &values)
{
    statement.bindTexts(values);
    Figures figures;
    while (statement.step())
        figures[statement.qtext(0).toLower()] += statement.isNull(1) ? 0 : statement.real(1);
    return figures;
}

// Every slice the chart would draw has the figure the bare statement gives its category.
void checkSame(const QList<ChartCategory> &chart, const Figures &bare, const QString &what)
{
    for (const ChartCategory &category : chart) {
        // Slices with no value or no name are left out of the comparison, so an unnamed group on
        // either side cannot fail the check.
        if (category.value == 0 || category.label.isEmpty())
            continue;
        // A name the bare side lacks gives 0 here, so a slice worth more than the tolerance
        // without a matching group throws.
        const double expected = bare.value(category.label.toLower());
        if (std::abs(expected - category.value) > 0.01)
            throw std::runtime_error("the two sides give different figures: " + what.toStdString() +
                                     ", " + category.label.toStdString());
    }
}

// `read` must return a list of ChartCategory, and `bareSql` must give the name in column 0 and the
// figure in column 1. The values bind in order to ?1, ?2 and so on. The statement is prepared
// once, outside the timed part, so its samples cover binding, stepping and collecting only.
template <typename Read>
BenchRow benchChart(sqlite3 *db, const QString &path, Read read, const char *bareSql,
                    const QVariantList &values, const BenchOptions &options)
{
    Bare::Statement bare(db, bareSql);
    BenchRow row;
    row.path = path;
    row.ratioMark = ChartMark;
    // This untimed read supplies the figures to check and the category count of the note; the
    // timed reads below drop their results.
    const QList<ChartCategory> chart = read();
    checkSame(chart, bareFigures(bare, values), path);
    row.note = QStringLiteral("%1 categories").arg(chart.size());
    for (int r = 0; r < options.repeats; ++r) {
        row.function.add(Timing::measure([&] { read(); }));
        row.bare.add(Timing::measure([&] { bareFigures(bare, values); }));
    }
    return row;
}

// The query must give one date or date-time text. Its first ten characters are the day, so
// "2024-05-17 09:30:00" is read as 2024-05-17. max() over no rows gives NULL, and then today
// stands in, which keeps the periods built from it valid.
QDate newestDate(const QString &sql)
{
    const QDate day = Clock::parseDate(Db::scalar(MainConnStr, sql).toString().left(10));
    return day.isValid() ? day : Clock::today();
}

// What bare statements grouped by month give: each month's ("yyyy-mm") figures.
using MonthFigures = QHash<QString, QList<double>>;

// Column 0 must be the month; every later column is a figure, kept one place lower: column 1 lands
// at index 0. Callers pick figures by that index, so the column order of their SQL matters.
MonthFigures bareMonths(Bare::Statement &statement, const QVariantList &values)
{
    statement.bindTexts(values);
    MonthFigures figures;
    while (statement.step()) {
        QList<double> &month = figures[statement.qtext(0)];
        // A month seen for the first time starts as an empty list and is filled with zeros here;
        // one seen again keeps its sums.
        month.resize(statement.columnCount() - 1);
        for (int c = 1; c < statement.columnCount(); ++c)
            month[c - 1] += statement.isNull(c) ? 0 : statement.real(c);
    }
    statement.reset();
    return figures;
}

void checkClose(double chart, double bare, const QString &what)
{
    if (std::abs(chart - bare) > 0.01)
        throw std::runtime_error("the two sides give different figures: " + what.toStdString());
}

// The thirteen months up to the one of `last`, as the month charts open.
QList<MonthSpan> thirteenMonthsTo(const QDate &last)
{
    // Only year and month count: any day in May 2024 gives May 2023 to May 2024, both included,
    // hence thirteen.
    return PeriodsOf(MonthsOfRange({last.year() - 1, last.month(), last.year(), last.month()}));
}

} // namespace benchcharts_detail

// A failed check leaves this function as an exception, and the rows gathered until then are lost
// with it.
QList<BenchRow> BenchStatisticsCharts(const BenchOptions &options)
{
    using namespace benchcharts_detail;
    sqlite3 *db = Bare::handleOf(MainConnStr);
    QList<BenchRow> rows;

    // The month of the newest completed order, as the shop chart opens on the current month.
    const QDate finished = newestDate(
        QStringLiteral("SELECT max(overTime) FROM zt_Trade WHERE TradeStatus = '交易完成'"));
    // The bare statement takes this span as half-open: `start` is included, `end` is not.
    const MonthSpan month = MonthSpanOf(finished.year(), finished.month());
    rows << benchChart(
        db, QStringLiteral("chart, shops by orders, one month"),
        [&] {
            return ReadShopMonthValues(ShopMeasure::TradeCount, finished.year(), finished.month());
        },
        "SELECT Shop, count(*) FROM zt_Trade WHERE TradeStatus = ?1 AND overTime >= ?2 "
        "AND overTime < ?3 GROUP BY Shop",
        {QStringLiteral("交易完成"), month.start, month.end}, options);

    const QDate shippedLast = newestDate(QStringLiteral("SELECT max(sndTime) FROM zt_Trade"));
    // One year with both ends included: a last day of 2024-03-10 gives a first day of 2023-03-11.
    // The bare statement gets the day after the last one as its excluded bound, so times during
    // the last day still count.
    const QDate shippedFirst = shippedLast.addYears(-1).addDays(1);
    // NULL styles join the empty ones and case is ignored in grouping.
    rows << benchChart(
        db, QStringLiteral("chart, delivery cost, one year"),
        [&] { return ReadDeliveryCosts(std::nullopt, shippedFirst, shippedLast); },
        "SELECT coalesce(sndStyle, '') COLLATE NOCASE, sum(PostFee2) FROM zt_Trade "
        "WHERE sndTime >= ?1 AND sndTime < ?2 GROUP BY 1",
        {Clock::dateText(shippedFirst), Clock::dateText(shippedLast.addDays(1))}, options);

    const QDate outLast = newestDate(QStringLiteral("SELECT max(\"Date\") FROM zt_StockOut"));
    const QDate outFirst = outLast.addYears(-1).addDays(1);
    // Goods are grouped by the top level of their class path: for "A>>B>>C" instr gives 2, so
    // substr keeps one character, "A". A class without ">>" stands for itself.
    rows << benchChart(
        db, QStringLiteral("chart, sold goods by class, one year"),
        [&] { return ReadClassDistribution(ClassMeasure::SoldValue, outFirst, outLast); },
        "SELECT CASE WHEN instr(g.Class, '>>') > 0 THEN substr(g.Class, 1, instr(g.Class, '>>') - "
        "1) "
        "ELSE g.Class END, sum(d.\"Count\" * d.Price) FROM zt_StockOut_Detail d "
        "JOIN zt_StockOut o ON d.ID = o.ID JOIN zt_Goods g ON g.GoodsNO = d.GoodsNO "
        "WHERE o.\"Date\" >= ?1 AND o.\"Date\" < ?2 GROUP BY 1",
        {Clock::dateText(outFirst), Clock::dateText(outLast.addDays(1))}, options);

    // The month charts over the thirteen months up to the newest completed order.
    const QList<MonthSpan> months = thirteenMonthsTo(finished);
    // Both month charts bind these values, from the start of the first month to the excluded end
    // of the last.
    const QVariantList monthValues = {QStringLiteral("交易完成"), months.first().start,
                                      months.last().end};
    {
        Bare::Statement orders(
            db, "SELECT substr(overTime, 1, 7), sum((RcvValue - drawbackValue) * Rate), "
                "sum(Profit) FROM zt_Trade WHERE TradeStatus = ?1 AND overTime >= ?2 "
                "AND overTime < ?3 GROUP BY 1");
        // A month's figures are the orders' plus these, so both statements must list the amount
        // first and the profit second.
        Bare::Statement exchanges(
            db, "SELECT substr(ChargeDate, 1, 7), sum((Money_IN - Money_OUT + Postage_IN) * Rate), "
                "sum(Profit) FROM zt_ExchangePurchase WHERE curStatus = ?1 AND ChargeDate >= ?2 "
                "AND ChargeDate < ?3 GROUP BY 1");
        const QVariantList exchangeValues = {QStringLiteral("已结算"), months.first().start,
                                             months.last().end};
        // Both statements run inside one sample, since the chart read they are compared with
        // covers orders and exchanges together.
        const auto bare = [&] {
            return std::pair{bareMonths(orders, monthValues),
                             bareMonths(exchanges, exchangeValues)};
        };
        BenchRow row;
        row.path = QStringLiteral("chart, month history, thirteen months");
        row.ratioMark = ChartMark;
        const QList<QList<double>> chart = ReadMonthFigures(months);
        const auto [bareOrders, bareExchanges] = bare();
        // The chart's lists are indexed by figure and then by month, in the order of `months`; the
        // bare side is looked up by the "yyyy-mm" start of the month's date.
        for (qsizetype i = 0; i < months.size(); ++i) {
            const QString key = months.at(i).start.left(7);
            // A month without rows has no entry, and value() then yields 0 instead of failing.
            for (int f = 0; f < 2; ++f)
                checkClose(chart.at(f).at(i),
                           bareOrders.value(key).value(f) + bareExchanges.value(key).value(f),
                           row.path + QLatin1Char(' ') + key);
        }
        row.note = QStringLiteral("%1 months").arg(months.size());
        for (int r = 0; r < options.repeats; ++r) {
            row.function.add(Timing::measure([&] { ReadMonthFigures(months); }));
            row.bare.add(Timing::measure([&] { bare(); }));
        }
        rows << row;
    }
    {
        // Differences of julianday are days: noon to noon two days later is 2.0. An order missing
        // one of the times adds nothing to that sum but is still in count(*), the divisor for all
        // three averages.
        Bare::Statement cycles(
            db, "SELECT substr(overTime, 1, 7), count(*), "
                "sum(julianday(overTime) - julianday(TradeTime)), "
                "sum(julianday(RcvTime) - julianday(TradeTime)), "
                "sum(julianday(sndTime) - julianday(TradeTime)) FROM zt_Trade "
                "WHERE TradeStatus = ?1 AND overTime >= ?2 AND overTime < ?3 GROUP BY 1");
        BenchRow row;
        row.path = QStringLiteral("chart, order cycle, thirteen months");
        row.ratioMark = ChartMark;
        const QList<OrderCycleSums> chart = ReadOrderCycles(months);
        const MonthFigures bare = bareMonths(cycles, monthValues);
        for (qsizetype i = 0; i < months.size(); ++i) {
            const QString key = months.at(i).start.left(7);
            // The default of four zeros is needed because at() below requires the index to exist,
            // even for a month without orders.
            const QList<double> figures = bare.value(key, QList<double>(4, 0.0));
            const qint64 orders = qint64(figures.at(0));
            // Indexes 1, 2 and 3 follow the statement's columns: finish, payment, shipping.
            checkClose(AverageDaysToFinish(chart.at(i)), AverageDays(figures.at(1), orders),
                       row.path + QLatin1Char(' ') + key);
            checkClose(AverageDaysToPayment(chart.at(i)), AverageDays(figures.at(2), orders),
                       row.path + QLatin1Char(' ') + key);
            checkClose(AverageDaysToShipping(chart.at(i)), AverageDays(figures.at(3), orders),
                       row.path + QLatin1Char(' ') + key);
        }
        row.note = QStringLiteral("%1 months").arg(months.size());
        for (int r = 0; r < options.repeats; ++r) {
            row.function.add(Timing::measure([&] { ReadOrderCycles(months); }));
            row.bare.add(Timing::measure([&] { bareMonths(cycles, monthValues); }));
        }
        rows << row;
    }

    // This chart has no period: the bare statement sums profit over all completed orders whose
    // customer is found by the join.
    rows << benchChart(
        db, QStringLiteral("chart, customer contribution by class"),
        [] {
            return ReadCustomerContribution(CustomerGrouping::Class, ContributionMeasure::Profit);
        },
        "SELECT c.Class, sum(t.Profit) FROM zt_Trade t JOIN zt_Customer c "
        "ON c.customerID = t.CustomerID WHERE t.TradeStatus = ?1 GROUP BY c.Class",
        {QStringLiteral("交易完成")}, options);
    return rows;
}
