#include "stock/GoodsViews.h"

#include "core/AppGlobals.h"
#include "platform/text/TextUtil.h"
#include "ui/ListRowsModel.h"

#include <QSqlRecord>

namespace goodsviews_detail {

QString textOf(const QSqlRecord &row, const char *column)
{
    return ListRowsModel::valueText(row.value(QString::fromLatin1(column)));
}

// A text to bind: the empty text stays a text, never NULL.
QString bindable(const QString &text)
{
    const QString trimmed = Text::trim(text);
    return trimmed.isNull() ? QStringLiteral("") : trimmed;
}

} // namespace goodsviews_detail

QStringList InvalidGoodsStages()
{
    return {QStringLiteral("确认订单"), QStringLiteral("收款结算"), QStringLiteral("收款发货")};
}

QString InvalidGoodsSql()
{
    // Only the lines of orders not yet finished (bOver = 0) are in the open lines' partial index,
    // so its distinct numbers are few: they are walked from each to the next (the step compares
    // as the column does, in any letter case, so it stands on one spelling of each number) and
    // checked against the catalogue one by one. The unknown ones' lines, and the lines without a
    // number (NULL sorts below the walk's start, the empty number is added to the unknown), are
    // then read from the same index, and the stage is tested against the orders of the stages
    // (the newest few, read through the stage index) rather than by a seek into the orders per
    // line. The grouping keeps each spelling apart.
    return QStringLiteral(
        "WITH RECURSIVE walk(no) AS (SELECT (SELECT GoodsNO FROM zt_TradeGoods "
        "WHERE bOver = 0 AND GoodsNO > '' ORDER BY GoodsNO LIMIT 1) "
        "UNION ALL SELECT (SELECT GoodsNO FROM zt_TradeGoods WHERE bOver = 0 AND GoodsNO > walk.no "
        "ORDER BY GoodsNO LIMIT 1) FROM walk WHERE walk.no IS NOT NULL), "
        "unknown(no) AS MATERIALIZED (SELECT no FROM walk WHERE no IS NOT NULL "
        "AND NOT EXISTS (SELECT 1 FROM zt_Goods g WHERE g.GoodsNO = walk.no) "
        "UNION ALL SELECT ''), "
        "open(id) AS MATERIALIZED (SELECT ID FROM zt_Trade WHERE TradeStatus IN (?, ?, ?)), "
        "lines AS (SELECT l.GoodsNO, l.Spec, l.GoodsName, l.TradeID FROM unknown u "
        "CROSS JOIN zt_TradeGoods l INDEXED BY zt_TradeGoods_open_GoodsNO "
        "ON l.GoodsNO = u.no AND l.bOver = 0 "
        "UNION ALL SELECT l.GoodsNO, l.Spec, l.GoodsName, l.TradeID "
        "FROM zt_TradeGoods l INDEXED BY zt_TradeGoods_open_GoodsNO "
        "WHERE l.bOver = 0 AND l.GoodsNO IS NULL) "
        "SELECT coalesce(GoodsNO, '') AS GoodsNO, coalesce(Spec, '') AS Spec, "
        "coalesce(GoodsName, '') AS GoodsName FROM lines WHERE TradeID IN open "
        "GROUP BY 1, 2, 3 ORDER BY 1, 2, 3");
}

QList<InvalidGoodsRow> ReadInvalidGoods()
{
    const QStringList stages = InvalidGoodsStages();
    const Db::RowSet rows =
        Db::selectRows(MainConnStr, InvalidGoodsSql(), {stages.at(0), stages.at(1), stages.at(2)});
    QList<InvalidGoodsRow> found;
    found.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row) {
        InvalidGoodsRow goods;
        goods.goodsNo = rows.value(row, 0).toString();
        goods.spec = rows.value(row, 1).toString();
        goods.name = rows.value(row, 2).toString();
        goods.mark =
            goods.goodsNo.isEmpty() ? InvalidGoodsMark::NoNumber : InvalidGoodsMark::UnknownNumber;
        found.append(goods);
    }
    return found;
}

