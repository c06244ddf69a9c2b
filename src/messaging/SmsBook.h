#pragma once

#include "platform/db/Database.h"

#include <QString>

// The two books of the SMS window's pages: the templates (zt_sms_title: Title, Content) and
// the address book (zt_sms_addresslist: Name, TelNum). Neither table has a key, so a row is
// addressed by its rowid.
enum class SmsBook { Templates, AddressBook };

// One entry: the title and content of a template, or the name and number of an address.
struct SmsBookEntry
{
    QString first;
    QString second;
};

// Every row of the book in table order, with its rowid as "RecID" and the two columns by their names.
Db::Rows SmsBookRows(SmsBook book);
SmsBookEntry ReadSmsBookEntry(SmsBook book, qint64 rowId);

// Why an entry cannot be saved: its first or second field is empty or blank ("主题不能为空！",
// "内容不能为空！", "姓名不能为空！", "号码不能为空！"); field 0 when it can.
struct SmsBookRefusal
{
    int field = 0; // 1 or 2
    QString message;
};
SmsBookRefusal CheckSmsBookEntry(SmsBook book, const SmsBookEntry &entry);

// Stores the entry as typed (blanks kept): a new row when `rowId` is -1, else over that row.
// Returns the row's rowid.
qint64 SaveSmsBookEntry(SmsBook book, qint64 rowId, const SmsBookEntry &entry);
void DeleteSmsBookEntry(SmsBook book, qint64 rowId);
