/*
 * Maps each OrderTextField to its member of OrderTextValues and to its template name through one
 * constant table. fieldOf reaches an entry by position, while templateFieldNamed searches by name
 * and returns the entry's own field value, so the two agree only while the table and the enum keep
 * the same order.
 */
#include "order/registration/OrderTextValues.h"

#include <QLatin1StringView>

namespace ordertextvalues_detail {

struct FieldEntry
{
    OrderTextField field;
    const char *name;
    // A pointer to member names a field without belonging to an object, so one constant table
    // serves every OrderTextValues.
    QString OrderTextValues::*member;
    bool fromTemplate; // a template item may name it
};

// In the order of OrderTextField.
constexpr FieldEntry Fields[] = {
    {OrderTextField::TradeNO, "TradeNO", &OrderTextValues::TradeNO, true},
    {OrderTextField::CustomerID, "CustomerID", &OrderTextValues::CustomerID, true},
    {OrderTextField::Email, "Email", &OrderTextValues::Email, true},
    {OrderTextField::GoodsName, "GoodsName", &OrderTextValues::GoodsName, true},
    {OrderTextField::GoodsCount, "GoodsCount", &OrderTextValues::GoodsCount, true},
    {OrderTextField::GoodsPrice, "GoodsPrice", &OrderTextValues::GoodsPrice, true},
    {OrderTextField::Postage, "Postage", &OrderTextValues::Postage, true},
    {OrderTextField::RcvName, "RcvName", &OrderTextValues::RcvName, true},
    {OrderTextField::RcvTel, "RcvTel", &OrderTextValues::RcvTel, true},
    {OrderTextField::RcvMS, "RcvMS", &OrderTextValues::RcvMS, true},
    {OrderTextField::RcvCountry, "RcvCountry", &OrderTextValues::RcvCountry, true},
    {OrderTextField::RcvProvince, "RcvProvince", &OrderTextValues::RcvProvince, true},
    {OrderTextField::RcvCity, "RcvCity", &OrderTextValues::RcvCity, true},
    {OrderTextField::RcvTown, "RcvTown", &OrderTextValues::RcvTown, true},
    {OrderTextField::RcvAdr, "RcvAdr", &OrderTextValues::RcvAdr, true},
    {OrderTextField::RcvZip, "RcvZip", &OrderTextValues::RcvZip, true},
    {OrderTextField::Remark, "Remark", &OrderTextValues::Remark, true},
    {OrderTextField::GoodsNO, "GoodsNO", &OrderTextValues::GoodsNO, false},
    {OrderTextField::QQ, "QQ", &OrderTextValues::QQ, false},
    {OrderTextField::BuyerName, "BuyerName", &OrderTextValues::BuyerName, false},
};

} // namespace ordertextvalues_detail

// The enum value is the index: GoodsCount is 4 and picks Fields[4]. There is no bounds check, so a
// new enumerator needs its entry at the same position. The reference returned points into `values`
// and must not outlive it.
QString &fieldOf(OrderTextValues &values, OrderTextField field)
{
    return values.*ordertextvalues_detail::Fields[int(field)].member;
}

std::optional<OrderTextField> templateFieldNamed(const QString &itemName)
{
    for (const auto &entry : ordertextvalues_detail::Fields) {
        // The flag keeps labels-only fields out of reach of templates: "QQ" equals an entry's
        // name, yet gives nullopt.
        if (entry.fromTemplate && itemName == QLatin1StringView(entry.name))
            return entry.field;
    }
    return std::nullopt;
}
