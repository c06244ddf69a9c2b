#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "statistics/ChartData.h"
#include "Timing.h"

#include <QHash>

#include <cmath>
#include <stdexcept>

namespace benchcharts_detail {

constexpr double ChartMark = 2.0;

// What a bare grouped statement gives: each group's figure by its name.
using Figures = QHash<QString, double>;

Figures bareFigures(Bare::Statement &statement, const QVariantList &values)
{
    int index = 0;
    for (const QVariant &value : values)
        statement.bind(++index, value.toString());
    Figures figures;
    while (statement.step())
        figures[statement.qtext(0).toLower()] += statement.isNull(1) ? 0 : statement.real(1);
    return figures;
}

// Every slice the chart would draw has the figure the bare statement gives its category.
void checkSame(const QList<ChartCategory> &chart, const Figures &bare, const QString &what)
{
    for (const ChartCategory &category : chart) {
        if (category.value == 0 || category.label.isEmpty())
            continue;
        const double expected = bare.value(category.label.toLower());
        if (std::abs(expected - category.value) > 0.01)
            throw std::runtime_error("the two sides give different figures: " + what.toStdString() +
                                     ", " + category.label.toStdString());
    }
}

template <typename Read>
BenchRow benchChart(sqlite3 *db, const QString &path, Read read, const char *bareSql,
                    const QVariantList &values, const BenchOptions &options)
{
    Bare::Statement bare(db, bareSql);
    BenchRow row;
    row.path = path;
    row.ratioMark = ChartMark;
    const QList<ChartCategory> chart = read();
    checkSame(chart, bareFigures(bare, values), path);
    row.note = QStringLiteral("%1 categories").arg(chart.size());
    for (int r = 0; r < options.repeats; ++r) {
        row.function.add(Timing::measure([&] { read(); }));
        row.bare.add(Timing::measure([&] { bareFigures(bare, values); }));
    }
    return row;
}

QDate newestDate(const QString &sql)
{
    const QDate day = Clock::parseDate(Db::scalar(MainConnStr, sql).toString().left(10));
    return day.isValid() ? day : Clock::today();
}

} // namespace benchcharts_detail

QList<BenchRow> BenchStatisticsCharts(const BenchOptions &options)
{
    using namespace benchcharts_detail;
    sqlite3 *db = Bare::handleOf(MainConnStr);
    QList<BenchRow> rows;

    // The month of the newest completed order, as the shop chart opens on the current month.
    const QDate finished = newestDate(
        QStringLiteral("SELECT max(overTime) FROM zt_Trade WHERE TradeStatus = '交易完成'"));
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
    const QDate shippedFirst = shippedLast.addYears(-1).addDays(1);
    rows << benchChart(
        db, QStringLiteral("chart, delivery cost, one year"),
        [&] { return ReadDeliveryCosts(std::nullopt, shippedFirst, shippedLast); },
        "SELECT sndStyle, sum(PostFee2) FROM zt_Trade WHERE sndTime >= ?1 AND sndTime < ?2 "
        "GROUP BY sndStyle",
        {Clock::dateText(shippedFirst), Clock::dateText(shippedLast.addDays(1))}, options);

    const QDate outLast = newestDate(QStringLiteral("SELECT max(\"Date\") FROM zt_StockOut"));
    const QDate outFirst = outLast.addYears(-1).addDays(1);
    rows << benchChart(
        db, QStringLiteral("chart, sold goods by class, one year"),
        [&] { return ReadClassDistribution(ClassMeasure::SoldValue, outFirst, outLast); },
        "SELECT CASE WHEN instr(g.Class, '>>') > 0 THEN substr(g.Class, 1, instr(g.Class, '>>') - "
        "1) "
        "ELSE g.Class END, sum(d.\"Count\" * d.Price) FROM zt_StockOut_Detail d "
        "JOIN zt_StockOut o ON d.ID = o.ID JOIN zt_Goods g ON g.GoodsNO = d.GoodsNO "
        "WHERE o.\"Date\" >= ?1 AND o.\"Date\" < ?2 GROUP BY 1",
        {Clock::dateText(outFirst), Clock::dateText(outLast.addDays(1))}, options);
    return rows;
}
