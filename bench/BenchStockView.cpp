#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "goods/GoodsListData.h"
#include "platform/db/Database.h"
#include "stock/ViewstockData.h"
#include "Timing.h"

#include <cmath>
#include <stdexcept>

namespace benchstockview_detail {

// One filter of the current stock window: its condition as the window builds it, and the same
// test written by hand for the bare statements.
struct Filter
{
    QString name;
    BoundSql condition;
    std::string bareWhere; // empty: every goods
    QStringList bareValues;
};

struct Totals
{
    std::int64_t count = 0;
    double value = 0;
    double quantity = 0;
};

// The count, the stock value and the quantity in one pass, as a careful hand would, in a
// statement prepared once for the filter.
std::string bareSql(const Filter &filter)
{
    std::string sql = "SELECT count(*), SUM(Price_aver * Stock), SUM(Stock) FROM zt_Goods";
    if (!filter.bareWhere.empty())
        sql += " WHERE " + filter.bareWhere;
    return sql;
}

Totals bareTotals(Bare::Statement &statement, const Filter &filter)
{
    int index = 0;
    for (const QString &value : filter.bareValues)
        statement.bind(++index, value);
    statement.step();
    const Totals totals{statement.integer(0), statement.real(1), statement.real(2)};
    statement.reset();
    return totals;
}

// What the window runs for a filter besides its page: the count and the totals.
Totals windowTotals(const Filter &filter)
{
    const StockFigures figures = ReadStockFigures(filter.condition);
    return {figures.count, figures.totals.value, figures.totals.quantity};
}

bool same(double a, double b)
{
    return std::fabs(a - b) < 0.01 + std::fabs(b) * 1e-9;
}

} // namespace benchstockview_detail

QList<BenchRow> BenchStockView(const BenchOptions &options)
{
    using namespace benchstockview_detail;
    sqlite3 *db = Bare::handleOf(MainConnStr);
    const QString topClass =
        Db::scalar(MainConnStr,
                   QStringLiteral("SELECT Name FROM zt_GoodsClass WHERE Level = 0 ORDER BY "
                                  "OrderPos, RecID LIMIT 1"))
            .toString();
    const QString word =
        Db::scalar(MainConnStr, QStringLiteral("SELECT substr(Name, 1, 2) FROM zt_Goods WHERE "
                                               "RecID >= (SELECT max(RecID) / 2 FROM zt_Goods) "
                                               "ORDER BY RecID LIMIT 1"))
            .toString();
    if (topClass.isEmpty() || word.isEmpty())
        throw std::runtime_error("the shop has no goods classes or names");
    const std::string fuzzyColumns[] = {"Name",   "GoodsNO", "Class",      "Provider",
                                        "pyCode", "barCode", "Remark",     "Trade_name",
                                        "Description", "Spec", "Stock_Place"};
    std::string fuzzy;
    QStringList fuzzyValues;
    for (const std::string &column : fuzzyColumns) {
        fuzzy += (fuzzy.empty() ? "(" : " OR ") + column + " LIKE ?";
        fuzzyValues << u'%' + word + u'%';
    }
    fuzzy += ")";
    const QList<Filter> filters = {
        {QStringLiteral("all goods"), {}, {}, {}},
        {QStringLiteral("class ") + topClass, GoodsClassFilter(topClass),
         "(Class = ? OR Class LIKE ?)", {topClass, topClass + QStringLiteral(">>%")}},
        {QStringLiteral("below warning level"), *StockModeListing(StockBelowWarning),
         "IFNULL(Stock, 0) < IFNULL(Stocks_warning, 0)", {}},
        {QStringLiteral("fuzzy ") + word, BuildStockQuery(StockFuzzy, word).condition, fuzzy,
         fuzzyValues},
    };
    QList<BenchRow> rows;
    for (const Filter &filter : filters) {
        BenchRow row;
        row.path = QStringLiteral("stock count and totals, ") + filter.name;
        row.ratioMark = 2.0;
        Totals mine;
        Totals bare;
        Bare::Statement statement(db, bareSql(filter));
        for (int r = 0; r < options.repeats; ++r) {
            row.function.add(Timing::measure([&] { mine = windowTotals(filter); }));
            row.bare.add(Timing::measure([&] { bare = bareTotals(statement, filter); }));
        }
        if (mine.count != bare.count || !same(mine.value, bare.value) ||
            !same(mine.quantity, bare.quantity))
            throw std::runtime_error("the totals differ: " + row.path.toStdString());
        row.note = QStringLiteral("%1 goods").arg(bare.count);
        rows << row;
    }
    return rows;
}
