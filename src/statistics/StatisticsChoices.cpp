#include "statistics/StatisticsChoices.h"

#include "core/AppGlobals.h"
#include "core/TableRows.h"
#include "platform/db/Database.h"

QStringList StatisticsShopNames()
{
    return FirstColumnTexts(
        Db::select(MainConnStr, QStringLiteral("SELECT Name FROM zt_Shop ORDER BY RecID")));
}

QStringList StatisticsShopChoices()
{
    return QStringList{EveryOne} + StatisticsShopNames();
}
