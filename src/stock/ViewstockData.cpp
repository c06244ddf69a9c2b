/*
 * Turns the query mode and search text of a stock window into SQL conditions with bound values,
 * and turns result rows into totals and colours. BuildStockQuery yields either a condition or the
 * reason there is none, and StockModeListing yields the condition of the modes that need no text.
 * Such a condition can go on to ReadStockFigures, which builds the statement, runs it on
 * MainConnStr and decodes its one row. StockFiguresSql and StockFiguresOf are the two halves of
 * that read and must agree on the column order. Nothing is kept in memory between calls.
 */
#include "stock/ViewstockData.h"

#include "core/AppGlobals.h"
#include "core/MoneyProducts.h"
#include "core/TableRows.h"
#include "goods/GoodsListData.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "ui/PagedList.h"

#include <QSqlRecord>

namespace viewstockdata_detail {

// The load and save functions at the end share these two keys; changing a text loses the value
// remembered under the old one.
const QString TabMemory = QStringLiteral("ViewStock_Index2");
const QString HeightMemory = QStringLiteral("Stock_Remark_Height");

// Status is not among these columns, so a fuzzy search for 缺货 does not look at the goods state;
// the status mode does.
QStringList fuzzyColumns()
{
    return {QStringLiteral("Name"),       QStringLiteral("GoodsNO"),
            QStringLiteral("Class"),      QStringLiteral("Provider"),
            QStringLiteral("pyCode"),     QStringLiteral("barCode"),
            QStringLiteral("Remark"),     QStringLiteral("Trade_name"),
            QStringLiteral("Description"), QStringLiteral("Spec"),
            QStringLiteral("Stock_Place")};
}

// The column a text mode searches; empty for the other modes.
QString textColumn(int mode)
{
    switch (mode) {
    case StockByName:
        return QStringLiteral("Name");
    case StockByNumber:
        return QStringLiteral("GoodsNO");
    case StockBySpec:
        return QStringLiteral("Spec");
    case StockByProvider:
        return QStringLiteral("Provider");
    case StockByDescription:
        return QStringLiteral("Description");
    case StockByPlace:
        return QStringLiteral("Stock_Place");
    case StockByStatus:
        return QStringLiteral("Status");
    case StockByRemark:
        return QStringLiteral("Remark");
    // BuildStockQuery reads the empty name as "not a text mode" and goes on to the fuzzy test.
    default:
        return QString();
    }
}

// The column a quantity mode compares; empty for the other modes.
QString quantityColumn(int mode)
{
    switch (mode) {
    case StockByStock:
        return QStringLiteral("Stock");
    case StockByOrderCount:
        return QStringLiteral("OrderCount");
    case StockByWarning:
        return QStringLiteral("Stocks_warning");
    default:
        return QString();
    }
}

} // namespace viewstockdata_detail

QStringList StockQueryModes()
{
    // The position of each caption must equal its StockQueryMode value: index 4 is 按商品库存量查询 and
    // StockByStock is 4. A new mode has to go into the same place in both.
    return {QStringLiteral("显示全部"),       QStringLiteral("按商品名称查询"),
            QStringLiteral("按商品编号查询"), QStringLiteral("按商品规格查询"),
            QStringLiteral("按商品库存量查询"), QStringLiteral("按供应商查询"),
            QStringLiteral("按商品订货量查询"), QStringLiteral("按警戒库存查询"),
            QStringLiteral("按商品说明查询"), QStringLiteral("按仓位查询"),
            QStringLiteral("按状态查询"),     QStringLiteral("按备注查询"),
            QStringLiteral("模糊查询"),       QStringLiteral("低于警戒库存商品")};
}

std::optional<BoundSql> StockModeListing(int mode)
{
    switch (mode) {
    case StockShowAll:
    case StockByRemark:
    case StockFuzzy:
        // An empty condition means no filter and so lists all goods. It is not the same as
        // nullopt, which lists nothing yet.
        return BoundSql{};
    // The comparison is strict: stock 5 at level 5 is left out, an empty stock at level 3 is
    // listed because 0 < 3, and two empty values are left out.
    case StockBelowWarning:
        // Empty quantities count as 0, as the row colours read them.
        return BoundSql{QStringLiteral("IFNULL(Stock, 0) < IFNULL(Stocks_warning, 0)"), {}};
    default:
        return std::nullopt;
    }
}

