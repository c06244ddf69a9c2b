#pragma once

#include <QString>
#include <QStringList>

// The lists of the order windows' drop-down boxes, read from the data files. Each answers the
// items in the order the rows are stored (no sort), one item per row, an empty item for an
// empty or missing value. Database errors are thrown (Db::SqlError).

enum class PickList {
    Shop,          // zt_Shop.Name
    ShopSorted,    // the same, in name order (the cash sale)
    CustomerClass, // zt_CustomerClass.Class
    MemberGrade,   // zt_member_Grade.Grade
    ShippingStyle, // zt_SndStyle.Style
    Packaging,     // zt_packageList.package
    PriceType,     // LoadPriceTypeList
    Province,      // Adr_povince.province in Local.db
    City,          // LoadCityList, from the province box of the same address group
    Area,          // LoadAreaList, from the province and city boxes of the group
    ReceiverName,  // receivers of the customer's earlier orders, given by the window
};

// The items of a list that is read once per box: the catalogue lists and the province list.
QStringList LoadPickList(PickList list);

// "零售价", "会员价", "批发价" and the captions of custom prices 1 to 3, an empty item for a
// custom price without a caption: always six items, a custom caption at its own position.
QStringList LoadPriceTypeList();
inline const QString DiscountPriceType = QStringLiteral("折扣价");

// The cities of the province named exactly `province` (the first such province); empty for an
// empty or unknown province.
QStringList LoadCityList(const QString &province);

// The areas of the city named `city` within the province named `province`; empty when either
// is empty or unknown. Cities of one name in different provinces keep their own areas.
QStringList LoadAreaList(const QString &province, const QString &city);
