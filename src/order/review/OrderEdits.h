#pragma once

#include "operations/OrderRow.h"

#include <QString>

// Small corrections of one order from the review and search windows (the shipping style and
// the remark through operations/OrderRow.h). Each writes in one transaction on MainConnStr,
// values bound; a failure throws (Db::SqlError) and changes nothing.

// The parcel weight of order `key` in grams: its package's weight plus its goods lines' (a
// bundle line weighs its parts). Stored in the order's `weight` and answered.
double RecomputeOrderWeight(const QString &key);
// The weight as "总重量为：" shows it: a general-format decimal of at most 15 digits.
QString OrderWeightText(double grams);

// Moves goods line `lineId` of order `key` from position `from` to `to`; the line that held
// `to` takes `from`, and the order is marked as sorted by hand (bEditSort).
void MoveOrderLine(const QString &key, qint64 lineId, int from, int to);
