#include "stock/StockLists.h"

#include "core/AppGlobals.h"
#include "core/TextHelpers.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

#include <algorithm>

namespace stocklists_detail {

QStringList firstColumn(const QString &sql)
{
    QStringList texts;
    for (const QSqlRecord &row : Db::select(MainConnStr, sql))
        texts.append(row.value(0).toString());
    return texts;
}

} // namespace stocklists_detail

QStringList StockInReasonList()
{
    return stocklists_detail::firstColumn(
        QStringLiteral("SELECT Cause FROM zt_StockIN_Reason ORDER BY rowid"));
}

QStringList SortedProviderNames()
{
    QStringList names = stocklists_detail::firstColumn(
        QStringLiteral("SELECT Name FROM zt_Provider ORDER BY RecID"));
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return CompareListTexts(a, b) < 0;
    });
    return names;
}
