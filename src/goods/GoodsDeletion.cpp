/*
 * Deletes goods singly or by class node, and moves the goods of a node to another class path.
 * DeleteGoodsByNo checks stock and open orders first and answers with a result that
 * GoodsDeletionMessage turns into text. The class functions turn the node into an SQL condition
 * and answer the number of goods changed. Each change runs in its own transaction and counts only
 * once committed.
 */
#include "goods/GoodsDeletion.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "ui/PagedList.h"

#include <cmath>

namespace goodsdeletion_detail {

const QString ClassColumn = QStringLiteral("Class");

BoundSql classCondition(const GoodsClassNode &node)
{
    switch (node.kind) {
    case GoodsClassNode::Kind::All:
        // An empty condition stands for all goods; DeleteClassGoods then leaves out the WHERE.
        return {};
    case GoodsClassNode::Kind::Unclassified:
        return NoClassCondition(ClassColumn);
    case GoodsClassNode::Kind::Class:
        break;
    }
    return ClassPathCondition(ClassColumn, node.path);
}

} // namespace goodsdeletion_detail

GoodsDeletion DeleteGoodsByNo(qint64 recId)
{
    Db::Transaction tx(MainConnStr);
    const Db::Rows goods =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT GoodsNO, Stock FROM zt_Goods WHERE RecID = ?"), {recId});
    if (goods.isEmpty())
        return GoodsDeletion::Missing;
    // Only whole pieces block: a stock of 1.2 does, while 0.8 is cut to 0 and a negative stock
    // passes too.
    if (std::trunc(goods.first().value(QStringLiteral("Stock")).toDouble()) > 0)
        return GoodsDeletion::InStock;

    // The number as stored: the list may show one changed meanwhile.
    const QString number = goods.first().value(QStringLiteral("GoodsNO")).toString();
    // Without a number, order lines and pictures cannot be tied to this goods, so both steps are
    // skipped.
    if (!number.isEmpty()) {
        const int openLines =
            BaseSettings.bCloseStock
                ? 0
                : Db::scalar(MainConnStr,
                             QStringLiteral("SELECT count(*) FROM zt_TradeGoods WHERE TradeID IN "
                                            "(SELECT ID FROM zt_Trade WHERE TradeStatus = ? OR "
                                            "TradeStatus = ?) AND GoodsNO = ?"),
                             {QStringLiteral("确认订单"), QStringLiteral("收款发货"), number})
                      .toInt();
        if (openLines > 0)
            return GoodsDeletion::InOpenOrder;
        // Pictures belong to the number, so they stay while another row has the same one. The row
        // itself is still there at this point, hence the RecID test.
        Db::exec(MainConnStr,
                 QStringLiteral("DELETE FROM zt_Pic_Path WHERE GoodsNO = ? AND NOT EXISTS "
                                "(SELECT 1 FROM zt_Goods WHERE GoodsNO = ? AND RecID <> ?)"),
                 {number, number, recId});
    }
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_Goods WHERE RecID = ?"), {recId});
    tx.commit();
    return GoodsDeletion::Deleted;
}

QString GoodsDeletionMessage(const QString &goodsNo, GoodsDeletion result)
{
    switch (result) {
    case GoodsDeletion::Deleted:
        return QString();
    case GoodsDeletion::Missing:
        return goodsNo + QStringLiteral("：货品不存在，删除失败！");
    case GoodsDeletion::InStock:
        return goodsNo + QStringLiteral("：库存不为零，不能删除！");
    case GoodsDeletion::InOpenOrder:
        return goodsNo + QStringLiteral(":尚在销售中，不能删除！");
    }
    return QString();
}

int DeleteClassGoods(const GoodsClassNode &node)
{
    const BoundSql condition = goodsdeletion_detail::classCondition(node);
    Db::Transaction tx(MainConnStr);
    const int deleted =
        condition.isEmpty()
            ? Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_Goods"))
            : Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_Goods WHERE ") + condition.sql,
                       condition.values);
    tx.commit();
    return deleted;
}

int MoveClassGoods(const GoodsClassNode &node, const QString &newPath)
{
    BoundSql condition;
    switch (node.kind) {
    case GoodsClassNode::Kind::All:
        // The root of all goods is no class to move from, so nothing changes.
        return 0;
    case GoodsClassNode::Kind::Unclassified:
        condition = NoClassCondition(goodsdeletion_detail::ClassColumn);
        break;
    case GoodsClassNode::Kind::Class:
        // Only the exact path matches: moving "Tea" leaves goods in "Tea>>Green" where they are.
        condition = {QStringLiteral("Class = ?"), {node.path}};
        break;
    }
    // The new path goes first because the SET placeholder stands before those of the condition.
    QVariantList values{newPath};
    values += condition.values;
    Db::Transaction tx(MainConnStr);
    const int moved =
        Db::exec(MainConnStr,
                 QStringLiteral("UPDATE zt_Goods SET Class = ? WHERE ") + condition.sql, values);
    tx.commit();
    return moved;
}
