/*
 * Puts 所有 ahead of the names ReadShopNames gives, even if there are none.
 */
#include "statistics/StatisticsChoices.h"

#include "catalogue/ShopRecord.h"

QStringList StatisticsShopChoices()
{
    return QStringList{EveryOne} + ReadShopNames();
}
