/*
 * Reads the choice lists of the stock windows from the database at each call and keeps no copy, so
 * a caller that wants one query must hold the result.
 */
#include "stock/StockLists.h"

#include "core/AppGlobals.h"
#include "core/TableRows.h"
#include "core/TextHelpers.h"
#include "platform/db/Database.h"

#include <algorithm>

QStringList StockInReasonList()
{
    return FirstColumnTexts(Db::select(
        MainConnStr, QStringLiteral("SELECT Cause FROM zt_StockIN_Reason ORDER BY rowid")));
}

QStringList StockOutReasonList()
{
    return FirstColumnTexts(Db::select(
        MainConnStr, QStringLiteral("SELECT Cause FROM zt_StockOut_Reason ORDER BY rowid")));
}

QStringList ProviderNameList(int limit)
{
    // The default limit of -1 returns the whole table, as SQLite takes a negative LIMIT as none.
    return FirstColumnTexts(Db::select(
        MainConnStr, QStringLiteral("SELECT Name FROM zt_Provider ORDER BY RecID LIMIT ?"),
        {limit}));
}

QStringList SortedProviderNames()
{
    QStringList names = ProviderNameList();
    // The stable sort leaves names that compare equal in RecID order.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return CompareListTexts(a, b) < 0; });
    return names;
}
