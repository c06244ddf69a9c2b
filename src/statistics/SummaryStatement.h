#pragma once

#include "core/DataHelpers.h"
#include "core/LedgerPeriod.h"

#include <QStringList>

// Wraps a statement grouped by goods number (its columns GoodsNO and `measures`) so that each
// row also carries the goods' Name from the catalogue (the first row of that number; the empty
// text when there is none), in order of goods number.
BoundSql NamedGoodsSummary(const BoundSql &grouped, const QStringList &measures);

// The rows of a table of line sums kept per goods number and day (zt_TradeGoods_snd_days and the
// like, under the alias k) whose day lies in `period` and which `condition` keeps (none when
// empty), summed per goods number: GoodsNO (NULL for the lines without one) and the sum of each
// of `measures` under its own name. What a grouped statement over the lines themselves gives,
// without reading them.
BoundSql KeptDaySums(const QString &table, const QStringList &measures, const LedgerPeriod &period,
                     const BoundSql &condition = {});
