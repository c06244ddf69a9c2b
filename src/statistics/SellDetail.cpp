#include "statistics/SellDetail.h"

#include "core/MoneyText.h"

#include <array>
#include <optional>

namespace selldetail_detail {

void add(BoundSql &to, const QString &condition, const QVariantList &values)
{
    to.sql += QStringLiteral(" AND ") + condition;
    to.values += values;
}

// The conditions on the order (under `t`) and on the line (under `g`).
BoundSql orderConditions(const SellDetailFilter &f)
{
    BoundSql c{QStringLiteral("t.TradeStatus <> ?"), {QStringLiteral("交易取消")}};
    if (f.shopOn)
        add(c, QStringLiteral("t.Shop = ?"), {f.shop});
    if (f.dateOn)
        add(c, QStringLiteral("t.sndTime >= ? AND t.sndTime < ?"),
            {f.period.startText(), f.period.endText()});
    if (f.customerOn)
        add(c, QStringLiteral("t.CustomerID = ?"), {f.customer});
    return c;
}

// `line` is the lines' alias with its dot, or empty.
BoundSql lineConditions(const SellDetailFilter &f, const QString &line)
{
    BoundSql c;
    if (f.goodsOn)
        add(c, line + QStringLiteral("GoodsNO = ?"), {f.goodsNo});
    // The goods of the class come from the class index and each line is tested against them;
    // driving the read from them (without the +) would sort all their lines of every date
    // before the first row.
    if (f.classOn)
        add(c,
            u'+' + line +
                QStringLiteral("GoodsNO IN (SELECT GoodsNO FROM zt_Goods WHERE Class = ?)"),
            {f.classPath});
    return c;
}

} // namespace selldetail_detail

std::optional<SellDetailProblem> CheckSellDetailFilter(const SellDetailFilter &f)
{
    const auto problem = [](const char *message, const char *control) {
        return SellDetailProblem{QString::fromUtf8(message), QString::fromLatin1(control)};
    };
    if (f.shopOn && f.shop.isEmpty())
        return problem("请选择所在店铺！", "suiComboBox2");
    if (f.dateOn && f.period.isReversed())
        return problem("日期不正确，请重新选择！", "DateTimePicker1");
    if (f.customerOn && f.customer.isEmpty())
        return problem("请选择客户名称！", "suiEdit1");
    if (f.goodsOn && f.goodsNo.isEmpty())
        return problem("请选择商品！", "suiEdit2");
    if (f.classOn && f.classPath.isEmpty())
        return problem("请选择商品类别！", "suiEdit3");
    return std::nullopt;
}

PartedQuery SellDetailQuery(const SellDetailFilter &filter)
{
    using namespace selldetail_detail;
    const BoundSql orders = orderConditions(filter);
    const BoundSql lines = lineConditions(filter, QStringLiteral("g."));
    // In a period the order key is the order's own (the line's is the same key): the orders of
    // a shipping day come in key order from the index on both, so that a part sorts the lines
    // of an order or two rather than every line of its first day. Without a period the lines'
    // index on their order key gives every line in order.
    const QString orderKey = filter.dateOn ? QStringLiteral("t.ID") : QStringLiteral("g.TradeID");
    // The returned and net figures are worked out from the line's own columns as the rows are
    // read (WithSellDetailFigures).
    BoundSql statement{
        QStringLiteral(
            "SELECT t.TradeNO AS TradeNO, t.Shop AS Shop, t.TradeTime AS TradeTime, "
            "t.CustomerID AS CustomerID, g.GoodsNO AS GoodsNO, g.GoodsName AS GoodsName, "
            "g.Spec AS Spec, g.Unit AS Unit, g.Price AS Price, g.\"Count\" AS \"Count\", "
            "g.Dis AS Dis, g.Total AS Total, g.Remark AS Remark, "
            "g.Count_sellback AS Count_sellback, "
            "%1 AS TradeID, g.RecID AS LineID, t.sndTime AS sndTime "
            "FROM zt_TradeGoods g JOIN zt_Trade t ON t.ID = g.TradeID WHERE ")
                .arg(orderKey) +
            orders.sql + lines.sql,
        orders.values + lines.values};
    if (filter.dateOn) {
        // The period's orders are walked in the shipping date's index, a part from the date of
        // the last row read on.
        PartedQuery byDate{
            statement,
            {QStringLiteral("sndTime"), QStringLiteral("TradeID"), QStringLiteral("LineID")},
            false};
        byDate.boundFirstKey = true;
        return byDate;
    }
    return {statement, {QStringLiteral("TradeID"), QStringLiteral("LineID")}, false};
}

BoundSql SellDetailLineCondition(const SellDetailFilter &filter)
{
    using namespace selldetail_detail;
    const BoundSql orders = orderConditions(filter);
    const BoundSql lines = lineConditions(filter, QString());
    return {QStringLiteral("TradeID IN (SELECT t.ID FROM zt_Trade t WHERE ") + orders.sql +
                u')' + lines.sql,
            orders.values + lines.values};
}

Db::RowSet WithSellDetailFigures(const Db::RowSet &rows)
{
    QStringList names = rows.columnNames();
    QList<int> columns;
    for (int column = 0; column < names.size(); ++column)
        columns << column;
    names << QStringLiteral("Net_Count") << QStringLiteral("Value_sellback")
          << QStringLiteral("Net_Value");
    const int count = rows.columnIndex(QStringLiteral("Count"));
    const int returned = rows.columnIndex(QStringLiteral("Count_sellback"));
    const int price = rows.columnIndex(QStringLiteral("Price"));
    const int discount = rows.columnIndex(QStringLiteral("Dis"));
    // The columns read are copied as they are; the three figures of a row are worked out at its
    // first and kept for the other two.
    int figuresRow = -1;
    std::array<QVariant, 3> figures;
    return rows.withColumns(
        names, columns, [=](const Db::RowSet &read, int row, int made) mutable -> QVariant {
            if (row != figuresRow) {
                const auto figure = [&read, row](int column) -> std::optional<MoneyFigure> {
                    if (read.isNull(row, column))
                        return std::nullopt;
                    return MoneyFigure::of(read.value(row, column).toDouble());
                };
                const auto n = figure(count);
                const auto back = figure(returned);
                const auto p = figure(price);
                const auto d = figure(discount);
                // A figure one of whose columns is empty stays empty.
                const auto cell = [](const std::optional<MoneyFigure> &value) {
                    return value ? QVariant::fromValue(*value) : QVariant();
                };
                std::optional<MoneyFigure> net;
                if (n && back)
                    net = *n - *back;
                const bool priced = p && d;
                figures = {cell(net),
                           cell(back && priced ? std::optional(back->times(*p, *d)) : std::nullopt),
                           cell(net && priced ? std::optional(net->times(*p, *d)) : std::nullopt)};
                figuresRow = row;
            }
            return figures[size_t(made)];
        });
}
