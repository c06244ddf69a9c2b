#include "statistics/ChartData.h"

#include "core/AppGlobals.h"
#include "core/KeptForm.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "statistics/OrderDayTotals.h"
#include "statistics/StockSummary.h"
#include "statistics/SummaryStatement.h"
#include "stock/ViewstockData.h"

#include <QHash>

#include <map>

namespace chartdata_detail {

struct ShopMeasureSql
{
    ShopMeasure measure;
    const char *kept; // the column of the kept order totals summed
    bool byShipping;  // the month of the shipping date, any stage
    const char *title;
};

const ShopMeasureSql ShopMeasures[] = {
    {ShopMeasure::TradeCount, "Orders", false, "交易次数（"},
    {ShopMeasure::Turnover, "Received", false, "营业额（"},
    {ShopMeasure::Profit, "Profit", false, "毛利（"},
    {ShopMeasure::GoodsCost, "goodsCost", false, "货品成本（"},
    {ShopMeasure::Postage, "PostFee2", true, "邮资（"},
    {ShopMeasure::OtherFee, "otherFee", false, "其它费用（"},
};

const ShopMeasureSql &sqlOf(ShopMeasure measure)
{
    for (const ShopMeasureSql &row : ShopMeasures) {
        if (row.measure == measure)
            return row;
    }
    return ShopMeasures[0];
}

// The top-level class of a goods: its class path up to the first ">>", or the whole path.
const char *const TopClassOfGoods =
    "CASE WHEN instr(g.Class, '>>') > 0 THEN substr(g.Class, 1, instr(g.Class, '>>') - 1) "
    "ELSE g.Class END";

// A sum read as the currency columns hold it; an empty sum is 0.
double currencyOf(const QVariant &value)
{
    return value.isNull() ? 0.0 : Db::ToCurrency(value.toDouble());
}

QList<ChartCategory> categoriesOf(const Db::Rows &rows)
{
    QList<ChartCategory> categories;
    categories.reserve(rows.size());
    for (const QSqlRecord &row : rows)
        categories.append({row.value(0).toString(), currencyOf(row.value(1))});
    return categories;
}

// Every top-level class with the stock value of its goods: each goods' stock times its average
// cost, the money product, summed exactly. A goods without either adds nothing.
QList<ChartCategory> classStockValues()
{
    const Db::RowSet rows = Db::selectRows(
        MainConnStr,
        QStringLiteral("WITH t AS MATERIALIZED (SELECT %1 AS Top, g.Stock AS Stock, "
                       "g.Price_aver AS Cost FROM zt_Goods g) "
                       "SELECT c.RecID, c.Name, t.Stock, t.Cost FROM zt_GoodsClass c "
                       "LEFT JOIN t ON c.Name = t.Top WHERE c.\"Level\" = 0 ORDER BY c.RecID")
            .arg(QString::fromLatin1(TopClassOfGoods)));
    QList<ChartCategory> categories;
    QVariant category;
    MoneyFigure value;
    const auto close = [&] {
        if (category.isValid())
            categories.last().value = value.value();
    };
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (rows.value(row, 0) != category) {
            close();
            category = rows.value(row, 0);
            categories.append({rows.value(row, 1).toString(), 0});
            value = MoneyFigure();
        }
        if (!rows.isNull(row, 2) && !rows.isNull(row, 3))
            value = value + MoneyFigure::of(rows.value(row, 2).toDouble())
                                .times(MoneyFigure::of(rows.value(row, 3).toDouble()));
    }
    close();
    return categories;
}

// The day after `last`, so that dates written with a time of day on `last` count too.
QString dayAfter(const QDate &last)
{
    return Clock::dateText(last.addDays(1));
}

} // namespace chartdata_detail

MonthSpan MonthSpanOf(int year, int month)
{
    const QDate first(year, month, 1);
    return {Clock::dateText(first), Clock::dateText(first.addMonths(1))};
}

