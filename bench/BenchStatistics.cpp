/*
 * Times the shop's statistics reports against SQL written by hand for the same result. paths()
 * lists the reports, each as a run that calls the report's code and a builder of its hand
 * statements, and spansOfShop() gives the month, year and all-time periods they are timed over.
 * benchSpan() first requires both sides to give the same figure and then takes paired samples. The
 * sales detail goes through benchSellDetail(), which times only its first rows. BenchStatistics()
 * returns the timed rows, while StatisticsReadLines() hands out the same report runs as closures
 * without the hand statements. The order of the spans matters, since spansOf() picks them by
 * position.
 */
#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "core/KeptForm.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "statistics/ChartData.h"
#include "statistics/CustomerContribution.h"
#include "statistics/CustomerDistribution.h"
#include "statistics/CustomerLedgers.h"
#include "statistics/DailyReport.h"
#include "statistics/GoodsRanking.h"
#include "statistics/MonthPostage.h"
#include "statistics/MonthRange.h"
#include "statistics/NewCustomers.h"
#include "statistics/OperatingHistory.h"
#include "statistics/OrderCycles.h"
#include "statistics/PostageProfit.h"
#include "statistics/ProviderAnalysis.h"
#include "statistics/RepeatPurchases.h"
#include "statistics/ScratchLedger.h"
#include "statistics/SellDetail.h"
#include "statistics/SellSummary.h"
#include "statistics/ShopPerformance.h"
#include "statistics/StockMovement.h"
#include "statistics/StockSummary.h"
#include "statistics/SummaryStatement.h"
#include "statistics/TradeRanking.h"
#include "statistics/sndGoosProclaim.h"
#include "statistics/sta_StoreSnd.h"
#include "ui/PartFill.h"
#include "StatisticsLines.h"
#include "Timing.h"

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace benchstatistics_detail {

// Goes into ratioMark of each row made by benchSpan(). The first rows of the sales detail carry a
// narrower mark of their own, 1.5.
constexpr double RatioMark = 3.0;
// The whole result of a month or a year, and of all time.
constexpr double PeriodMs = 1000.0;
constexpr double AllTimeMs = 2000.0;

// The spans a report of a period is timed over, each ending on the shop's last shipping day.
struct Span
{
    // Appended to the window's title to form the row's path, so it tells apart the rows of one
    // report.
    QString name;
    LedgerPeriod period;
    // The time mark for the whole result over this span, copied to the row's wholeMsMark.
    double wholeMs;
};

// What a window shows of a span, reduced to one figure both sides must give.
using Figure = std::function<double(const LedgerPeriod &)>;

// The best statements by hand for the same result: each stepped through, every column read,
// the rows kept as a list keeps them. The figure is the sum of `column` of the first statement,
// or of every statement (its rows counted for -1).
struct BareSide
{
    // The order counts: the first statement gives the figure unless everyStatement is set. The
    // others are still run and read in full, so their cost is part of the sample either way.
    QList<BoundSql> statements;
    // Zero-based position in the select list. Changing a hand statement's columns means checking
    // this index too, since it must point at the same measure the run side sums.
    int column = -1;
    bool everyStatement = false; // the column summed over every statement
};

// One report with its two sides. Both functions take the same period, and run(period) must equal
// the figure that BareRun takes from bare(period), or the bench stops.
struct StatisticsPath
{
    // The window's title, used as the report's name in the output.
    QString window;
    // A month chart shows a range of two months or more: its shortest span is the year.
    enum Spans { Periods, Months, MonthOnly, Once } spans = Periods;
    // Runs the report's own code and reduces its result to one number, a sum or a row count. This
    // whole call is what a sample of the function side times.
    Figure run;
    // Builds the statements and their values for a period. It is called once per span, before
    // sampling, so putting the SQL together is not part of the hand side's time.
    std::function<BareSide(const LedgerPeriod &)> bare;
    QString note; // what a row of the result is
    // The window's own choice the run is made with (a shop, a goods number), if any.
    QString choice;
};

// A statement by hand with the kept tables' unit ("{U}") written in.
QString byHand(QString sql)
{
    // A kept amount is split into hi and lo parts, with hi * KeptUnit + lo counted in
    // ten-thousandths. With hi = 0 and lo = 123400 the division by 10000.0 in the statements gives
    // 12.34. Text without the mark comes through unchanged.
    return sql.replace(QStringLiteral("{U}"), QString::number(KeptUnit));
}

// Holds the statement objects and cell buffers of one hand side across runs. They are made once in
// the constructor, so a call only binds, steps and reads.
class BareRun
{
public:
    // The connection must outlive this object, since its statements are made on it. The side is
    // copied because each call binds the values out of it again.
    BareRun(sqlite3 *db, const BareSide &side)
        : m_side(side)
    {
        // Keeps the order of side.statements, as the call operator matches statements, values and
        // cells by index.
        for (const BoundSql &statement : side.statements)
            m_statements.push_back(
                std::make_unique<Bare::Statement>(db, byHand(statement.sql).toStdString()));
        // One cell buffer per statement, kept as a member so that it is handed back to the next
        // run instead of being made anew.
        m_cells.resize(m_statements.size());
    }

    // The figure and the rows it stands on.
    std::pair<double, int> operator()()
    {
        // Both numbers start over on each call, so repeated runs give the same pair as long as the
        // data does not change.
        double figure = 0;
        int rows = 0;
        for (std::size_t i = 0; i < m_statements.size(); ++i) {
            Bare::Statement &statement = *m_statements[i];
            // Values are bound on each run, so the cost of binding belongs to the sample. Their
            // order must follow the question marks in the statement.
            statement.bindTexts(m_side.statements.at(int(i)).values);
            // Reads the statement to its end before the test below, so a second statement that
            // adds nothing to the figure still costs its full read.
            const int read = Bare::keepCells(statement, m_cells[i]);
            if (i > 0 && !m_side.everyStatement)
                continue;
            // Counts only the rows of statements that contribute to the figure. The total ends up
            // in the note of the bench row.
            rows += read;
            // With no column chosen the figure is the row count itself, the counterpart of a run
            // side that returns rowCount().
            if (m_side.column < 0) {
                figure += read;
                continue;
            }
            // The cells lie row after row in one flat sequence. With 3 columns, column 1 of row 2
            // is cell 2 * 3 + 1 = 7.
            const int columns = statement.columnCount();
            for (int row = 0; row < read; ++row) {
                const std::string text = m_cells[i].text(std::size_t(row * columns + m_side.column));
                // An empty cell counts as 0, which covers a left join without a match or a sum
                // over no rows. Other text must begin with a number, as std::stod throws
                // std::invalid_argument otherwise, so the chosen column must be numeric.
                figure += text.empty() ? 0.0 : std::stod(text);
            }
        }
        return {figure, rows};
    }

private:
    // A copy, not a reference: callers pass a temporary, and the values are needed on each call.
    BareSide m_side;
    std::vector<std::unique_ptr<Bare::Statement>> m_statements;
    // Parallel to m_statements by index, and sized once in the constructor.
    std::vector<Bare::Cells> m_cells;
};

// Compares a report's figure with the hand figure, b being the hand side.
bool same(double a, double b)
{
    // The fixed 0.01 absorbs rounding in small sums and the relative part grows with large ones.
    // For b = 50,000,000 the allowance is 0.01 + 0.05 = 0.06. Row counts of ordinary size
    // therefore have to match exactly, and a NaN on either side compares as different.
    return std::abs(a - b) <= 0.01 + 1e-9 * std::abs(b);
}

// Makes one bench row for a report over a span. Differing figures throw, and since nothing here
// catches it, that ends the whole bench and not just this row.
BenchRow benchSpan(sqlite3 *db, const StatisticsPath &path, const Span &span,
                   const BenchOptions &options)
{
    // Made before any timing starts, and shared by the check and the samples below.
    BareRun bare(db, path.bare(span.period));
    BenchRow row;
    row.path = path.window + QStringLiteral(", ") + span.name;
    row.ratioMark = RatioMark;
    row.wholeMsMark = span.wholeMs;
    // Each side runs once outside the samples. Comparing their figures first shows that the two
    // times stand for the same result.
    const double figure = path.run(span.period);
    const auto [bareFigure, rows] = bare();
    if (!same(figure, bareFigure))
        throw std::runtime_error(QStringLiteral("the two sides give different figures: %1 "
                                                "(%2 against %3)")
                                     .arg(row.path)
                                     .arg(figure, 0, 'f', 4)
                                     .arg(bareFigure, 0, 'f', 4)
                                     .toStdString());
    // The count comes from the hand side, so 120 goods rows give a note such as "120 goods".
    row.note = QStringLiteral("%1 %2").arg(rows).arg(path.note);
    // A run takes up to seconds on the large shops; a few of them give a steady median.
    for (int r = 0; r < qMin(options.repeats, 5); ++r)
        takeSample(options, row, [&] { path.run(span.period); }, [&] { bare(); });
    return row;
}

// Expects a statement that gives a single date or time as text. The first 10 characters are its
// date part, so "2024-03-15 10:20:30" is parsed as "2024-03-15".
QDate dateOf(const QString &sql)
{
    return Clock::parseDate(Db::scalar(MainConnStr, sql).toString().left(10));
}

// The rows of a scratch table without its total row: the sum of `measure`, or their count.
double scratchFigure(const ScratchLedger &ledger, const QString &measure = {})
{
    // The scratch table is shared state that the report's run has just filled, so this must follow
    // that run directly, before another report writes to the same ledger.
    const Db::RowSet table = ReadScratchTable(ledger);
    // A ledger without a name column is searched for its total row by the key column instead.
    const QString nameColumn = ledger.nameColumn.isEmpty() ? ledger.keyColumn : ledger.nameColumn;
    double figure = 0;
    for (int row = 0; row < table.rowCount(); ++row) {
        // The total row repeats the sum of the others, so leaving it in would double a figure:
        // rows of 3 and 4 with a total of 7 would give 14. A ledger without a total name has its
        // rows counted in full.
        if (!ledger.totalName.isEmpty() &&
            table.value(row, nameColumn).toString() == ledger.totalName)
            continue;
        // Without a measure each row adds 1, which makes the figure a row count. A null or
        // non-numeric cell adds 0, in line with the empty cells of the hand side.
        figure += measure.isEmpty() ? 1.0 : table.value(row, measure).toDouble();
    }
    return figure;
}

double rowSetSum(const Db::RowSet &rows, const QString &column)
{
    double sum = 0;
    for (int row = 0; row < rows.rowCount(); ++row)
        sum += rows.value(row, column).toDouble();
    return sum;
}

// Reduces a chart's categories to the sum of their values, and to 0 when there are none. A value
// moved from one category to another would leave this figure unchanged.
double categorySum(const QList<ChartCategory> &categories)
{
    double sum = 0;
    for (const ChartCategory &category : categories)
        sum += category.value;
    return sum;
}

// Widens a period to calendar months, since only the year and month of its ends are used. A year
// from 2023-03-16 to 2024-03-15 is asked for as March 2023 to March 2024. The hand statements for
// month charts take their bounds from this list for that reason, not from the period itself.
QList<MonthSpan> monthsOf(const LedgerPeriod &period)
{
    return PeriodsOf(MonthsOfRange(
        {period.from.year(), period.from.month(), period.to.year(), period.to.month()}));
}

// The sums of `columns` per goods number over a period, by hand from the kept tables as they lie:
// the days of the day table and the whole months of a year from the month table
// (KeptStretchesOf), their rows together, summed per goods number: each column's figure in yuan
// (or its quantity) and its parts beyond the kept form (column_out).
BoundSql keptPeriod(const char *table, const QStringList &columns, const char *condition,
                    const LedgerPeriod &period)
{
    // The condition is pasted into the SQL and must hold no question marks, as no value is bound
    // for it. In the result GoodsNO is column 0, and each requested column takes two places, its
    // figure and its _out part. The first figure is thus column 1 and the second column 3.
    const QString days = QString::fromLatin1(table);
    const QString months = KeptMonthTable(days);
    // A table without a month table is read by days alone. That case is written as a single
    // stretch with an empty year that covers the whole period, so the loop below needs no second
    // path.
    const QList<KeptStretch> stretches =
        months.isEmpty() ? QList<KeptStretch>{{QString(), period.startText(), period.endText()}}
                         : KeptStretchesOf(period);
    // Three forms of the same columns: bare names for the day arms, sums for the month arms, and
    // the final figures for the outer select.
    QStringList plain;
    QStringList sums;
    QStringList figures;
    for (const QString &column : columns) {
        for (const QString &kept : KeptColumns(column)) {
            plain << kept;
            // The alias keeps the column's own name, so that the outer select can sum day rows and
            // month rows under one name.
            sums << QStringLiteral("sum(%1) AS %1").arg(kept);
        }
        // The parts are summed first and joined after, so the division by 10000.0 happens once per
        // goods number and not once per row.
        figures << QStringLiteral("(sum(%1_hi) * {U} + sum(%1_lo)) / 10000.0 AS %2, "
                                  "sum(%1_out) AS %1_out")
                       .arg(column, Db::quoteName(column));
    }
    // Arms and values grow together. The values must stand in the order of the arms, because the
    // question marks are numbered by their place in the joined text.
    QStringList arms;
    QVariantList values;
    for (const KeptStretch &stretch : stretches) {
        // An empty year marks a stretch of days, and any other value a stretch of whole months
        // within that year.
        if (stretch.year.isEmpty()) {
            // Day rows go in as they lie and are summed by the outer select. The end is exclusive,
            // so a day that closes one stretch can open the next without being counted twice.
            arms << QStringLiteral("SELECT GoodsNO, %1 FROM %2 WHERE %3 AND \"Day\" >= ? "
                                   "AND \"Day\" < ?")
                        .arg(plain.join(u','), days, QString::fromLatin1(condition));
            values << stretch.from << stretch.to;
        } else {
            // Month rows are summed per goods number within the arm, which leaves fewer rows for
            // the outer grouping. The month range excludes its end, as the day range does.
            arms << QStringLiteral("SELECT GoodsNO, %1 FROM %2 WHERE \"Year\" = ? AND "
                                   "\"Month\" >= ? AND \"Month\" < ? AND %3 GROUP BY GoodsNO")
                        .arg(sums.join(u','), months, QString::fromLatin1(condition));
            values << stretch.year << stretch.from << stretch.to;
        }
    }
    // UNION ALL is needed because a plain UNION would drop equal rows. Two days on which a goods
    // number sold the same amount would then count once.
    return {QStringLiteral("SELECT GoodsNO, %1 FROM (%2) GROUP BY GoodsNO")
                .arg(figures.join(u','), arms.join(QStringLiteral(" UNION ALL "))),
            values};
}

// The same with the goods' names.
BoundSql keptSums(const char *table, const QStringList &columns, const char *condition,
                  const LedgerPeriod &period)
{
    // The outer select adds no question marks, so the inner values are passed on as they are.
    const BoundSql sums = keptPeriod(table, columns, condition, period);
    // The name is the last column and leaves the figures at their places. Taking it by subquery
    // keeps one row per goods number: several catalogue rows would multiply a join's result, and a
    // number missing from the catalogue would be lost from an inner one.
    return {QStringLiteral("SELECT s.*, (SELECT g.Name FROM zt_Goods g WHERE g.GoodsNO = s.GoodsNO "
                           "ORDER BY g.RecID LIMIT 1) FROM (%1) s")
                .arg(sums.sql),
            sums.values};
}

// The two values for a ">= ? AND < ?" pair, in that order. The end is treated as exclusive
// throughout the hand statements.
QVariantList bounds(const LedgerPeriod &period)
{
    return {period.startText(), period.endText()};
}

// The ledgers' period as the ranges of its months on their month and customer index (which
// SQLite leaves for the table in entry order when asked for that order), and its bounds.
const QString LedgerMonths = QStringLiteral(
    "substr(l.\"Date\", 1, 7) >= ? AND substr(l.\"Date\", 1, 7) <= ? AND l.\"Date\" >= ? "
    "AND l.\"Date\" < ?");

// Four values for the four question marks of LedgerMonths. The month test includes the end's
// month, so an end of 2024-04-01 lets April through, and the exact date bounds then cut it off
// again.
QVariantList monthBounds(const LedgerPeriod &period)
{
    return QVariantList{period.startText().left(7), period.endText().left(7)} + bounds(period);
}

// Passed to reports that take a shop when none is singled out. Their hand statements accordingly
// have no condition on one shop.
const QString EveryShop = QStringLiteral("所有");

// The top class of a goods row g: its class path up to the first ">>".
const QString TopClass = QStringLiteral(
    "CASE WHEN instr(g.Class, '>>') > 0 THEN substr(g.Class, 1, instr(g.Class, '>>') - 1) "
    "ELSE g.Class END");

// Builds the list of reports in the order they appear in the output. Each entry holds the title,
// the spans, the run, the hand side, what a row is, and the fixed choice if there is one. When
// adding one, make sure the hand side's column is the measure the run sums.
QList<StatisticsPath> paths()
{
    // Looked up once here and captured by value below, because the closures outlive this function.
    // The lowest RecID makes the choice repeatable.
    const QString firstShop =
        Db::scalar(MainConnStr, QStringLiteral("SELECT Name FROM zt_Shop ORDER BY RecID LIMIT 1"))
            .toString();
    // The goods bought in most often, for the purchase price chart.
    const QString boughtMost =
        Db::scalar(MainConnStr, QStringLiteral("SELECT GoodsNO FROM zt_StockIN_Detail "
                                               "GROUP BY GoodsNO ORDER BY count(*) DESC LIMIT 1"))
            .toString();
    return {
        {QStringLiteral("销售汇总账"), StatisticsPath::Periods,
         [](const LedgerPeriod &p) {
             // The report fills its scratch ledger, and the next line reads it back, so a sample
             // covers both writing and reading.
             RunSellSummary(p, EveryShop);
             return scratchFigure(SellGoodsLedger(), QStringLiteral("Count"));
         },
         [](const LedgerPeriod &p) {
             // The ledger's own measures set the column order. Column 1 is the first of them, so
             // "Count" has to stay first for both sides to sum the same measure.
             return BareSide{{keptSums("zt_TradeGoods_snd_days", SellGoodsLedger().measures,
                                       "Live = 1", p)},
                             1};
         },
         QStringLiteral("goods")},
        {QStringLiteral("入库汇总账"), StatisticsPath::Periods,
         [](const LedgerPeriod &p) {
             // Goods in and goods out use the same scratch ledger. Its figure is therefore read
             // straight after the run and before the other kind can replace it.
             RunStockSummary(StockBillKind::In, p, EveryShop);
             return scratchFigure(StockSummaryLedger(), QStringLiteral("Count"));
         },
         [](const LedgerPeriod &p) {
             // Column 1 is Count. Column 2 is its _out part and column 3 the Total.
             return BareSide{{keptSums("zt_StockIN_Detail_days", {"Count", "Total"},
                                       "Approved = 1", p)},
                             1};
         },
         QStringLiteral("goods")},
        {QStringLiteral("出库汇总账"), StatisticsPath::Periods,
         [](const LedgerPeriod &p) {
             RunStockSummary(StockBillKind::Out, p, EveryShop);
             return scratchFigure(StockSummaryLedger(), QStringLiteral("Count"));
         },
         [](const LedgerPeriod &p) {
             // Same shape as the goods-in entry, on the table of outgoing bills.
             return BareSide{{keptSums("zt_StockOut_Detail_days", {"Count", "Total"},
                                       "Approved = 1", p)},
                             1};
         },
         QStringLiteral("goods")},
        // Written to the catalogue, then its rows read as the window shows them.
        {QStringLiteral("进出库报表"), StatisticsPath::Periods,
         [](const LedgerPeriod &p) {
             RunStockMovement(p, QString());
             return rowSetSum(ReadStockMovement(p, QString()), QStringLiteral("Sales_mon"));
         },
         [](const LedgerPeriod &p) {
             // Three sums per goods number, joined below to the catalogue. The days of each table
             // come from its own stretches, so the three may bring different numbers of values.
             const BoundSql in = keptPeriod("zt_StockIN_Detail_days", {"Count"}, "Approved = 1", p);
             const BoundSql out =
                 keptPeriod("zt_StockOut_Detail_days", {"Count"}, "Approved = 1", p);
             // Sales are limited by Shipped here, whereas the sales summary limits the same table
             // by Live.
             const BoundSql sold =
                 keptPeriod("zt_TradeGoods_snd_days", {"Count"}, "Shipped = 1", p);
             // Left joins keep goods that did not move in the period. The values must follow the
             // order in, out, sold, as the subqueries stand in the text. Column 6 is the sold
             // count, which the run reads as Sales_mon.
             return BareSide{
                 {{QStringLiteral("SELECT g.RecID, g.GoodsNO, g.Name, i.\"Count\", o.\"Count\", "
                                  "g.Stock, s.\"Count\", (t.Count_hi * {U} + t.Count_lo) / 10000.0 "
                                  "FROM zt_Goods g "
                                  "LEFT JOIN (%1) i ON i.GoodsNO = g.GoodsNO "
                                  "LEFT JOIN (%2) o ON o.GoodsNO = g.GoodsNO "
                                  "LEFT JOIN (%3) s ON s.GoodsNO = g.GoodsNO "
                                  "LEFT JOIN zt_TradeGoods_shipped t ON t.GoodsNO = g.GoodsNO "
                                  "ORDER BY g.GoodsNO")
                       .arg(in.sql, out.sql, sold.sql),
                   in.values + out.values + sold.values}},
                 6};
         },
         QStringLiteral("goods")},
        {QStringLiteral("销售日报表"), StatisticsPath::Periods,
         [](const LedgerPeriod &p) {
             RunDailyReport(p, EveryShop);
             // The figure is the sum of the registered orders only. The money columns are read by
             // both sides but not compared.
             return scratchFigure(OperationLedger(), QStringLiteral("Trade"));
         },
         [](const LedgerPeriod &p) {
             // Each day's range of the kept order totals of each date.
             const QString sql = QStringLiteral(
                 "WITH RECURSIVE days(d, e) AS (SELECT ?, date(?, '+1 day') "
                 "UNION ALL SELECT e, date(e, '+1 day') FROM days WHERE e <= ?) "
                 "SELECT d, sum(CASE WHEN Basis = 'TradeTime' THEN Orders END), "
                 "(sum(CASE WHEN Basis = 'sndTime' THEN Net_hi END) * {U} + "
                 "sum(CASE WHEN Basis = 'sndTime' THEN Net_lo END)) / 10000.0, "
                 "(sum(CASE WHEN Basis = 'sndTime' THEN Profit_hi END) * {U} + "
                 "sum(CASE WHEN Basis = 'sndTime' THEN Profit_lo END)) / 10000.0, "
                 "sum(CASE WHEN Basis = 'RcvTime' THEN Orders END), "
                 "(sum(CASE WHEN Basis = 'RcvTime' THEN Received_hi END) * {U} + "
                 "sum(CASE WHEN Basis = 'RcvTime' THEN Received_lo END)) / 10000.0, "
                 "sum(CASE WHEN Basis = 'sndTime' THEN Orders END), "
                 "(sum(CASE WHEN Basis = 'sndTime' THEN PostFee2_hi END) * {U} + "
                 "sum(CASE WHEN Basis = 'sndTime' THEN PostFee2_lo END)) / 10000.0 "
                 "FROM days LEFT JOIN zt_Trade_days ON Basis IN ('TradeTime', 'sndTime', "
                 "'RcvTime') AND \"Day\" >= d AND \"Day\" < e AND State = 1 "
                 "GROUP BY d ORDER BY d");
             // The start is bound twice, for the first day and for the day after it, and the third
             // value is the last day itself. From 2024-03-01 to 2024-03-15 the recursion goes on
             // while e <= 2024-03-15, so it ends with the row (03-15, 03-16) and gives 15 days.
             // The left join keeps days without orders.
             return BareSide{{{sql,
                               {p.startText(), p.startText(),
                                p.to.toString(QStringLiteral("yyyy-MM-dd"))}}},
                             1};
         },
         QStringLiteral("days with registrations")},
        {QStringLiteral("店铺业绩统计"), StatisticsPath::Periods,
         [](const LedgerPeriod &p) {
             RunShopPerformance(p);
             return scratchFigure(ShopPerformanceLedger(), QStringLiteral("Turnover"));
         },
         [](const LedgerPeriod &p) {
             // The left join keeps shops that shipped nothing, whose empty cells count as 0.
             // Orders whose shop is not in zt_Shop have no row here. Column 2 is the turnover,
             // t.v.
             return BareSide{{{QStringLiteral("SELECT s.Name, t.n, t.v / 10000.0, t.p / 10000.0 "
                                              "FROM zt_Shop s LEFT JOIN (SELECT Shop, "
                                              "sum(Orders) AS n, sum(Net_hi) * {U} + "
                                              "sum(Net_lo) AS v, sum(Profit_hi) * {U} + "
                                              "sum(Profit_lo) AS p "
                                              "FROM zt_Trade_days WHERE Basis = 'sndTime' AND "
                                              "\"Day\" >= ? AND \"Day\" < ? AND State = 1 "
                                              "GROUP BY Shop) t ON t.Shop = s.Name"),
                               bounds(p)}},
                             2};
         },
         QStringLiteral("shops")},
        {QStringLiteral("客单价分析"), StatisticsPath::Periods,
         [](const LedgerPeriod &p) {
             RunOrderPrice(p);
             return scratchFigure(OrderPriceLedger(), QStringLiteral("Order"));
         },
         [](const LedgerPeriod &p) {
             // Orders are dated by TradeTime here, not by sndTime as in the shop performance
             // entry. Column 1 is the order count.
             return BareSide{
                 {{QStringLiteral("SELECT s.Name, t.n, t.v / 10000.0 FROM zt_Shop s "
                                  "LEFT JOIN (SELECT Shop, sum(Orders) AS n, sum(RateNet_hi) * "
                                  "{U} + sum(RateNet_lo) AS v "
                                  "FROM zt_Trade_days WHERE Basis = 'TradeTime' AND "
                                  "\"Day\" >= ? AND \"Day\" < ? AND State = 1 GROUP BY Shop) t "
                                  "ON t.Shop = s.Name"),
                   bounds(p)}},
                 1};
         },
         QStringLiteral("shops")},
        {QStringLiteral("商品排行"), StatisticsPath::Periods,
         [](const LedgerPeriod &p) {
             RunGoodsRanking(p);
             return scratchFigure(GoodsRankLedger(), QStringLiteral("Count"));
         },
         [](const LedgerPeriod &p) {
             // The condition "1" holds for each row, so the table is summed without a further
             // limit.
             return BareSide{
                 {keptSums("zt_TradeGoods_over_days", {"Count", "Total", "Profit"}, "1", p)}, 1};
         },
         QStringLiteral("goods")},
        // The window's own thresholds: sold at most 1, more than 0 in stock.
        {QStringLiteral("滞销商品分析"), StatisticsPath::Periods,
         [](const LedgerPeriod &p) {
             RunUnsalableAnalysis(p, 1, 0);
             // No measure is given, so the figure is the number of goods listed, matched by -1 on
             // the hand side.
             return scratchFigure(UnsalableGoodsLedger());
         },
         [](const LedgerPeriod &p) {
             const BoundSql sold =
                 keptPeriod("zt_TradeGoods_over_days", {"Count", "Total", "Profit"}, "1", p);
             // Goods without a sale have no row in s. The coalesce turns their missing count into
             // 0, which passes the <= 1 test, while a bare null would fail it and drop the very
             // goods looked for.
             return BareSide{
                 {{QStringLiteral("SELECT g.GoodsNO, g.Name, s.\"Count\", s.Total, s.Profit "
                                  "FROM zt_Goods g LEFT JOIN (%1) s ON s.GoodsNO = g.GoodsNO "
                                  "WHERE g.Stock > 0 AND round(coalesce(s.\"Count\", 0), 4) <= 1 "
                                  "ORDER BY g.GoodsNO, g.RecID")
                       .arg(sold.sql),
                   sold.values}},
                 -1};
         },
         QStringLiteral("goods")},
        {QStringLiteral("供应商分析"), StatisticsPath::Periods,
         [](const LedgerPeriod &p) {
             RunProviderAnalysis(p);
             return scratchFigure(ProviderLedger(), QStringLiteral("Sale"));
         },
         [](const LedgerPeriod &p) {
             const BoundSql sold =
                 keptPeriod("zt_TradeGoods_over_days", {"Total", "Profit"}, "Completed = 1", p);
             // DISTINCT keeps a goods number listed twice under one supplier from counting its
             // sales twice. A number listed under two suppliers still counts for both. Stock and
             // sales are grouped in separate subqueries so that neither multiplies the other.
             // Column 3 is Sale.
             return BareSide{
                 {{QStringLiteral(
                       "SELECT p.Name, g.Stock, g.Total, s.Sale, s.Profit FROM zt_Provider p "
                       "LEFT JOIN (SELECT Provider, sum(Stock) AS Stock, sum(Stock * Price_cost) "
                       "AS Total FROM zt_Goods GROUP BY Provider) g ON p.Name = g.Provider "
                       "LEFT JOIN (SELECT v.Provider AS Provider, sum(l.Total) AS Sale, "
                       "sum(l.Profit) AS Profit FROM (%1) l JOIN (SELECT DISTINCT Provider, "
                       "GoodsNO FROM zt_Goods) v ON v.GoodsNO = l.GoodsNO GROUP BY v.Provider) s "
                       "ON p.Name = s.Provider")
                       .arg(sold.sql),
                   sold.values}},
                 3};
         },
         QStringLiteral("suppliers")},
        {QStringLiteral("业务排行"), StatisticsPath::Periods,
         [](const LedgerPeriod &p) {
             // Only the number of orders is compared. The order in which they are ranked is not
             // checked.
             return double(ListRankedOrders(p, TradeRankingMeasure::Postage).rowCount());
         },
         [](const LedgerPeriod &p) {
             // The plus sign before TradeStatus keeps SQLite from using an index on that column,
             // which leaves the overTime range as the way in. RecID settles the order of equal
             // postage.
             return BareSide{{{QStringLiteral("SELECT TradeNO, TradeValue, PostFee2, Profit, RecID, "
                                              "ID FROM zt_Trade WHERE +TradeStatus = '交易完成' "
                                              "AND overTime >= ? AND overTime < ? "
                                              "ORDER BY PostFee2 DESC, RecID"),
                               bounds(p)}},
                             -1};
         },
         QStringLiteral("orders")},
        {QStringLiteral("积分增减报表"), StatisticsPath::Periods,
         [](const LedgerPeriod &p) {
             return double(ReadCustomerLedger(CustomerLedgerKind::Score, p).rowCount());
         },
         [](const LedgerPeriod &p) {
             // INDEXED BY makes the statement fail to prepare if that index is missing, instead of
             // falling back to a scan. CROSS JOIN fixes the join order in SQLite: the ledger is
             // walked first and the customer looked up for each row. LedgerMonths goes in as text,
             // so its four question marks need monthBounds().
             return BareSide{{{QStringLiteral(
                                   "SELECT c.customerID, c.Name, l.\"Date\", l.Score, l.Remark "
                                   "FROM zt_CustomerScore l INDEXED BY zt_CustomerScore_Month_rows "
                                   "CROSS JOIN zt_Customer c ON l.Customer = c.customerID "
                                   "WHERE %1 ORDER BY l.RecID DESC")
                                   .arg(LedgerMonths),
                               monthBounds(p)}},
                             -1};
         },
         QStringLiteral("rows")},
        {QStringLiteral("预存款进出报表"), StatisticsPath::Periods,
         [](const LedgerPeriod &p) {
             return double(ReadCustomerLedger(CustomerLedgerKind::PreDeposit, p).rowCount());
         },
         [](const LedgerPeriod &p) {
             // Built like the score ledger above, with the deposit table's own index and the same
             // four bounds.
             return BareSide{{{QStringLiteral(
                                   "SELECT c.customerID, c.Name, l.\"Date\", l.\"Type\", "
                                   "l.\"Value\", l.remark, l.Remaining FROM zt_preDeposit l "
                                   "INDEXED BY zt_preDeposit_Month_rows CROSS JOIN zt_Customer c "
                                   "ON l.Customer = c.customerID WHERE %1 ORDER BY l.RecID DESC")
                                   .arg(LedgerMonths),
                               monthBounds(p)}},
                             -1};
         },
         QStringLiteral("rows")},
        {QStringLiteral("发货公告"), StatisticsPath::Periods,
         [](const LedgerPeriod &p) {
             // The text's lines: a heading and a rule above, a rule below.
             return double(TForm_sndGoosProclaim::AnnouncementText(p).count(QStringLiteral("\r\n")) - 3);
         },
         [](const LedgerPeriod &p) {
             // There is no condition on status: whatever has a shipping time in the period counts,
             // one row per order. RecID settles the order of equal times.
             return BareSide{{{QStringLiteral("SELECT sndTime, CustomerID, sndStyle, PostID "
                                              "FROM zt_Trade WHERE sndTime >= ? AND sndTime < ? "
                                              "ORDER BY sndTime, RecID"),
                               bounds(p)}},
                             -1};
         },
         QStringLiteral("orders")},
        {QStringLiteral("店铺发货统计"), StatisticsPath::Periods,
         [firstShop](const LedgerPeriod &p) {
             // Three line ends belong to the fixed frame of the text, so a list of 20 orders has
             // 23 of them. The count holds only while each order takes exactly one line.
             return double(TForm_sta_StoreSnd::ShopListText(firstShop, p).count(QStringLiteral("\r\n")) - 3);
         },
         [firstShop](const LedgerPeriod &p) {
             // The shop's question mark comes first, so its name is put ahead of the bounds.
             // upper() on both sides makes the match ignore case.
             return BareSide{{{QStringLiteral("SELECT sndTime, CustomerID, CustomerName, sndStyle, "
                                              "PostID, PostFee2, RcvValue FROM zt_Trade WHERE "
                                              "upper(Shop) = upper(?) AND sndTime >= ? AND "
                                              "sndTime < ? "
                                              "ORDER BY sndTime, RecID"),
                               QVariantList{firstShop} + bounds(p)}},
                             -1};
         },
         QStringLiteral("orders"), firstShop},
        {QStringLiteral("配送费用统计"), StatisticsPath::Periods,
         [](const LedgerPeriod &p) {
             return categorySum(ReadDeliveryCosts(std::nullopt, p.from, p.to));
         },
         [](const LedgerPeriod &p) {
             // Orders with an empty or null style are left out, since neither passes Style <> ''.
             // Column 1 is the postage per style.
             return BareSide{{{QStringLiteral("SELECT Style, (sum(PostFee2_hi) * {U} + "
                                              "sum(PostFee2_lo)) / 10000.0 FROM "
                                              "zt_Trade_days WHERE Basis = 'sndTime' AND "
                                              "\"Day\" >= ? AND \"Day\" < ? AND Style <> '' "
                                              "GROUP BY Style"),
                               bounds(p)}},
                             1};
         },
         QStringLiteral("styles")},
        {QStringLiteral("邮资收益"), StatisticsPath::Periods,
         [](const LedgerPeriod &p) { return ComputePostageProfit(p, EveryShop).actual.value(); },
         [](const LedgerPeriod &p) {
             // An aggregate without GROUP BY gives one row even for a period without orders. Its
             // sum is then null, read as an empty cell, and counts as 0. Column 0 is set against
             // the report's actual postage.
             return BareSide{{{QStringLiteral("SELECT (sum(PostFee2_hi) * {U} + "
                                              "sum(PostFee2_lo)) / 10000.0, (sum(PostFee_hi) * "
                                              "{U} + sum(PostFee_lo)) / 10000.0 FROM "
                                              "zt_Trade_days WHERE "
                                              "Basis = 'sndTime' AND \"Day\" >= ? AND "
                                              "\"Day\" < ?"),
                               bounds(p)}},
                             0};
         },
         QStringLiteral("sum")},
        {QStringLiteral("售出商品分布"), StatisticsPath::Periods,
         [](const LedgerPeriod &p) {
             return categorySum(ReadClassDistribution(ClassMeasure::SoldValue, p.from, p.to));
         },
         [](const LedgerPeriod &p) {
             // Summed per goods number first, so that the join to the catalogue below handles one
             // row per number and not one per day.
             const BoundSql sold = keptPeriod("zt_StockOut_Detail_days", {"Value"}, "1", p);
             // A class path such as "A>>B" has its first ">>" at position 2, so TopClass takes
             // substr(path, 1, 1), which is "A". Paths without ">>" are taken whole. Only classes
             // of level 0 get a row, and goods whose top class is not among them are left out.
             return BareSide{
                 {{QStringLiteral("SELECT c.Name, round(sum(t.v), 4) FROM zt_GoodsClass c JOIN "
                                  "(SELECT %1 AS top, sum(s.\"Value\") AS v FROM (%2) s "
                                  "JOIN zt_Goods g ON g.GoodsNO = s.GoodsNO GROUP BY 1) t "
                                  "ON c.Name = t.top WHERE c.\"Level\" = 0 GROUP BY c.RecID")
                       .arg(TopClass, sold.sql),
                   sold.values}},
                 1};
         },
         QStringLiteral("classes")},
        {QStringLiteral("月经营历程"), StatisticsPath::Months,
         [](const LedgerPeriod &p) {
             // Several series come back, one list of months each. Only the first is summed, so the
             // others are computed but not compared.
             const QList<QList<MoneyFigure>> figures = ReadMonthFigures(monthsOf(p));
             MoneyFigure sum;
             for (const MoneyFigure &month : figures.first())
                 sum = sum + month;
             return sum.value();
         },
         [](const LedgerPeriod &p) {
             const QList<MonthSpan> months = monthsOf(p);
             // Both statements share these bounds, from the start of the first month to the
             // exclusive end of the last.
             const QVariantList span{months.first().start, months.last().end};
             // The first statement sums completed orders and the second settled exchange
             // purchases. Both have their figure in column 1, and everyStatement adds them, as the
             // report's monthly figure covers the two together.
             return BareSide{
                 {{QStringLiteral("SELECT substr(\"Day\", 1, 7), (sum(RateNet_hi) * "
                                  "{U} + sum(RateNet_lo)) / 10000.0, (sum(Profit_hi) * "
                                  "{U} + sum(Profit_lo)) / 10000.0 FROM zt_Trade_days "
                                  "WHERE Basis = 'overTime' AND \"Day\" >= ? AND \"Day\" < ? "
                                  "GROUP BY 1"),
                   span},
                  {QStringLiteral("SELECT substr(ChargeDate, 1, 7), sum((Money_IN - Money_OUT + "
                                  "Postage_IN) * Rate), sum(Profit) FROM zt_ExchangePurchase "
                                  "WHERE curStatus = '已结算' AND ChargeDate >= ? AND "
                                  "ChargeDate < ? GROUP BY 1"),
                   span}},
                 1,
                 true};
         },
         QStringLiteral("months")},
        {QStringLiteral("订单处理周期"), StatisticsPath::Months,
         [](const LedgerPeriod &p) {
             double orders = 0;
             for (const OrderCycleSums &month : ReadOrderCycles(monthsOf(p)))
                 orders += double(month.orders);
             return orders;
         },
         [](const LedgerPeriod &p) {
             const QList<MonthSpan> months = monthsOf(p);
             // Column 1 is the number of orders. The three durations are read, and so are part of
             // the time, but a difference in them would not show up in the check.
             return BareSide{
                 {{QStringLiteral("SELECT substr(\"Day\", 1, 7), sum(Orders), "
                                  "(sum(ToFinish_hi) * {U} + sum(ToFinish_lo)) / "
                                  "86400000.0, (sum(ToPayment_hi) * {U} + "
                                  "sum(ToPayment_lo)) / 86400000.0, (sum(ToShipping_hi) * "
                                  "{U} + sum(ToShipping_lo)) / 86400000.0 "
                                  "FROM zt_Trade_days "
                                  "WHERE Basis = 'overTime' AND \"Day\" >= ? AND \"Day\" < ? "
                                  "GROUP BY 1"),
                   {months.first().start, months.last().end}}},
                 1};
         },
         QStringLiteral("months")},
        {QStringLiteral("邮资月度统计"), StatisticsPath::Months,
         [](const LedgerPeriod &p) {
             MoneyFigure sum;
             for (const MoneyFigure &month : MonthPostage(monthsOf(p)))
                 sum = sum + month;
             return sum.value();
         },
         [](const LedgerPeriod &p) {
             const QList<MonthSpan> months = monthsOf(p);
             const QVariantList span{months.first().start, months.last().end};
             // Postage of shipped orders plus that of exchange purchases, both in column 1 and
             // added through everyStatement. Unlike the postage profit entry, this one takes only
             // rows with State = 1.
             return BareSide{{{QStringLiteral("SELECT substr(\"Day\", 1, 7), "
                                              "(sum(PostFee2_hi) * {U} + "
                                              "sum(PostFee2_lo)) / 10000.0 FROM zt_Trade_days "
                                              "WHERE "
                                              "Basis = 'sndTime' AND \"Day\" >= ? AND "
                                              "\"Day\" < ? AND State = 1 GROUP BY 1"),
                               span},
                              {QStringLiteral("SELECT substr(sndDate, 1, 7), sum(PostFee) FROM "
                                              "zt_ExchangePurchase WHERE sndDate >= ? AND "
                                              "sndDate < ? GROUP BY 1"),
                               span}},
                             1,
                             true};
         },
         QStringLiteral("months")},
        {QStringLiteral("新增客户情况"), StatisticsPath::Months,
         [](const LedgerPeriod &p) {
             double sum = 0;
             for (const double month : ReadNewCustomers(monthsOf(p)))
                 sum += month;
             return sum;
         },
         [](const LedgerPeriod &p) {
             // Each month's range of the registration time's index (set aside: the customers
             // grouped by month, a read of the whole table and a sort).
             QStringList rows;
             // Two values per month, in step with the "(?, ?)" rows: 13 months bind 26 values.
             QVariantList values;
             for (const MonthSpan &month : monthsOf(p)) {
                 rows << QStringLiteral("(?, ?)");
                 values << month.start << month.end;
             }
             // The months form a small table, and the subquery counts the customers of each. A
             // month without new customers still gives a row with 0. The end is exclusive, so a
             // registration at the turn of the month belongs to one month only.
             return BareSide{{{QStringLiteral("WITH m(s, e) AS (VALUES %1) SELECT s, (SELECT "
                                              "count(*) FROM zt_Customer WHERE RegTime >= m.s "
                                              "AND RegTime < m.e) FROM m")
                                   .arg(rows.join(QStringLiteral(", "))),
                               values}},
                             1};
         },
         QStringLiteral("months")},
        {QStringLiteral("货品进价统计"), StatisticsPath::Periods,
         [boughtMost](const LedgerPeriod &p) {
             // The sum of the price points has no meaning of its own. It only serves to compare
             // the two sides in one number.
             double sum = 0;
             for (const double price : ReadPurchasePrices(boughtMost, p.from, p.to))
                 sum += price;
             return sum;
         },
         [boughtMost](const LedgerPeriod &p) {
             // The goods number is bound ahead of the dates. The date comes from the bill and the
             // price from its line, hence the join. Column 0 is the price, rounded to four places.
             return BareSide{{{QStringLiteral("SELECT round(d.Price, 4) FROM zt_StockIN_Detail d "
                                              "JOIN zt_StockIN s ON s.ID = d.ID WHERE "
                                              "d.GoodsNO = ? AND s.\"Date\" >= ? AND s.\"Date\" < ? "
                                              "ORDER BY s.\"Date\", s.RecID, d.RecID"),
                               QVariantList{boughtMost} + bounds(p)}},
                             0};
         },
         QStringLiteral("prices"), boughtMost},
        {QStringLiteral("日经营历程"), StatisticsPath::MonthOnly,
         [](const LedgerPeriod &p) {
             // Only the month of the period's last day is used, so the start of the span plays no
             // part. The first series alone is summed.
             const QList<QList<MoneyFigure>> figures = ReadDayFigures(p.to.year(), p.to.month());
             MoneyFigure sum;
             for (const MoneyFigure &day : figures.first())
                 sum = sum + day;
             return sum.value();
         },
         [](const LedgerPeriod &p) {
             // The whole calendar month, even when the span ends partway through it. Both
             // statements need the same bounds as the report.
             const MonthSpan month = MonthSpanOf(p.to.year(), p.to.month());
             const QVariantList span{month.start, month.end};
             // Grouped by day instead of by month, but otherwise the same two sources as the
             // monthly history, added through everyStatement.
             return BareSide{
                 {{QStringLiteral("SELECT \"Day\", (sum(RateNet_hi) * {U} + "
                                  "sum(RateNet_lo)) / 10000.0 FROM zt_Trade_days "
                                  "WHERE Basis = 'overTime' AND "
                                  "\"Day\" >= ? AND \"Day\" < ? GROUP BY \"Day\""),
                   span},
                  {QStringLiteral("SELECT ChargeDate, sum((Money_IN - Money_OUT + Postage_IN) * "
                                  "Rate) FROM zt_ExchangePurchase WHERE curStatus = '已结算' AND "
                                  "ChargeDate >= ? AND ChargeDate < ? GROUP BY ChargeDate"),
                   span}},
                 1,
                 true};
         },
         QStringLiteral("days")},
        {QStringLiteral("店铺情况统计"), StatisticsPath::MonthOnly,
         [](const LedgerPeriod &p) {
             return categorySum(
                 ReadShopMonthValues(ShopMeasure::TradeCount, p.to.year(), p.to.month()));
         },
         [](const LedgerPeriod &p) {
             const MonthSpan month = MonthSpanOf(p.to.year(), p.to.month());
             // The subquery leaves out orders of shops that are not in zt_Shop. Column 1 is the
             // order count.
             return BareSide{{{QStringLiteral("SELECT Shop, sum(Orders) FROM zt_Trade_days "
                                              "WHERE Basis = 'overTime' AND \"Day\" >= ? AND "
                                              "\"Day\" < ? AND Shop IN (SELECT Name FROM zt_Shop) "
                                              "GROUP BY Shop"),
                               {month.start, month.end}}},
                             1};
         },
         QStringLiteral("shops")},
        {QStringLiteral("客户贡献统计"), StatisticsPath::Once,
         [](const LedgerPeriod &) {
             return categorySum(
                 ReadCustomerContribution(CustomerGrouping::Class, ContributionMeasure::Profit));
         },
         [](const LedgerPeriod &) {
             // Profits are summed per customer first, so the join to zt_Customer meets each
             // customer once and not once per order. There are no question marks, hence the empty
             // values. Customers whose class is not in zt_CustomerClass are left out.
             return BareSide{
                 {{QStringLiteral("SELECT c.Class, round(sum(b.v), 4) FROM (SELECT CustomerID, "
                                  "sum(Profit) AS v FROM zt_Trade WHERE TradeStatus = '交易完成' "
                                  "GROUP BY CustomerID) b JOIN zt_Customer c ON "
                                  "c.customerID = b.CustomerID WHERE c.Class IN "
                                  "(SELECT Class FROM zt_CustomerClass) GROUP BY c.Class"),
                   {}}},
                 1};
         },
         QStringLiteral("classes")},
        {QStringLiteral("客户分布统计"), StatisticsPath::Once,
         [](const LedgerPeriod &) {
             return double(ReadCustomerDistribution(CustomerGrouping::Region).total);
         },
         [](const LedgerPeriod &) {
             // The total of the first statement is the figure. The counts by province are read as
             // well, so that their cost is in the sample, but they do not enter the figure.
             return BareSide{{{QStringLiteral("SELECT count(*) FROM zt_Customer"), {}},
                              {QStringLiteral("SELECT province, count(*) FROM zt_Customer "
                                              "GROUP BY province"),
                               {}}},
                             0};
         },
         QStringLiteral("customers")},
        {QStringLiteral("客户重复购买统计"), StatisticsPath::Once,
         [](const LedgerPeriod &) {
             double sum = 0;
             for (const PieSlice &slice : ReadRepeatPurchases())
                 sum += slice.value;
             return sum;
         },
         [](const LedgerPeriod &) {
             // One row per number of purchases, with customers who never bought left out by times
             // >= 1. Column 1 holds the customers, so the figure is the number of buyers.
             return BareSide{{{QStringLiteral("SELECT times, count(*) FROM zt_Customer "
                                              "WHERE times >= 1 GROUP BY times"),
                               {}}},
                             1};
         },
         QStringLiteral("groups")},
        {QStringLiteral("库存分布统计"), StatisticsPath::Once,
         [](const LedgerPeriod &) {
             // The text is not used here. The call is made so that its cost counts, as the second
             // hand statement does on the other side.
             StockHeaderText();
             return categorySum(ReadClassDistribution(ClassMeasure::StockValue, {}, {}));
         },
         [](const LedgerPeriod &) {
             // The first statement gives the figure in column 1. The second stands for the header
             // text and is read without being added.
             return BareSide{
                 {{QStringLiteral("SELECT c.Name, round(sum(t.v), 4) FROM zt_GoodsClass c JOIN "
                                  "(SELECT %1 AS top, sum(g.Stock * g.Price_aver) AS v "
                                  "FROM zt_Goods g GROUP BY 1) t ON c.Name = t.top "
                                  "WHERE c.\"Level\" = 0 GROUP BY c.RecID")
                       .arg(TopClass),
                   {}},
                  {QStringLiteral("SELECT sum(Stock * Price_aver), sum(Stock) FROM zt_Goods "
                                  "WHERE Stock > 0"),
                   {}}},
                 1};
         },
         QStringLiteral("classes")},
    };
}

// The sales detail's first rows over a span, as its window shows them at once.
int openSellDetail(const PartedQuery &query)
{
    // The filler lives only for this call, so no later part is asked for after the first one.
    PartFiller filler;
    // The figures are worked out for the fetched rows too, so the sample covers what is done
    // before the rows can be shown.
    return WithSellDetailFigures(filler.start(MainConnStr, query, PartFiller::FirstPart, 1000, {}))
        .rowCount();
}

// The rest of the filter stays at its defaults, so the date range is the only choice set here.
// Both the bench and the read lines go through this, which keeps them on the same query.
PartedQuery sellDetailQuery(const LedgerPeriod &period)
{
    SellDetailFilter filter;
    filter.dateOn = true;
    filter.period = period;
    return SellDetailQuery(filter);
}

// The sales detail opened on a span: its first part, as the window shows it at once (the rest
// follows part by part while the window is idle), against the same first rows by hand.
BenchRow benchSellDetail(sqlite3 *db, const Span &span, const BenchOptions &options)
{
    // Both sides start from this one query, so their rows can differ only in how they are fetched.
    const PartedQuery query = sellDetailQuery(span.period);
    BoundSql first = OrderedPartedQuery(query);
    // Appended to the end of the text, so the statement must end where a LIMIT clause may follow.
    // It holds the hand side to the same number of rows as the first part.
    first.sql += QStringLiteral(" LIMIT %1").arg(PartFiller::FirstPart);
    BareRun bare(db, BareSide{{first}, -1});
    BenchRow row;
    row.path = QStringLiteral("销售明细账 first rows, ") + span.name;
    row.ratioMark = 1.5;
    row.msMark = Timing::FirstRowsMarkMs;
    const auto open = [&] { return openSellDetail(query); };
    // Only the number of rows is compared, not their contents. This first opening of each side is
    // not sampled.
    if (open() != bare().second)
        throw std::runtime_error("the two sides give different rows: " + row.path.toStdString());
    // The first rows take a tenth of a millisecond: each sample is the mean of a run of
    // openings, as one opening is within the clock's and the machine's noise. A cold sample
    // is one opening: the next would find the caches filled.
    const int openings = options.cold ? 1 : 50;
    // The repeats are not capped at 5 as in benchSpan(), since one opening is short.
    for (int r = 0; r < options.repeats; ++r) {
        // Both sides must make the same number of openings, because both are divided by it below.
        // A sample of 5 ms over 50 openings becomes 0.1 ms.
        takeSample(
            options, row,
            [&] {
                for (int i = 0; i < openings; ++i)
                    open();
            },
            [&] {
                for (int i = 0; i < openings; ++i)
                    bare();
            });
    }
    // Each sample above is a run of openings: their mean is one opening's time.
    for (Timing::Samples *samples : {&row.function, &row.bare})
        samples->scale(1.0 / openings);
    return row;
}

// The spans of the period reports: a month, a year and all time, each ending on the shop's
// last shipping day; the last one also the span of the reports without a period.
QList<Span> spansOfShop()
{
    // The end is the latest shipping time and the start the earliest order time. Orders placed
    // after the last shipping day therefore fall outside all three spans.
    const QDate last = dateOf(QStringLiteral("SELECT max(sndTime) FROM zt_Trade"));
    const QDate first = dateOf(QStringLiteral("SELECT min(TradeTime) FROM zt_Trade"));
    // For a last shipping day of 2024-03-15 the month runs from 2024-03-01 and the year from
    // 2023-03-16, both ends included. spansOf() relies on the order month, year, all time, so a
    // new span must not be put between them without changing it.
    return {
        {QStringLiteral("month"), {QDate(last.year(), last.month(), 1), last}, PeriodMs},
        {QStringLiteral("year"), {last.addYears(-1).addDays(1), last}, PeriodMs},
        {QStringLiteral("all time"), {first, last}, AllTimeMs},
    };
}

// The spans each path is timed over.
QList<Span> spansOf(const StatisticsPath &path, const QList<Span> &spans)
{
    // Picks by position: mid(1) drops the month, mid(0, 1) keeps only the month, and mid(2) keeps
    // only all time. A path marked Once ignores the period it is given, so a single span is
    // enough.
    switch (path.spans) {
    case StatisticsPath::Periods:
        return spans;
    case StatisticsPath::Months:
        return spans.mid(1);
    case StatisticsPath::MonthOnly:
        return spans.mid(0, 1);
    case StatisticsPath::Once:
        return spans.mid(2);
    }
    // Reached only for a value outside the enum. The path would then get no spans and no rows.
    return {};
}

} // namespace benchstatistics_detail

