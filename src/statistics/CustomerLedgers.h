#pragma once

#include "core/DataHelpers.h"
#include "core/LedgerPeriod.h"
#include "platform/db/Database.h"

#include <QString>

// The two stored-value accounts of the customers as their movement reports list them: the
// pre-deposit ledger zt_preDeposit and the points ledger zt_CustomerScore.
enum class CustomerLedgerKind { PreDeposit, Score };

// The ledger rows whose own Date lies in the period, with the nickname and name of their
// customer (a row whose customer is gone is not listed), newest entry first: by the order of
// entry, not by date, so a movement entered late with an earlier date stands above older
// entries. Pre-deposit: customerID, Name, Date, Type, Value, Remark, Remaining; points:
// customerID, Name, Date, Score, Remark; each with the entry's RecID last.
Db::RowSet ReadCustomerLedger(CustomerLedgerKind kind, const LedgerPeriod &period);
// The statement that reads those rows, a month's in customer order.
BoundSql CustomerLedgerStatement(CustomerLedgerKind kind, const LedgerPeriod &period);

// "预存余额合计：" + the sum of every customer's current balance + "元", the sum read as
// currency in the general number form; nothing between the two texts when no customer has a
// balance at all.
QString PreDepositTotalText();
