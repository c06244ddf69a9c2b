#pragma once

#include <QString>

#include <optional>

// The values of one analysed order text (pasted from a platform page or typed): every field
// starts empty; a parser that misses a marker may leave "未知" (see the parsers).
struct OrderTextValues
{
    QString TradeNO;    // platform trade number
    QString CustomerID; // buyer's nick on the platform
    QString Email;
    QString GoodsName; // the one goods item
    QString GoodsCount;
    QString GoodsPrice; // unit price
    QString Postage;
    QString RcvName; // receiver
    QString RcvTel;
    QString RcvMS; // mobile number
    QString RcvCountry;
    QString RcvProvince;
    QString RcvCity;
    QString RcvTown;
    QString RcvAdr; // street address
    QString RcvZip;
    QString Remark;    // buyer's message
    QString GoodsNO;   // labelled values only
    QString QQ;        // labelled values and the 拍拍 page only
    QString BuyerName; // the 拍拍 page only

    bool operator==(const OrderTextValues &) const = default;
};

// The fields by name, for the labelled-value extractor.
enum class OrderTextField {
    TradeNO,
    CustomerID,
    Email,
    GoodsName,
    GoodsCount,
    GoodsPrice,
    Postage,
    RcvName,
    RcvTel,
    RcvMS,
    RcvCountry,
    RcvProvince,
    RcvCity,
    RcvTown,
    RcvAdr,
    RcvZip,
    Remark,
    GoodsNO,
    QQ,
    BuyerName,
};

QString &fieldOf(OrderTextValues &values, OrderTextField field);

// The field a template item names (ItemName, letter case included). Only the seventeen fields
// a template may fill are known; GoodsNO, QQ, BuyerName, "SndStyle" and any other name give
// nullopt.
std::optional<OrderTextField> templateFieldNamed(const QString &itemName);

// The marker of a value not found.
inline const QString NotFoundText = QStringLiteral("未知");
