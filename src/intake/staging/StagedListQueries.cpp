/*
 * Builds the staging lists' SQL from fragments that carry their bound values, and reads an order's
 * goods lines and the count of unpaid rows. A search or class condition passes through
 * ListableStagedRows, which puts the listable condition in front, and StagedListQuery wraps the
 * result in a SELECT. Placeholders are positional, so whatever joins two SQL texts must join their
 * values in the same order. An empty condition means no narrowing, not an empty list.
 */
#include "intake/staging/StagedListQueries.h"

#include "core/AppGlobals.h"
#include "operations/Staging.h"
#include "ui/PagedList.h"

namespace stagedlistqueries_detail {

// The column each search mode looks in; the goods modes look in the order's lines.
const char *const ModeColumns[] = {
    nullptr,      "TradeStatus", "TradeNO", "GoodsName", "GoodsNO", "CustomerID",
    "CustomerName", "Email",     "Phone",   "City",      "Adr",     "QQ",
    "ShopName",   "PayID",       "Remark",
};

// Positions in ModeColumns whose columns belong to the goods lines; they must move with those
// entries.
constexpr int GoodsNameSearch = 3;
constexpr int GoodsNoSearch = 4;

// Both parts in parentheses, joined by AND; an empty part drops out.
BoundSql bothOf(const BoundSql &first, const BoundSql &second)
{
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    // The parentheses keep an OR inside one part from reaching past the AND, and the values follow
    // the order of the placeholders.
    return {QLatin1Char('(') + first.sql + QStringLiteral(") AND (") + second.sql +
                QLatin1Char(')'),
            first.values + second.values};
}

} // namespace stagedlistqueries_detail

const QStringList &StagedSearchModes()
{
    // The position is the mode number, so an entry inserted midway would shift the later ones
    // against ModeColumns and the header's mode constants.
    static const QStringList modes = {
        QStringLiteral("显示全部"),           QStringLiteral("按订单状态查询"),
        QStringLiteral("按订单编号查询"),     QStringLiteral("按商品名称查询"),
        QStringLiteral("按商品编号查询"),     QStringLiteral("按客户网名查询"),
        QStringLiteral("按客户/收货人姓名查询"), QStringLiteral("按客户Email地址查询"),
        QStringLiteral("按客户电话号码查询"), QStringLiteral("按客户所在城市查询"),
        QStringLiteral("按客户地址查询"),     QStringLiteral("按客户QQ/MSN查询"),
        QStringLiteral("按所在店铺查询"),     QStringLiteral("按支付交易号查询"),
        QStringLiteral("按备注查询"),         QStringLiteral("模糊查询")};
    return modes;
}

const QStringList &StagedStatusChoices()
{
    static const QStringList statuses = {
        StagedTradeStatus::BuyerPaid, StagedTradeStatus::WaitBuyerPay, StagedTradeStatus::Closed,
        StagedTradeStatus::Succeeded, StagedTradeStatus::SellerSent};
    return statuses;
}

BoundSql ListableStagedCondition()
{
    return {QStringLiteral("GetStatus = ? AND PostStatus = ?"),
            {GetStatusCode::Complete, PostStatusCode::NotPosted}};
}

BoundSql ListableStagedRows(const BoundSql &condition)
{
    return stagedlistqueries_detail::bothOf(ListableStagedCondition(), condition);
}

BoundSql StagedSearchCondition(int mode, const QString &text)
{
    namespace d = stagedlistqueries_detail;
    // Keeps the mode within 1 to 15 before ModeColumns is indexed: its entry 0 is null, and it has
    // none for 15, which is answered separately below.
    if (mode <= ShowAllStaged || mode > FuzzyStagedSearch || text.isEmpty())
        return {};
    if (mode == FuzzyStagedSearch)
        return ContainsAnyCondition(
            {QStringLiteral("TradeNO"), QStringLiteral("CustomerID"),
             QStringLiteral("CustomerName"), QStringLiteral("ShopName"), QStringLiteral("PayID"),
             QStringLiteral("Phone"), QStringLiteral("TradeFlag"), QStringLiteral("City"),
             QStringLiteral("Adr"), QStringLiteral("Zip"), QStringLiteral("GoodsList"),
             QStringLiteral("Remark")},
            text);
    // Mode 8 with the text 138, for example, looks for 138 in Phone.
    const BoundSql contains =
        ContainsAnyCondition({QString::fromLatin1(d::ModeColumns[mode])}, text);
    if (mode != d::GoodsNameSearch && mode != d::GoodsNoSearch)
        return contains;
    // A subquery rather than a join, so an order with several matching lines is still listed once.
    return {QStringLiteral("OrderID IN (SELECT OrderID FROM qv_OrderDetail WHERE ") +
                contains.sql + QLatin1Char(')'),
            contains.values};
}

BoundSql StagedClassCondition(StagedClassNode node)
{
    switch (node) {
    case StagedClassNode::All:
        // Rows with a null sFlag drop out too, since SQL does not count a comparison with null as
        // true.
        return {QStringLiteral("sFlag > ?"), {FlagCode::Unclassed}};
    case StagedClassNode::Ready:
        return {QStringLiteral("sFlag = ?"), {FlagCode::Ready}};
    case StagedClassNode::Held:
        return {QStringLiteral("sFlag = ?"), {FlagCode::Held}};
    case StagedClassNode::History:
        return {QStringLiteral("sFlag = ?"), {FlagCode::History}};
    case StagedClassNode::Distribution:
        return {QStringLiteral("GetStyle = ? AND sFlag = ?"),
                {GetStyleCode::Distribution, FlagCode::Ready}};
    }
    // Reached just by a value that is no enumerator; the empty condition then leaves every
    // listable row in.
    return {};
}

BoundSql StagedListQuery(const BoundSql &condition, bool byRecID)
{
    // The listable condition is always part of this, so the WHERE below has text after it even
    // when `condition` is empty.
    const BoundSql where = ListableStagedRows(condition);
    BoundSql query{QStringLiteral("SELECT ") + StagedListRow::fields().join(u',') +
                       QStringLiteral(" FROM qv_TradeLog WHERE ") + where.sql,
                   where.values};
    if (byRecID)
        query.sql += QStringLiteral(" ORDER BY RecID");
    return query;
}

BoundSql DefaultStagedListQuery()
{
    return StagedListQuery(StagedClassCondition(StagedClassNode::Ready), true);
}

Db::RowSet StagedGoodsRows(const QString &orderId)
{
    if (orderId.isEmpty())
        return {};
    // RecID settles the order of lines that share a RecNO, so they keep their places from one read
    // to the next.
    return Db::selectRows(MainConnStr,
                          QStringLiteral("SELECT RecNO, GoodsNO, GoodsName, Spec, Unit, "
                                         "GoodsCount, Price, Dis, TotalPrice, RecID "
                                         "FROM qv_OrderDetail WHERE OrderID = ? "
                                         "ORDER BY RecNO, RecID"),
                          {orderId});
}

int CountStagedAwaitingPayment()
{
    // Does not go through ListableStagedRows, so the count can exceed the rows the lists show.
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT count(*) FROM qv_TradeLog WHERE TradeStatus = ?"),
                      {StagedTradeStatus::WaitBuyerPay})
        .toInt();
}