QStringList StockModeSuggestions(int mode)
{
    switch (mode) {
    case StockByProvider:
        return NonEmptyFirstColumn(
            QStringLiteral("SELECT Name FROM zt_Provider ORDER BY Name DESC LIMIT 50"));
    case StockByPlace:
        return NonEmptyFirstColumn(
            QStringLiteral("SELECT Place FROM zt_place ORDER BY Place DESC LIMIT 50"));
    // StockRowColours compares the status with the same text 缺货, so its spelling has to stay equal
    // in both places.
    case StockByStatus:
        return {QStringLiteral("正常"), QStringLiteral("缺货"),   QStringLiteral("停产"),
                QStringLiteral("特价"), QStringLiteral("新品"),   QStringLiteral("促销"),
                QStringLiteral("赠品"), QStringLiteral("待下架"), QStringLiteral("已下架")};
    default:
        return {};
    }
}

StockQuery BuildStockQuery(int mode, const QString &text)
{
    using namespace viewstockdata_detail;
    using Outcome = StockQuery::Outcome;
    const QString searched = Text::trim(text);
    // This test comes before the mode is looked at, so a blank text gives EmptyText even in modes
    // that take no search text.
    if (searched.isEmpty())
        return {Outcome::EmptyText, {}};
    const QString quantity = quantityColumn(mode);
    if (!quantity.isEmpty()) {
        bool whole = false;
        // The whole text must be an int: "12" and "-3" pass, while "12.5", "12a" and numbers
        // beyond the int range end as NotNumber.
        const int number = searched.toInt(&whole);
        if (!whole)
            return {Outcome::NotNumber, {}};
        // The column name comes from the fixed list above and the number is bound. Typing 12 in
        // StockByStock gives the quoted Stock column, " = ?" and the value 12.
        return {Outcome::List, {Db::quoteName(quantity) + QStringLiteral(" = ?"), {number}}};
    }
    const QString column = textColumn(mode);
    if (!column.isEmpty())
        return {Outcome::List, ContainsWordsCondition({column}, searched)};
    if (mode == StockFuzzy)
        return {Outcome::List, ContainsWordsCondition(fuzzyColumns(), searched)};
    // Reached by StockShowAll and StockBelowWarning, whose lists come from StockModeListing
    // instead, and by numbers that are no mode.
    return {Outcome::Nothing, {}};
}

QString StockQueryMessage(StockQuery::Outcome outcome)
{
    switch (outcome) {
    case StockQuery::Outcome::EmptyText:
        return QStringLiteral("请输入查询内容后再查询！");
    case StockQuery::Outcome::NotNumber:
        return QStringLiteral("请输入数字！");
    default:
        return QString();
    }
}

LayoutListSpec StockListSpec()
{
    LayoutListSpec spec;
    spec.table = QStringLiteral("zt_Goods");
    spec.gridName = QStringLiteral("库存查询");
    // StockRowColours works from five of these values: Stock, OrderCount, Stocks_warning, Status
    // and flag. Dropping one of them here takes away the source of a colour rule.
    spec.hiddenValues = {QStringLiteral("RecID"),          QStringLiteral("GoodsNO"),
                         QStringLiteral("flag"),           QStringLiteral("Status"),
                         QStringLiteral("bOutSnd"),        QStringLiteral("bEdit"),
                         QStringLiteral("Stock"),          QStringLiteral("OrderCount"),
                         QStringLiteral("Stocks_warning"), QStringLiteral("bMultiSpec"),
                         QStringLiteral("Price_aver")};
    // Taken from the list itself, so the two stay in step when a hidden value is added or removed.
    spec.hiddenColumnCount = int(spec.hiddenValues.size());
    spec.keyColumn = QStringLiteral("GoodsNO");
    spec.descending = false;
    spec.tieBreaker = QStringLiteral("RecID");
    spec.links = PageLinkRules::ByPageCount;
    // As text, "10" would sort before "9"; fields named here are compared as numbers.
    spec.numericFields = {QStringLiteral("Stocks_warning"),  QStringLiteral("Price_detail"),
                          QStringLiteral("Price_cost"),      QStringLiteral("Price_member"),
                          QStringLiteral("Price_wholesale"), QStringLiteral("OrderCount"),
                          QStringLiteral("Price_aver"),      QStringLiteral("price1"),
                          QStringLiteral("price2"),          QStringLiteral("price3"),
                          QStringLiteral("Stock")};
    spec.numbersAscendingFirst = true;
    spec.tickedColours = {QColor(Qt::white), QColor(0x00, 0x00, 0x80)}; // navy
    spec.layoutSavedMessage = QStringLiteral("配置完毕,重新打开该界面后生效！");
    return spec;
}