QString ShopChartTitle(std::optional<ShopMeasure> measure, int month)
{
    QString title = QStringLiteral("按店铺统计");
    if (measure)
        title += QString::fromUtf8(chartdata_detail::sqlOf(*measure).title) +
                 QString::number(month) + QStringLiteral("月份）");
    return title;
}

QList<ChartCategory> ReadShopMonthValues(ShopMeasure measure, int year, int month)
{
    using namespace chartdata_detail;
    const ShopMeasureSql &sql = sqlOf(measure);
    const MonthSpan span = MonthSpanOf(year, month);
    // The kept order totals of the month: the complete orders by their finish date, or every
    // order by its shipping date.
    const BoundSql rows =
        sql.byShipping
            ? OrderDaysRows(DateBasis::ShippingDate, span.start, span.end, KeptOrders::AnyState)
            : OrderDaysRows(DateBasis::FinishDate, span.start, span.end);
    const QString figure = QString::fromLatin1(sql.kept);
    const bool count = measure == ShopMeasure::TradeCount;
    const QString sums =
        count ? OrderDaysSum(figure) + QStringLiteral(" AS n") : OrderDaysSums(figure);
    QString shown = QStringLiteral("t.n");
    if (!count)
        shown = QStringLiteral("t.") + KeptColumns(figure).join(QStringLiteral(", t."));
    // Shop names compare as the orders' Shop column does (letter case aside); a shop listed
    // twice shows the same figure twice.
    const QString statement =
        QStringLiteral("WITH t AS MATERIALIZED (SELECT k.Shop AS Shop, %1 "
                       "FROM zt_Trade_days k WHERE %2 GROUP BY k.Shop) "
                       "SELECT s.Name, %3 FROM zt_Shop s LEFT JOIN t ON s.Name = t.Shop "
                       "ORDER BY s.RecID")
            .arg(sums, rows.sql, shown);
    QList<ChartCategory> categories;
    for (const QSqlRecord &row : Db::select(MainConnStr, statement, rows.values))
        categories.append(
            {row.value(0).toString(),
             count ? currencyOf(row.value(1)) : OrderDaysFigure(row, figure).money().value()});
    return categories;
}

QList<ChartCategory> ReadDeliveryCosts(const std::optional<QString> &shop, const QDate &first,
                                       const QDate &last)
{
    using namespace chartdata_detail;
    // The period's kept order totals are summed per style here, in the order of their days.
    const QString postage = QStringLiteral("PostFee2");
    BoundSql rows = OrderDaysRows(DateBasis::ShippingDate, Clock::dateText(first), dayAfter(last),
                                  KeptOrders::AnyState);
    QString statement = QStringLiteral("SELECT k.Style, k.") +
                        KeptColumns(postage).join(QStringLiteral(", k.")) +
                        QStringLiteral(" FROM zt_Trade_days k WHERE ") + rows.sql;
    if (shop) {
        statement += QStringLiteral(" AND k.Shop = ?");
        rows.values.append(*shop);
    }
    statement += QStringLiteral(" ORDER BY k.Basis, k.\"Day\", k.State, k.Shop, k.Style");
    const Db::RowSet read = Db::selectRows(MainConnStr, statement, rows.values);
    struct Style
    {
        bool seen = false;
        QString label;
        KeptSum postage;
    };
    // Keyed and ordered as the NOCASE collation compares: ASCII letters in one case, the rest
    // by its bytes. A style spelt in several cases is shown as it was first read.
    std::map<QByteArray, Style> styles;
    // Each spelling read, to its style: the rows are one per day, shop and style.
    QHash<QString, Style *> spelt;
    const KeptSumColumns sums(read, postage);
    for (int row = 0; row < read.rowCount(); ++row) {
        const QString label = read.value(row, 0).toString();
        Style *&style = spelt[label];
        if (!style) {
            // QByteArray lowers ASCII letters only, as NOCASE does, and leaves every other byte.
            style = &styles[label.toUtf8().toLower()];
            if (!style->seen) {
                style->seen = true;
                style->label = label;
            }
        }
        style->postage += sums.at(read, row);
    }
    QList<ChartCategory> categories;
    categories.reserve(qsizetype(styles.size()));
    for (const auto &[key, style] : styles) {
        // Orders without a style are one category without a figure.
        categories.append({style.label, key.isEmpty() ? 0.0 : style.postage.money().value()});
    }
    return categories;
}

