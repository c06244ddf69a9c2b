#include "statistics/StatisticsChoices.h"

#include "core/AppGlobals.h"
#include "core/TableRows.h"
#include "platform/db/Database.h"

QStringList StatisticsShopChoices()
{
    return QStringList{EveryOne} +
           FirstColumnTexts(
               Db::select(MainConnStr, QStringLiteral("SELECT Name FROM zt_Shop ORDER BY RecID")));
}
