/*
 * Reads what the shipping window needs besides its list rows: the children of filter tree roots,
 * search suggestions and the fields of one order. Children and suggestions that come from a plain
 * query share one helper, which keeps the non-empty texts of the first column. The order read runs
 * its own query and copies the row into a struct. Nothing is written or remembered between calls.
 */
#include "order/shipping/ShippingData.h"

#include "catalogue/ShopRecord.h"
#include "core/AppGlobals.h"
#include "order/shipping/ShippingConditions.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

namespace shippingdata_detail {

QStringList nonEmptyValues(const QString &sql, const QVariantList &values = {})
{
    // Only column 0 is looked at, so a statement passed here must select the wanted field first.
    // NULL turns into an empty text and is dropped with the blanks.
    QStringList texts;
    for (const QSqlRecord &row : Db::select(MainConnStr, sql, values)) {
        const QString text = row.value(0).toString();
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts;
}

} // namespace shippingdata_detail

QStringList ReadTreeChildren(const QString &root)
{
    using shippingdata_detail::nonEmptyValues;
    if (root == QStringLiteral("店铺")) {
        QStringList shops = ReadShopNames();
        // The shop names bypass nonEmptyValues, so their blanks are removed here; QString compares
        // null and empty as equal, so both go.
        shops.removeAll(QString());
        return shops;
    }
    if (root == QStringLiteral("订单标记"))
        return nonEmptyValues(QStringLiteral("select sFlag from zt_TradeFlag order by rowid"));
    if (root == QStringLiteral("打印状态"))
        return PrintStateNodes();
    if (root == QStringLiteral("货运方式"))
        return nonEmptyValues(QStringLiteral("select Style from zt_SndStyle order by rowid"));
    return {};
}

QStringList ReadSearchSuggestions(int mode)
{
    const std::optional<SuggestionQuery> query = SearchSuggestionQuery(mode);
    if (!query)
        return {};
    return shippingdata_detail::nonEmptyValues(query->sql.sql, query->sql.values);
}

std::optional<ShippingOrderInfo> ReadShippingOrder(const QString &key)
{
    // Should several rows share the ID, the lowest RecID wins.
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("select RecID,CustomerID,CustomerNeeds,GoodsList,ChargeType,"
                       "PrintSndBillCHK,PrintExpressCHK,TradeNO,actionURL,Remark,flag,sndStyle,"
                       "bPackage,sndTime,PostID,bRcv,bSnd from zt_Trade where ID=? "
                       "order by RecID limit 1"),
        {key});
    if (rows.isEmpty())
        return std::nullopt;
    const QSqlRecord &row = rows.first();
    const auto text = [&row](const char *field) {
        return row.value(QLatin1String(field)).toString();
    };
    const auto number = [&row](const char *field) {
        // NULL or text that is no number gives 0, so an unset flag reads as false and an unset
        // print count as 0.
        return row.value(QLatin1String(field)).toLongLong();
    };
    ShippingOrderInfo order;
    order.customerId = text("CustomerID");
    order.customerNeeds = text("CustomerNeeds");
    order.chargeType = text("ChargeType");
    order.tradeNo = text("TradeNO");
    order.actionUrl = text("actionURL");
    order.remark = text("Remark");
    order.flag = text("flag");
    order.sndStyle = text("sndStyle");
    order.sndTime = text("sndTime");
    order.postId = text("PostID");
    order.paid = number("bRcv") != 0;
    order.shipped = number("bSnd") != 0;
    order.picked = number("bPackage") != 0;
    order.waybillPrints = number("PrintExpressCHK");
    order.deliveryNotePrints = number("PrintSndBillCHK");
    return order;
}