QList<double> ReadPurchasePrices(const QString &goodsNo, const QDate &first, const QDate &last)
{
    using namespace chartdata_detail;
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("SELECT d.Price FROM zt_StockIN s JOIN zt_StockIN_Detail d ON s.ID = d.ID "
                       "WHERE s.\"Date\" >= ? AND s.\"Date\" < ? AND d.GoodsNO = ? "
                       "ORDER BY s.\"Date\", s.RecID, d.RecID"),
        {Clock::dateText(first), dayAfter(last), goodsNo});
    QList<double> prices;
    prices.reserve(rows.size());
    for (const QSqlRecord &row : rows)
        prices.append(currencyOf(row.value(0)));
    return prices;
}

QList<ChartPoint> PricePointsOf(const QList<double> &prices)
{
    QList<ChartPoint> points;
    for (qsizetype i = 0; i < prices.size(); ++i) {
        if (prices.at(i) > 0)
            points.append({double(i), prices.at(i), QString::number(i)});
    }
    return points;
}

QList<ChartCategory> ReadClassDistribution(ClassMeasure measure, const QDate &first,
                                           const QDate &last)
{
    using namespace chartdata_detail;
    // A goods belongs to the class whose name is its path's first step, compared as class
    // names are (letter case aside): class "A" takes in "A>>B" but not "AB".
    const QString perClass =
        QStringLiteral("WITH t AS MATERIALIZED (%1) "
                       "SELECT c.Name, %2 FROM zt_GoodsClass c LEFT JOIN t ON c.Name = t.Top "
                       "WHERE c.\"Level\" = 0 GROUP BY c.RecID ORDER BY c.RecID");
    switch (measure) {
    case ClassMeasure::SoldValue:
    case ClassMeasure::SoldCount: {
        // The lines summed per goods number first (their kept sums), then each goods row of
        // the number gives its class the number's sum, as it would each line's.
        const QString sold =
            measure == ClassMeasure::SoldValue ? QStringLiteral("Value") : QStringLiteral("Count");
        const BoundSql perGoods =
            KeptDaySums(KeptBillLineSums(StockBillKind::Out), {sold}, LedgerPeriod{first, last});
        const QString figures =
            QStringLiteral("SELECT %1 AS Top, %2 FROM (%3) s "
                           "JOIN zt_Goods g ON g.GoodsNO = s.GoodsNO GROUP BY 1")
                .arg(QString::fromLatin1(TopClassOfGoods), KeptSums(sold, QStringLiteral("s")),
                     perGoods.sql);
        QList<ChartCategory> categories;
        for (const QSqlRecord &row :
             Db::select(MainConnStr, perClass.arg(figures, KeptSums(sold, QStringLiteral("t"))),
                        perGoods.values))
            categories.append({row.value(0).toString(), KeptSumOf(row, sold).money().value()});
        return categories;
    }
    case ClassMeasure::StockValue:
        return classStockValues();
    case ClassMeasure::StockCount:
        break;
    }
    const QString figures = QStringLiteral("SELECT %1 AS Top, sum(g.Stock) AS v FROM zt_Goods g "
                                           "GROUP BY 1")
                                .arg(QString::fromLatin1(TopClassOfGoods));
    return categoriesOf(Db::select(MainConnStr, perClass.arg(figures, QStringLiteral("sum(t.v)"))));
}

QString StockHeaderText()
{
    const StockTotals totals = ReadStockFigures(BoundSql{QStringLiteral("Stock > 0"), {}}).totals;
    return QStringLiteral("库存总价值：") + QVariant::fromValue(totals.value).toString() +
           QStringLiteral("元；库存总商品：") + Text::generalNumber(totals.quantity) +
           QStringLiteral("件");
}
