#include "order/registration/OrderTextValues.h"

#include <QHash>

QString &fieldOf(OrderTextValues &values, OrderTextField field)
{
    switch (field) {
    case OrderTextField::TradeNO: return values.TradeNO;
    case OrderTextField::CustomerID: return values.CustomerID;
    case OrderTextField::Email: return values.Email;
    case OrderTextField::GoodsName: return values.GoodsName;
    case OrderTextField::GoodsCount: return values.GoodsCount;
    case OrderTextField::GoodsPrice: return values.GoodsPrice;
    case OrderTextField::Postage: return values.Postage;
    case OrderTextField::RcvName: return values.RcvName;
    case OrderTextField::RcvTel: return values.RcvTel;
    case OrderTextField::RcvMS: return values.RcvMS;
    case OrderTextField::RcvCountry: return values.RcvCountry;
    case OrderTextField::RcvProvince: return values.RcvProvince;
    case OrderTextField::RcvCity: return values.RcvCity;
    case OrderTextField::RcvTown: return values.RcvTown;
    case OrderTextField::RcvAdr: return values.RcvAdr;
    case OrderTextField::RcvZip: return values.RcvZip;
    case OrderTextField::Remark: return values.Remark;
    case OrderTextField::GoodsNO: return values.GoodsNO;
    case OrderTextField::QQ: return values.QQ;
    case OrderTextField::BuyerName: return values.BuyerName;
    }
    return values.Remark;
}

std::optional<OrderTextField> templateFieldNamed(const QString &itemName)
{
    static const QHash<QString, OrderTextField> fields = {
        {QStringLiteral("TradeNO"), OrderTextField::TradeNO},
        {QStringLiteral("CustomerID"), OrderTextField::CustomerID},
        {QStringLiteral("Email"), OrderTextField::Email},
        {QStringLiteral("GoodsName"), OrderTextField::GoodsName},
        {QStringLiteral("GoodsCount"), OrderTextField::GoodsCount},
        {QStringLiteral("GoodsPrice"), OrderTextField::GoodsPrice},
        {QStringLiteral("Postage"), OrderTextField::Postage},
        {QStringLiteral("RcvName"), OrderTextField::RcvName},
        {QStringLiteral("RcvTel"), OrderTextField::RcvTel},
        {QStringLiteral("RcvMS"), OrderTextField::RcvMS},
        {QStringLiteral("RcvCountry"), OrderTextField::RcvCountry},
        {QStringLiteral("RcvProvince"), OrderTextField::RcvProvince},
        {QStringLiteral("RcvCity"), OrderTextField::RcvCity},
        {QStringLiteral("RcvTown"), OrderTextField::RcvTown},
        {QStringLiteral("RcvAdr"), OrderTextField::RcvAdr},
        {QStringLiteral("RcvZip"), OrderTextField::RcvZip},
        {QStringLiteral("Remark"), OrderTextField::Remark},
    };
    const auto found = fields.constFind(itemName);
    if (found == fields.constEnd())
        return std::nullopt;
    return *found;
}
