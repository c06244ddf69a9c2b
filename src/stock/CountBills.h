#pragma once

#include "core/DataHelpers.h"
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

// The count bills as the count history reads them: zt_StockCheck with its lines in
// zt_StockCheck_Detail (a line's BillID is its bill's ID).

// The search modes of the history, in the order of its box.
enum CountBillMode { BillShowAll, BillFuzzy, BillByNumber, BillByDate, BillByRemark };
QStringList CountBillSearchModes();

// The bills with a number whose field of `mode` contains `text`: the number, the date as its
// "yyyy-MM-dd" text or the remark; the fuzzy search (also an unknown mode) any of them or the
// operator. No condition for BillShowAll.
BoundSql CountBillCondition(int mode, const QString &text);

// The bills meeting `condition` (all of them when it is empty, those without a number too),
// newest first.
Db::Rows ReadCountBills(const BoundSql &condition);
// The lines of the bill whose ID is `billKey`, in the order they were written.
Db::Rows ReadCountBillLines(const QString &billKey);
// What the search box offers for `mode`: the number, date or remark of the 50 newest bills,
// empty ones left out, repeats kept; nothing for the other modes.
QStringList RecentCountBillValues(int mode);

// Removes the bill `recId` with the lines of its key `billKey`, in one transaction. Stock and
// counted quantities stay as the count left them.
void DeleteCountBill(qint64 recId, const QString &billKey);
