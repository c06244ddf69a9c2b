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

QString InvalidGoodsSql()
{
    // The numbers of the unfinished orders' lines that the catalogue lacks: the kept table of
    // those numbers against the catalogue's, both walked in order and compared as the columns
    // do (in any letter case). Their open lines are grouped in the index's order, and a group is
    // kept when one of its lines belongs to an order in the stages, looked for newest order
    // first (an order's key begins with its date, and the stages hold the newest orders): a
    // look-up or two per group in the partial index of those orders rather than one per line. The
    // number-less lines (NULL or empty) are each tested. The stages are written out as in that
    // index's condition, or SQLite cannot use it.
    const QString stage =
        QStringLiteral("CROSS JOIN zt_Trade t INDEXED BY zt_Trade_unshipped_ID ON t.ID = l.TradeID "
                       "AND t.TradeStatus IN ('确认订单', '收款结算', '收款发货') ");
    return QStringLiteral(
               "WITH unknown(no) AS (SELECT GoodsNO FROM zt_TradeGoods_open_numbers "
               "EXCEPT SELECT GoodsNO FROM zt_Goods WHERE GoodsNO > '' ORDER BY 1), "
               "numbered AS (SELECT l.GoodsNO AS no, l.GoodsName AS name, l.Spec AS spec "
               "FROM zt_TradeGoods l INDEXED BY zt_TradeGoods_open_GoodsNO "
               "WHERE l.GoodsNO IN unknown AND l.bOver = 0 "
               "GROUP BY l.GoodsNO, l.GoodsName, l.Spec), "
               "found AS (SELECT no, name, spec FROM numbered g WHERE (SELECT 1 "
               "FROM zt_TradeGoods l INDEXED BY zt_TradeGoods_open_GoodsNO %1"
               "WHERE l.GoodsNO = g.no AND l.GoodsName IS g.name AND l.Spec IS g.spec "
               "AND l.bOver = 0 ORDER BY l.GoodsNO DESC, l.GoodsName DESC, l.Spec DESC, "
               "l.Stock_Place DESC, l.TradeID DESC LIMIT 1) IS NOT NULL "
               "UNION ALL SELECT NULL, l.GoodsName, l.Spec "
               "FROM zt_TradeGoods l INDEXED BY zt_TradeGoods_open_GoodsNO %1"
               "WHERE l.bOver = 0 AND l.GoodsNO IS NULL "
               "UNION ALL SELECT NULL, l.GoodsName, l.Spec "
               "FROM zt_TradeGoods l INDEXED BY zt_TradeGoods_open_GoodsNO %1"
               "WHERE l.bOver = 0 AND l.GoodsNO = '') "
               "SELECT coalesce(no, '') COLLATE NOCASE AS GoodsNO, "
               "coalesce(spec, '') COLLATE NOCASE AS Spec, "
               "coalesce(name, '') COLLATE NOCASE AS GoodsName FROM found "
               "GROUP BY 1, 2, 3 ORDER BY 1, 2, 3")
        .arg(stage);
}

QList<InvalidGoodsRow> ReadInvalidGoods()
{
    const Db::RowSet rows = Db::selectRows(MainConnStr, InvalidGoodsSql());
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
