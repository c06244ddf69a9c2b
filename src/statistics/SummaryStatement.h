#pragma once

#include "core/DataHelpers.h"

#include <QStringList>

// Wraps a statement grouped by goods number (its columns GoodsNO and `measures`) so that each
// row also carries the goods' Name from the catalogue (the first row of that number; the empty
// text when there is none), in order of goods number.
BoundSql NamedGoodsSummary(const BoundSql &grouped, const QStringList &measures);
