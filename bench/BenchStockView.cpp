#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "goods/GoodsListData.h"
#include "platform/db/Database.h"
#include "stock/Viewstock.h"
#include "stock/ViewstockData.h"
#include "Timing.h"
#include "ui/LayoutList.h"
#include "ui/ListFigures.h"

#include <QComboBox>
#include <QTreeWidget>

#include <cmath>
#include <memory>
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
// statement prepared once for the filter. The value is exact: each product in whole
// hundred-millionths (the shop's costs and stocks are small enough for 64 bits), summed in two
// parts that no sum overflows.
std::string bareSql(const Filter &filter)
{
    std::string sql = "SELECT count(*), sum(p / 100000000), sum(p % 100000000), SUM(Stock) FROM "
                      "(SELECT CAST(round(Price_aver * 10000) AS INTEGER) * "
                      "CAST(round(Stock * 10000) AS INTEGER) AS p, Stock FROM zt_Goods";
    if (!filter.bareWhere.empty())
        sql += " WHERE " + filter.bareWhere;
    return sql + " LIMIT -1)";
}

Totals bareTotals(Bare::Statement &statement, const Filter &filter)
{
    statement.bindTexts(filter.bareValues);
    statement.step();
    const Totals totals{statement.integer(0),
                        double(statement.integer(1)) + double(statement.integer(2)) / 1e8,
                        statement.real(3)};
    statement.reset();
    return totals;
}

// What the window runs for a filter besides its page: the count and the totals.
Totals windowTotals(const Filter &filter)
{
    const StockFigures figures = ReadStockFigures(filter.condition);
    return {figures.count, figures.totals.value.value(), figures.totals.quantity};
}

bool same(double a, double b)
{
    return std::fabs(a - b) < 0.01 + std::fabs(b) * 1e-9;
}


// Page 1 of the stock list under `filter` by hand: the list's fields in goods number order,
// prepared once.
class BareFirstPage
{
public:
    BareFirstPage(sqlite3 *db, const QString &fields, const Filter &filter, int pageSize)
        : m_values(filter.bareValues)
        , m_statement(db, "SELECT " + fields.toStdString() + " FROM zt_Goods" +
                              (filter.bareWhere.empty() ? "" : " WHERE " + filter.bareWhere) +
                              " ORDER BY GoodsNO, RecID LIMIT " + std::to_string(pageSize))
    {}
    // The rows read.
    int read()
    {
        m_statement.bindTexts(m_values);
        return Bare::keepCells(m_statement, m_cells);
    }

private:
    QStringList m_values;
    Bare::Statement m_statement;
    Bare::Cells m_cells;
};

// The current stock window opened as the seller opens it (made and shown: the class tree, page
// 1 of every goods; the count and the figures following), then the filters given by its
// controls: each until page 1 is on show, against page 1 by hand. The figures are in before the
// next round.
QList<BenchRow> benchWindow(const QList<Filter> &filters,
                            const QList<std::function<void(TForm_viewstock &)>> &opens,
                            const BenchOptions &options)
{
    sqlite3 *db = Bare::handleOf(MainConnStr);
    QList<BenchRow> rows;
    for (int f = 0; f < filters.size(); ++f) {
        const Filter &filter = filters.at(f);
        BenchRow row;
        row.path = f == 0 ? QStringLiteral("open, 当前库存 (all goods)")
                          : QStringLiteral("filter, 当前库存 ") + filter.name;
        row.msMark = Timing::FirstRowsMarkMs;
        std::unique_ptr<TForm_viewstock> window;
        std::unique_ptr<BareFirstPage> bare;
        int total = 0;
        for (int r = 0; r < options.repeats; ++r) {
            if (f == 0) {
                row.function.add(Timing::measure([&] {
                    window = std::make_unique<TForm_viewstock>();
                    window->resize(1200, 700);
                    window->show();
                }));
            } else {
                if (!window) {
                    window = std::make_unique<TForm_viewstock>();
                    window->show();
                }
                row.function.add(Timing::measure([&] { opens.at(f)(*window); }));
            }
            (void)window->stockFigures()->values();
            total = window->ListView1->RecordCount();
            if (!bare)
                bare = std::make_unique<BareFirstPage>(db, window->ListView1->SelectFields(),
                                                       filter, window->ListView1->pageSize());
            int read = 0;
            row.bare.add(Timing::measure([&] { read = bare->read(); }));
            if (read != window->ListView1->records()->rowCount() ||
                (f > 0 && total != windowTotals(filter).count))
                throw std::runtime_error("the window lists other goods: " + row.path.toStdString());
            if (f == 0)
                window.reset();
        }
        row.note =
            QStringLiteral("page 1 shown, count and figures in the background; %1 goods").arg(total);
        rows << row;
    }
    return rows;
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
    // What the seller does for each filter: opens the window, clicks the class, chooses the mode,
    // searches.
    const QList<std::function<void(TForm_viewstock &)>> opens = {
        {},
        [&topClass](TForm_viewstock &window) {
            QTreeWidgetItem *all = window.TreeView1->topLevelItem(0);
            for (int i = 0; i < all->childCount(); ++i) {
                if (all->child(i)->text(0) == topClass) {
                    window.TreeView1->setCurrentItem(all->child(i));
                    window.TreeView1Click();
                    return;
                }
            }
            throw std::runtime_error("the class tree lacks the first class");
        },
        [](TForm_viewstock &window) {
            window.ComboBox1->setCurrentIndex(StockBelowWarning);
            window.ComboBox1Change();
        },
        [&word](TForm_viewstock &window) {
            window.ComboBox1->setCurrentIndex(StockFuzzy);
            window.Edit_Find->setEditText(word);
            window.SpeedButton1Click();
        },
    };
    QList<BenchRow> rows = benchWindow(filters, opens, options);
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