std::optional<GoodsStockDetail> ReadGoodsStockDetail(const QString &goodsNo)
{
    using goodsviews_detail::textOf;
    const std::optional<QSqlRecord> row = Db::selectFirst(
        MainConnStr,
        QStringLiteral("SELECT RecID, GoodsNO, Class, Name, Stock, OrderCount, Price_aver, Unit, "
                       "Spec, Stocks_warning, Stock_Place, Status, Provider, Description, Remark "
                       "FROM zt_Goods WHERE GoodsNO = ? ORDER BY RecID LIMIT 1"),
        {goodsNo});
    if (!row)
        return std::nullopt;
    GoodsStockDetail detail;
    detail.GoodsNO = textOf(*row, "GoodsNO");
    detail.Class = textOf(*row, "Class");
    detail.Name = textOf(*row, "Name");
    detail.Stock = textOf(*row, "Stock");
    detail.OrderCount = textOf(*row, "OrderCount");
    detail.Price_aver = textOf(*row, "Price_aver");
    detail.Unit = textOf(*row, "Unit");
    detail.Spec = textOf(*row, "Spec");
    detail.Stocks_warning = textOf(*row, "Stocks_warning");
    detail.Stock_Place = textOf(*row, "Stock_Place");
    detail.Status = textOf(*row, "Status");
    detail.Provider = textOf(*row, "Provider");
    detail.Description = textOf(*row, "Description");
    detail.Remark = textOf(*row, "Remark");
    return detail;
}

GoodsStockSaveOutcome SaveGoodsStockDetail(const GoodsStockEdits &edits, bool modified)
{
    using goodsviews_detail::bindable;
    using Kind = GoodsStockSaveOutcome::Kind;
    const QString goodsNo = bindable(edits.goodsNo);
    Db::Transaction transaction(MainConnStr);
    const qint64 count =
        Db::scalar(MainConnStr, QStringLiteral("SELECT count(*) FROM zt_Goods WHERE GoodsNO = ?"),
                   {goodsNo})
            .toLongLong();
    if (count == 0)
        return {Kind::Missing, QStringLiteral("无效的记录，当前货品可能被删除"), true};
    if (count > 1)
        return {Kind::Duplicated, QStringLiteral("存在编号相同的货品，重复了！"), true};
    if (!modified)
        return {Kind::Unchanged, QStringLiteral("您没有做修改，直接保存！"), false};
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_Goods SET Stock_Place = ?, Status = ?, Remark = ?, "
                            "Description = ? WHERE GoodsNO = ?"),
             {bindable(edits.place), bindable(edits.status), bindable(edits.remark),
              bindable(edits.description), goodsNo});
    transaction.commit();
    return {Kind::Saved, QStringLiteral("您的修改被保存！"), false};
}

Db::RowSet ReadGoodsSales(const QString &goodsNo)
{
    // The goods' lines through the goods number index, each order by its key; the stage is
    // tested on the order found (+), never walked: almost every order is complete.
    return Db::selectRows(
        MainConnStr,
        QStringLiteral("SELECT t.TradeNO AS TradeNO, t.Shop AS Shop, t.TradeTime AS TradeTime, "
                       "t.CustomerID AS CustomerID, l.GoodsNO AS GoodsNO, "
                       "l.GoodsName AS GoodsName, l.Spec AS Spec, l.Unit AS Unit, "
                       "l.Price AS Price, l.\"Count\" AS \"Count\", l.Dis AS Dis, "
                       "l.Total AS Total, l.Remark AS Remark "
                       "FROM zt_TradeGoods l JOIN zt_Trade t ON t.ID = l.TradeID "
                       "WHERE l.GoodsNO = ? AND +t.TradeStatus = ? ORDER BY t.RecID, l.RecID"),
        {goodsNo, QStringLiteral("交易完成")});
}
