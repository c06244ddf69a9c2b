/*
 * Reads the choices of the customer editor from their tables with nothing cached: classes and
 * grades over the main connection, addresses over the local one. The address lists hang together
 * by IDs, not names: Adr_city.father holds a provinceID and Adr_area.father a cityID. CityNames
 * and AreaNames therefore turn the names they are given into IDs first, one level at a time, and
 * give an empty list as soon as a level is not found.
 */
#include "customer/CustomerLookups.h"

#include "core/AppGlobals.h"
#include "core/TableRows.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

namespace customerlookups_detail {

QStringList firstColumn(const QString &connName, const QString &sql,
                        const QVariantList &values = {})
{
    return FirstColumnTexts(Db::select(connName, sql, values));
}

// The provinceID of `province`, or an invalid value when Adr_povince does not hold it.
QVariant provinceId(const QString &province)
{
    // Should a province be listed twice, its first row counts, for the cities and the areas alike.
    return Db::scalar(LocalConnStr,
                      QStringLiteral("select provinceID from Adr_povince where province = ? "
                                     "order by rowid limit 1"),
                      {province});
}

} // namespace customerlookups_detail

QStringList CustomerClassNames()
{
    return customerlookups_detail::firstColumn(
        MainConnStr, QStringLiteral("select Class from zt_CustomerClass order by rowid"));
}

bool CustomerClassExists(const QString &name)
{
    return Db::exists(MainConnStr, QStringLiteral("select 1 from zt_CustomerClass where Class = ?"),
                      {name});
}

QStringList MemberGradeNames()
{
    return customerlookups_detail::firstColumn(
        MainConnStr, QStringLiteral("select Grade from zt_member_Grade order by RecID"));
}

bool MemberGradeExists(const QString &name)
{
    return Db::exists(MainConnStr, QStringLiteral("select 1 from zt_member_Grade where Grade = ?"),
                      {name});
}

QStringList ProvinceNames()
{
    return customerlookups_detail::firstColumn(
        LocalConnStr, QStringLiteral("select province from Adr_povince order by rowid"));
}

QStringList CityNames(const QString &province)
{
    // No province chosen yet: answered without a query.
    if (province.isEmpty())
        return {};
    const QVariant id = customerlookups_detail::provinceId(province);
    if (!id.isValid())
        return {};
    return customerlookups_detail::firstColumn(
        LocalConnStr, QStringLiteral("select city from Adr_city where father = ? order by rowid"),
        {id});
}

QStringList AreaNames(const QString &province, const QString &city)
{
    if (province.isEmpty() || city.isEmpty())
        return {};
    const QVariant id = customerlookups_detail::provinceId(province);
    if (!id.isValid())
        return {};
    // The city is searched within its province, because the same city name can stand under several
    // provinces and each has areas of its own.
    const QVariant cityId =
        Db::scalar(LocalConnStr,
                   QStringLiteral("select cityID from Adr_city where father = ? and city = ? "
                                  "order by rowid limit 1"),
                   {id, city});
    if (!cityId.isValid())
        return {};
    return customerlookups_detail::firstColumn(
        LocalConnStr, QStringLiteral("select area from Adr_area where father = ? order by rowid"),
        {cityId});
}
