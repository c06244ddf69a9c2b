#pragma once

#include "operations/CustomerRow.h"

#include <QString>
#include <QStringList>

#include <QSqlRecord>

#include <array>
#include <optional>

// The customer editor's side of the customer row (zt_Customer, written through
// operations/CustomerRow.h): the values it shows, its identity rule and its save. Nicknames
// are unique and compared without regard to letter case.

// The columns the customer editor shows, as text (money as number text, an empty text for a
// money column holding no value) and the two flags.
struct CustomerEntry
{
    QString customerID;
    QString Name;
    QString Class;
    QString province;
    QString City;
    QString Area;
    QString Adr;
    QString Zip;
    QString Tel;
    QString cellphone;
    QString eMail;
    QString QQ;
    QString memberGrade;
    QString memberID;
    QString score;      // shown only: bookings own the balance
    QString preDeposit; // shown only
    QString style;
    QString purchasing_power;
    QString price_sensitive;
    QString feelings;
    QString ArrearageValue;
    QString Reserved1;
    QString Reserved2;
    QString Reserved3;
    QString Remark;
    bool HintRemark = false;
    bool blacklist = false;
};

// The identity rule's look-up: true when a row other than the one of `editRecId` (RecID as
// decimal text; empty for a new customer, for which any row counts) carries `nickname`.
bool IsCustomerNicknameTaken(const QString &nickname, const QString &editRecId);

// The one row carrying `customerId`, with its RecID as decimal text; nullopt when no row or
// more than one row carries it.
struct LoadedCustomer
{
    QString RecID;
    CustomerEntry entry;
};
std::optional<LoadedCustomer> ReadCustomerForEdit(const QString &customerId);

struct CustomerSaveResult
{
    enum class Status {
        Saved,
        EmptyNickname,     // "网名不能为空！"
        DuplicateNickname, // "网名重复！"
        MissingRow,        // the edited row is gone, or its nickname is carried twice
    };
    Status status = Status::Saved;
    qint64 recId = 0; // the row written

    bool saved() const { return status == Status::Saved; }
};

// What the editor's save does. `editCustomerId` and `editRecId` name the edited row (both
// empty for a new customer). The nickname and every text are trimmed; the nickname must not
// be empty, nor carried by another row (a new customer: by any row). A changed nickname
// (letter case included) is carried into orders and ledgers first, in the same transaction
// as the row write. A new row gets RegTime today and an empty credit limit; every save sets
// py from the name as typed and LastEditDate today. The points and pre-deposit balances are
// never written: bookings made meanwhile stay. Throws on a database error, leaving nothing
// changed.
CustomerSaveResult SaveCustomer(const CustomerEntry &entry, const QString &editCustomerId,
                                const QString &editRecId);

// The Remark of the row `recId`, or nullopt when there is none.
std::optional<QString> ReadCustomerRemark(const QString &recId);

// One of the three user-defined customer fields (Reserved1 to Reserved3): its caption
// (the user's name followed by "：") and its non-blank choices in order.
struct CustomerDefinedField
{
    QString defineField; // "自定义1" ...
    QString caption;
    QStringList choices;
};
// The three fields in order; a field without its zt_MyField row keeps the caption
// "自定义N：" and has no choices.
std::array<CustomerDefinedField, 3> LoadCustomerDefinedFields();
