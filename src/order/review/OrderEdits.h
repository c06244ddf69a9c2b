#pragma once

#include <QDateTime>
#include <QString>

// Small corrections of one order from the review and search windows. Each writes in one
// transaction on MainConnStr, values bound; a failure throws (Db::SqlError) and changes nothing.

// Gives order `key` the shipping style `style` and logs "修改订单". The stage is not checked.
void WriteOrderShippingStyle(const QString &key, const QString &style);

// The parcel weight of order `key` in grams: its package's weight plus its goods lines' (a
// bundle line weighs its parts). Stored in the order's `weight` and answered.
double RecomputeOrderWeight(const QString &key);
// The weight as "总重量为：" shows it: a general-format decimal of at most 15 digits.
QString OrderWeightText(double grams);

// Moves goods line `lineId` of order `key` from position `from` to `to`; the line that held
// `to` takes `from`, and the order is marked as sorted by hand (bEditSort).
void MoveOrderLine(const QString &key, qint64 lineId, int from, int to);

// One remark entry: the typed text, then "(  yyyy-MM-dd hh:mm:ss)".
QString OrderRemarkEntry(const QString &typed, const QDateTime &now);
// Puts the entry in front of the stored remark of order `key` (read inside the write, so an
// entry written meanwhile by another user stays) and answers the new remark.
QString AppendOrderRemark(const QString &key, const QString &typed, const QDateTime &now);
