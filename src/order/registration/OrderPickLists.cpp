/*
 * Reads the items of the pick lists, through MainConnStr for the catalogue and LocalConnStr for
 * the addresses. LoadPickList serves the lists that need no input, while cities and areas have
 * functions of their own that take the chosen names. Address rows are linked by ID: a row's father
 * holds the ID of the province or city above it, so a name is first turned into its ID and then
 * used to find the rows below.
 */
#include "order/registration/OrderPickLists.h"

#include "catalogue/ShopRecord.h"
#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "platform/db/Database.h"

#include <QCollator>
#include <QLocale>
#include <QSqlRecord>

#include <algorithm>

namespace orderpicklists_detail {

// Binds values to the question marks of sql in order. A NULL becomes an empty string and still
// takes its place, so the list has one item per row.
QStringList firstColumn(const QString &connName, const QString &sql,
                        const QVariantList &values = {})
{
    QStringList items;
    for (const QSqlRecord &row : Db::select(connName, sql, values))
        items.append(row.value(0).toString());
    return items;
}

} // namespace orderpicklists_detail

QStringList LoadPickList(PickList list)
{
    using namespace orderpicklists_detail;
    switch (list) {
    case PickList::Shop:
        return ReadShopNames();
    case PickList::ShopSorted: {
        // Starts from the plain shop list, so both lists hold the same names and differ only in
        // order.
        QStringList shops = LoadPickList(PickList::Shop);
        QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Names that differ only in case compare as equal, and the stable sort leaves them in
        // their stored order.
        std::stable_sort(
            shops.begin(), shops.end(),
            [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
        return shops;
    }
    case PickList::CustomerClass:
        return firstColumn(MainConnStr,
                           QStringLiteral("SELECT Class FROM zt_CustomerClass ORDER BY rowid"));
    case PickList::MemberGrade:
        return firstColumn(MainConnStr,
                           QStringLiteral("SELECT Grade FROM zt_member_Grade ORDER BY rowid"));
    case PickList::ShippingStyle:
        return firstColumn(MainConnStr,
                           QStringLiteral("SELECT Style FROM zt_SndStyle ORDER BY rowid"));
    case PickList::Packaging:
        return firstColumn(MainConnStr,
                           QStringLiteral("SELECT package FROM zt_packageList ORDER BY rowid"));
    case PickList::PriceType:
        return LoadPriceTypeList();
    case PickList::Province:
        return firstColumn(LocalConnStr,
                           QStringLiteral("SELECT province FROM Adr_povince ORDER BY rowid"));
    // These lists need a province, a city or the window's provider, which this function does not
    // get, so they come back empty.
    case PickList::City:
    case PickList::Area:
    case PickList::ReceiverName:
        break;
    }
    return {};
}

QStringList LoadPriceTypeList()
{
    // The captions are added even when empty, which keeps the positions fixed: custom price 2 is
    // at index 4 whatever price 1 is called.
    return {QStringLiteral("零售价"), QStringLiteral("会员价"), QStringLiteral("批发价"),
            GetUserPriceCaption(1),   GetUserPriceCaption(2),   GetUserPriceCaption(3)};
}

namespace orderpicklists_detail {

// The ID of the first province named `province`, or nullopt.
std::optional<QString> provinceIdOf(const QString &province)
{
    // Ordering by rowid makes the choice definite when a name occurs twice. An unknown name gives
    // nullopt, which stays distinct from a row whose ID is empty.
    const Db::Rows rows = Db::select(
        LocalConnStr,
        QStringLiteral(
            "SELECT provinceID FROM Adr_povince WHERE province = ? ORDER BY rowid LIMIT 1"),
        {province});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().value(0).toString();
}

} // namespace orderpicklists_detail

QStringList LoadCityList(const QString &province)
{
    using namespace orderpicklists_detail;
    // An empty province is answered without a query.
    if (province.isEmpty())
        return {};
    const auto provinceId = provinceIdOf(province);
    if (!provinceId)
        return {};
    return firstColumn(LocalConnStr,
                       QStringLiteral("SELECT city FROM Adr_city WHERE father = ? ORDER BY rowid"),
                       {*provinceId});
}

QStringList LoadAreaList(const QString &province, const QString &city)
{
    using namespace orderpicklists_detail;
    if (province.isEmpty() || city.isEmpty())
        return {};
    const auto provinceId = provinceIdOf(province);
    if (!provinceId)
        return {};
    // The city is matched together with its province's ID. By name alone, a city name found in two
    // provinces could lead to the wrong areas.
    const Db::Rows cities = Db::select(
        LocalConnStr,
        QStringLiteral(
            "SELECT cityID FROM Adr_city WHERE father = ? AND city = ? ORDER BY rowid LIMIT 1"),
        {*provinceId, city});
    if (cities.isEmpty())
        return {};
    return firstColumn(LocalConnStr,
                       QStringLiteral("SELECT area FROM Adr_area WHERE father = ? ORDER BY rowid"),
                       {cities.first().value(0).toString()});
}