// Throws if the local database is not connected or if the two sides of a report disagree. In
// either case no partial list is returned.
QList<BenchRow> BenchStatistics(const BenchOptions &options)
{
    using namespace benchstatistics_detail;
    // Checked up front, so that a missing database is reported before any report has run.
    if (!Db::hasConnection(LocalConnStr))
        throw std::runtime_error("the statistics need the shop's Local.db");
    // The hand statements run on the main connection's own handle, so both sides read the same
    // database.
    sqlite3 *db = Bare::handleOf(MainConnStr);
    // Worked out once and shared, so each report is timed over the same dates.
    const QList<Span> spans = spansOfShop();
    QList<BenchRow> rows;
    for (const StatisticsPath &path : paths()) {
        for (const Span &span : spansOf(path, spans))
            rows << timedLine(options, benchSpan(db, path, span, options));
    }
    // Comes last and covers all three spans. It has its own function because it times the first
    // rows and not a whole result.
    for (const Span &span : spans)
        rows << timedLine(options, benchSellDetail(db, span, options));
    return rows;
}

// Offers each report and span as a closure to run later. Apart from the lookups in spansOfShop()
// and paths(), nothing is read here, and the figures are not checked against the hand side.
QList<StatisticsReadLine> StatisticsReadLines()
{
    using namespace benchstatistics_detail;
    const QList<Span> spans = spansOfShop();
    QList<StatisticsReadLine> lines;
    // The list from paths() is gone once this loop ends. Each closure therefore takes its own copy
    // of the run and the period instead of a reference.
    for (const StatisticsPath &path : paths()) {
        for (const Span &span : spansOf(path, spans))
            lines.append({path.window, span.name, span.period, span.wholeMs, path.choice,
                          [run = path.run, period = span.period] { run(period); }});
    }
    // The query is built now and captured by value, so calling the closure only opens the first
    // part. The mark passed along is the span's whole-result one, unlike the first-rows mark in
    // benchSellDetail().
    for (const Span &span : spans)
        lines.append({QStringLiteral("销售明细账 first rows"), span.name, span.period, span.wholeMs,
                      QString(),
                      [query = sellDetailQuery(span.period)] { openSellDetail(query); }});
    return lines;
}
