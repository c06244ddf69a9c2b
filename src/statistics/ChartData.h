#pragma once

#include "statistics/ChartSlices.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// What the chart windows read: each run is one grouped statement, whose figures are then laid
// over the window's category list (shops, shipping styles, top-level goods classes) in that
// list's order. Every value is bound.

// --- the monthly shop chart

enum class ShopMeasure { TradeCount, Turnover, Profit, GoodsCost, Postage, OtherFee };

// The month as the date texts compare it: from its first day up to, not including, the first
// day of the next month.
struct MonthSpan
{
    QString start;
    QString end;
};
MonthSpan MonthSpanOf(int year, int month);

// "按店铺统计营业额（3月份）"; without a measure only "按店铺统计".
QString ShopChartTitle(std::optional<ShopMeasure> measure, int month);

// Every shop of zt_Shop in table order with its figure of the month: completed orders by their
// finish date, or for the postage every order shipped in the month whatever its stage. Orders
// naming no shop of the list count for none.
QList<ChartCategory> ReadShopMonthValues(ShopMeasure measure, int year, int month);

// --- the delivery cost chart

// The shipping styles of the orders shipped from `first` to `last`, both included (of the one
// shop `shop`, or of all shops without one), in style order, each with its actual postage.
// Orders without a style make one row with the empty label that never gets a slice. Their
// stage does not matter: a cancelled order's postage counts.
QList<ChartCategory> ReadDeliveryCosts(const std::optional<QString> &shop, const QDate &first,
                                       const QDate &last);

// --- the purchase price chart

// A point of a line or bar chart: its place, value and label.
struct ChartPoint
{
    double x = 0;
    double value = 0;
    QString label;

    bool operator==(const ChartPoint &) const = default;
};

// The purchase prices of goods `goodsNo` on the stock-in bills dated `first` to `last`, both
// included, in bill date order; every line counts, whatever its bill's reason or state.
QList<double> ReadPurchasePrices(const QString &goodsNo, const QDate &first, const QDate &last);
// A point (row index, price) labelled by the index for each price above 0; the other rows
// keep their index empty.
QList<ChartPoint> PricePointsOf(const QList<double> &prices);

// --- the goods class charts

enum class ClassMeasure { SoldValue, SoldCount, StockCount, StockValue };

// Every top-level class of zt_GoodsClass in table order with the figure of its goods: those
// whose class path is the class or one of its sub-paths. The sold measures take the stock-out
// lines of the bills dated `first` to `last` (both included), whatever their reason; the stock
// measures ignore the dates and take every goods, whatever its stock.
QList<ChartCategory> ReadClassDistribution(ClassMeasure measure, const QDate &first = {},
                                           const QDate &last = {});

// The header of the stock pie, from the goods in stock only (stock above 0): "库存总价值：" their
// value at moving-average cost "元；库存总商品：" their quantity "件".
QString StockHeaderText();
