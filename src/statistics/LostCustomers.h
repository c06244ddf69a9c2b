#pragma once

#include "core/DataHelpers.h"
#include "customer/SmsRecipients.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QList>

// Lost customers: those whose last completed trade lies before a cut-off day, so that the
// seller can win them back.

// The cut-off day of `days` days: today less that many days.
QDate LostCustomerCutOff(int days);

// The customers whose last trade date lies before the cut-off day (a customer who never
// completed a trade has none and is never listed), most trades first, then in the order
// entered: the columns the list shows, cellphone and RecID.
Db::RowSet ReadLostCustomers(int days);
// The statement that reads those rows, in no particular order.
BoundSql LostCustomersStatement(int days);
// The same rows for a cut-off day already known: a read that needs no clock.
Db::RowSet ReadLostCustomersBefore(const QDate &cutOff);

// The rows as the recipient lists take them, in their order.
QList<CustomerContact> LostCustomerContacts(const Db::RowSet &customers);
