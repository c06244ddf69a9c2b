#pragma once

#include "core/DataHelpers.h"
#include "core/KeptForm.h"
#include "core/LedgerPeriod.h"
#include "platform/db/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Wraps a statement grouped by goods number (its columns GoodsNO and the three sums of each of
// the kept figures `measures`, KeptSums) so that each row also carries the goods' Name from the
// catalogue (the first row of that number; the empty text when there is none), in order of goods
// number.
BoundSql NamedGoodsSummary(const BoundSql &grouped, const QStringList &measures,
                           KeptRead read = KeptRead::Whole);

// A stretch of a period as the kept line sums are read: days from a table kept per day, or whole
// months of one year from its twin kept per month.
struct KeptStretch
{
    QString year; // the year of whole months; empty for days
    QString from; // the first day ("yyyy-MM-dd") or month ("yyyy-MM")
    QString to;   // the day or month after the last

    bool operator==(const KeptStretch &) const = default;
};

// The stretches that make up `period`: the whole months of a year read from the month table when
// there are two or more of them, every other day from the day table (one stretch for days that
// follow each other). A period of no day, or without valid dates, is one stretch of days from its
// start text to its end text.
QList<KeptStretch> KeptStretchesOf(const LedgerPeriod &period);

// The table kept per month beside the table of line sums kept per day `dayTable`
// (zt_TradeGoods_snd_days: zt_TradeGoods_snd_months), or none where the days hold few rows per
// goods and month (zt_StockIN_Detail_days): a period's days are read there, however long.
QString KeptMonthTable(const QString &dayTable);

// The rows of a table of line sums kept per goods number and day (zt_TradeGoods_snd_days and the
// like, under the alias k) whose day lies in `period` and which `condition` keeps (none when
// empty), summed per goods number: GoodsNO (NULL for the lines without one) and the three sums
// of each of the kept figures `measures` (KeptSums, named as the kept columns). What a grouped
// statement over the lines themselves gives, without reading them: the period's days where they lie
// in the day table, its whole months (KeptStretchesOf) from the month table if there is one, a
// year's months goods number first. The condition names columns both tables have.
BoundSql KeptDaySums(const QString &table, const QStringList &measures, const LedgerPeriod &period,
                     const BoundSql &condition = {}, KeptRead read = KeptRead::Whole);

// How the rows of `table` (as KeptDaySums reads it) over `period` may be summed: Narrow when no
// row of its stretches holds a figure beyond X_lo (KeptWideCondition), else Whole. Asked on
// MainConnStr, in the state of the data the read that follows sees (ReadKeptDaySums).
KeptRead KeptDaysRead(const QString &table, const LedgerPeriod &period);

// The rows of `statement` of the kind of read KeptDaysRead gives for `table` over `period`, asked
// and read in one state of the data on MainConnStr, with each of `figures` given whole
// (WithKeptFigures).
Db::RowSet ReadKeptDaySums(const QString &table, const LedgerPeriod &period,
                           const QStringList &figures,
                           const std::function<BoundSql(KeptRead)> &statement);