double StockNumber(const QString &text)
{
    bool ok = false;
    // The conversion expects a point as decimal sign and no group separators: " 12.5 " gives 12.5,
    // while "1,000" fails and counts as 0.
    const double number = Text::trim(text).toDouble(&ok);
    return ok ? number : 0;
}

LayoutRowColours StockRowColours(const StockRowValues &values)
{
    LayoutRowColours colours;
    const double stock = StockNumber(values.Stock);
    // The background is overwritten step by step. A 缺货 row with stock 3, order count 5 and warning
    // level 4 turns silver, then light blue, and ends light yellow. With order count and level
    // both 2 it stays silver.
    if (values.Status == u"缺货")
        colours.background = QColor(0xC0, 0xC0, 0xC0); // silver
    if (stock < StockNumber(values.OrderCount))
        colours.background = QColor(213, 237, 251);
    if (stock < StockNumber(values.Stocks_warning))
        colours.background = QColor(253, 253, 219);
    // Must stay last, because the mark has to win over the stock colours. It is also the one rule
    // that sets the text colour.
    if (values.flag == u"1") {
        colours.background = QColor(0x00, 0x80, 0x80); // teal
        colours.text = QColor(Qt::white);
    }
    return colours;
}

BoundSql StockFiguresSql(const BoundSql &condition)
{
    // The window shows the count and the totals of every filter it opens: one pass gives both.
    // The value is the exact sum of every goods' average cost × stock.
    const QString where =
        condition.isEmpty() ? QString() : QStringLiteral("(") + condition.sql + u')';
    const QString cost = QStringLiteral("Price_aver");
    const QString stock = QStringLiteral("Stock");
    const QString goods = QStringLiteral("zt_Goods");
    // The filter text goes into both the sum terms and the source, so its placeholders occur twice
    // and the values are bound twice: a filter with one value binds two. The brackets around it
    // keep an OR inside the filter together when it is joined with other conditions.
    return {QStringLiteral("SELECT count(*), ") + ProductSumTerms(cost, stock, goods, where) +
                QStringLiteral(", SUM(IFNULL(pp_stock, 0)) FROM ") +
                ProductSumSource(cost, stock, goods, where, QStringLiteral("Stock AS pp_stock")),
            condition.values + condition.values};
}

StockFigures StockFiguresOf(const QVariantList &row)
{
    if (row.isEmpty())
        return {};
    // Column 0 is the count, the next ProductSumTermCount columns make up the value, and the
    // quantity follows them. With no matching goods the quantity sum is NULL, which reads as 0.
    return {row.value(0).toInt(),
            {ProductSumOf(row, 1), Db::ToCurrency(row.value(1 + ProductSumTermCount).toDouble())}};
}

StockFigures ReadStockFigures(const BoundSql &condition)
{
    const BoundSql query = StockFiguresSql(condition);
    const Db::Rows rows = Db::select(MainConnStr, query.sql, query.values);
    if (rows.isEmpty())
        return {};
    // The record is copied into a plain list because StockFiguresOf takes that form, which also
    // suits a row that was read elsewhere.
    QVariantList row;
    for (int i = 0; i < rows.first().count(); ++i)
        row.append(rows.first().value(i));
    return StockFiguresOf(row);
}

MoneyFigure StockRowValue(const QVariant &stock, const QVariant &averageCost)
{
    // Stock 3 at an average cost of 2.5 gives 7.5. A null or non-numeric value converts to 0 and
    // makes the product 0.
    return MoneyFigure::of(stock.toDouble()).times(MoneyFigure::of(averageCost.toDouble()));
}

QStringList StockPanelCaptions()
{
    // The change below is made by position, on a local copy. It needs at least 23 captions and
    // relies on their order, so a caption inserted earlier in GoodsDetailCaptions moves the
    // target.
    QStringList captions = GoodsDetailCaptions();
    // The catalogue shows the opening stock there; this panel the stock on hand.
    captions[22] = QStringLiteral(" 库存");
    return captions;
}

int LoadStockPanelTab()
{
    // Tab indexes start at 0, so -1 cannot be mistaken for a remembered tab.
    return LoadStyleValue(viewstockdata_detail::TabMemory, -1);
}

void SaveStockPanelTab(int index)
{
    SaveStyleValue(viewstockdata_detail::TabMemory, index, QString());
}

int LoadStockPanelHeight()
{
    return LoadStyleValue(viewstockdata_detail::HeightMemory, -1);
}

void SaveStockPanelHeight(int height)
{
    SaveStyleValue(viewstockdata_detail::HeightMemory, height, QString());
}
