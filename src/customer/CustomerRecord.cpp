/*
 * Loads a customer into the editor's text fields and writes the edited fields back as a new or
 * changed row. Reading turns columns into text, and saving trims the texts and turns them into
 * values again, with the credit limit as the one amount parsed. SaveCustomer does the nickname
 * check, the carrying of a changed nickname into other tables and the row write in one
 * transaction, so they take effect together or not at all. The rest serves the same editor: the
 * nickname check alone, a customer's remark, and captions and choices of the three user-defined
 * fields.
 */
#include "customer/CustomerRecord.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "core/TextHelpers.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QSqlRecord>

#include <stdexcept>

namespace customerrecord_detail {

// A NULL column comes back as an empty string, so the editor does not tell the two apart.
QString text(const QSqlRecord &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toString();
}

// A money column as the editor shows it; `nullText` for a column holding no value.
QString moneyText(const QSqlRecord &row, const char *column, const QString &nullText)
{
    const QVariant value = row.value(QString::fromLatin1(column));
    if (value.isNull())
        return nullText;
    return Text::generalNumber(value.toDouble());
}

// A money box as stored: an empty text stores no value, any other is an amount or refused,
// naming the box `caption`.
CustomerAmount moneyValue(const QString &text, const QString &caption)
{
    // Expects a trimmed text: a box holding only spaces arrives here as "" from typedValues and
    // stores no value instead of being refused.
    if (text.isEmpty())
        return std::nullopt;
    const TypedMoney typed = ReadTypedMoney(text);
    if (!typed.ok())
        throw std::runtime_error(MoneyBoxRefusal(caption, typed.fault).toStdString());
    return typed.value;
}

// The typed columns from trimmed texts. The balances are left out on purpose: a booking made
// while the editor was open must not be undone.
CustomerValues typedValues(const CustomerEntry &entry, const QString &nickname)
{
    // Applied to each text the user typed, so stray blanks at either end are not stored. The
    // nickname comes in already trimmed, as the same form was used for the duplicate check.
    const auto t = [](const QString &value) { return Text::trim(value); };
    CustomerValues v;
    v.py = GetPinyinInitials(entry.Name);
    v.LastEditDate = Clock::dateText(Clock::today());
    v.customerID = nickname;
    v.Name = t(entry.Name);
    v.Class = t(entry.Class);
    v.province = t(entry.province);
    v.City = t(entry.City);
    v.Area = t(entry.Area);
    v.Adr = t(entry.Adr);
    v.Zip = t(entry.Zip);
    v.Tel = t(entry.Tel);
    v.cellphone = t(entry.cellphone);
    v.eMail = t(entry.eMail);
    v.QQ = t(entry.QQ);
    v.memberGrade = t(entry.memberGrade);
    v.memberID = t(entry.memberID);
    v.style = t(entry.style);
    v.purchasing_power = t(entry.purchasing_power);
    v.price_sensitive = t(entry.price_sensitive);
    v.feelings = t(entry.feelings);
    // Throws when the text is no acceptable amount. SaveCustomer calls this before its first
    // write, so a refused amount changes nothing.
    v.ArrearageValue = moneyValue(t(entry.ArrearageValue), QStringLiteral("欠款额度"));
    v.Reserved1 = t(entry.Reserved1);
    v.Reserved2 = t(entry.Reserved2);
    v.Reserved3 = t(entry.Reserved3);
    v.Remark = t(entry.Remark);
    v.HintRemark = entry.HintRemark;
    v.blacklist = entry.blacklist;
    return v;
}

} // namespace customerrecord_detail

// Tells whether the nickname belongs to a customer other than the one being edited. With RecID 12
// found, editing "12" gives false, while an empty editRecId, as for a new customer, gives true.
bool IsCustomerNicknameTaken(const QString &nickname, const QString &editRecId)
{
    const QVariant first =
        Db::scalar(MainConnStr,
                   QStringLiteral("select RecID from zt_Customer where customerID = ? "
                                  "order by RecID limit 1"),
                   {nickname});
    // An invalid value means that no row matched, so the nickname is free.
    if (!first.isValid())
        return false;
    return QString::number(first.toLongLong()) != editRecId;
}

std::optional<LoadedCustomer> ReadCustomerForEdit(const QString &customerId)
{
    using customerrecord_detail::moneyText;
    using customerrecord_detail::text;
    const Db::Rows rows =
        Db::select(MainConnStr, QStringLiteral("select * from zt_Customer where customerID = ?"),
                   {customerId});
    // Nothing is loaded when the nickname is gone, and neither when several rows share it, since
    // it would be unclear which one is edited.
    if (rows.size() != 1)
        return std::nullopt;
    const QSqlRecord &row = rows.first();
    LoadedCustomer loaded;
    // Kept as text because SaveCustomer takes it back in this form and compares it with the RecID
    // found for the nickname.
    loaded.RecID = QString::number(row.value(QStringLiteral("RecID")).toLongLong());
    CustomerEntry &e = loaded.entry;
    e.customerID = text(row, "customerID");
    e.Name = text(row, "Name");
    e.Class = text(row, "Class");
    e.province = text(row, "province");
    e.City = text(row, "City");
    e.Area = text(row, "Area");
    e.Adr = text(row, "Adr");
    e.Zip = text(row, "Zip");
    e.Tel = text(row, "Tel");
    e.cellphone = text(row, "cellphone");
    e.eMail = text(row, "eMail");
    e.QQ = text(row, "QQ");
    e.memberGrade = text(row, "memberGrade");
    e.memberID = text(row, "memberID");
    // A missing balance reads as 0; a missing credit limit stays empty so that it is written
    // back as it was.
    e.score = moneyText(row, "score", QStringLiteral("0"));
    // Loaded for display only: typedValues does not pass score or preDeposit on when the entry is
    // saved.
    e.preDeposit = moneyText(row, "preDeposit", QStringLiteral("0"));
    e.ArrearageValue = moneyText(row, "ArrearageValue", QString());
    e.style = text(row, "style");
    e.purchasing_power = text(row, "purchasing_power");
    e.price_sensitive = text(row, "price_sensitive");
    e.feelings = text(row, "feelings");
    e.Reserved1 = text(row, "Reserved1");
    e.Reserved2 = text(row, "Reserved2");
    e.Reserved3 = text(row, "Reserved3");
    e.Remark = text(row, "Remark");
    // The flags are stored as numbers; NULL converts to 0 and so reads as off.
    e.HintRemark = row.value(QStringLiteral("HintRemark")).toInt() != 0;
    e.blacklist = row.value(QStringLiteral("blacklist")).toInt() != 0;
    return loaded;
}

// An empty editCustomerId adds a customer, any other text changes the row that had this nickname
// when the editor loaded it. Refusals come back as a status, but a bad credit limit is thrown.
CustomerSaveResult SaveCustomer(const CustomerEntry &entry, const QString &editCustomerId,
                                const QString &editRecId)
{
    CustomerSaveResult result;
    const QString nickname = Text::trim(entry.customerID);
    if (nickname.isEmpty()) {
        result.status = CustomerSaveResult::Status::EmptyNickname;
        return result;
    }

    // Immediate mode takes the write lock at the start, so no other connection can store the same
    // nickname between the check below and the write.
    Db::Transaction tx(MainConnStr, Db::Transaction::Mode::Immediate);
    if (IsCustomerNicknameTaken(nickname, editRecId)) {
        result.status = CustomerSaveResult::Status::DuplicateNickname;
        // Nothing has been written yet; the commit merely ends the transaction.
        tx.commit();
        return result;
    }
    CustomerValues values = customerrecord_detail::typedValues(entry, nickname);

    if (editCustomerId.isEmpty()) {
        // The registration date is set for new customers only. In the edit path RegTime is left
        // unset in the values.
        values.RegTime = Clock::dateText(Clock::today());
        result.recId = InsertCustomer(values);
        tx.commit();
        return result;
    }

    // An exact comparison: a change of letter case is carried into the other tables too.
    if (nickname != editCustomerId)
        RenameCustomerID(editCustomerId, nickname);
    // Still searches for the old nickname, although the rename has run: the customer row itself
    // gets the new one only from UpdateCustomer below. This relies on RenameCustomerID leaving
    // zt_Customer alone.
    const Db::Rows edited = Db::select(
        MainConnStr, QStringLiteral("select RecID from zt_Customer where customerID = ?"),
        {editCustomerId});
    if (edited.size() != 1) {
        // Deleted (or doubled) meanwhile: the rename is undone with the rest.
        result.status = CustomerSaveResult::Status::MissingRow;
        // Returns without a commit on purpose, so that orders or ledger rows are not left under a
        // nickname no customer row received.
        return result;
    }
    result.recId = edited.first().value(0).toLongLong();
    // Writes the new nickname along with the other fields, which completes the rename before the
    // commit.
    UpdateCustomer(result.recId, values);
    tx.commit();
    return result;
}

// No value means the customer is gone; a customer without a remark gives an empty string.
std::optional<QString> ReadCustomerRemark(const QString &recId)
{
    const Db::Rows rows = Db::select(
        MainConnStr, QStringLiteral("select RecID, Remark from zt_Customer where RecID = ?"),
        {recId});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().value(QStringLiteral("Remark")).toString();
}

// Starts from default captions and lets the rows of zt_MyField override them, so a field without a
// row still has a usable caption and no choices.
std::array<CustomerDefinedField, 3> LoadCustomerDefinedFields()
{
    std::array<CustomerDefinedField, 3> fields;
    for (int i = 0; i < 3; ++i) {
        // i = 0 gives 自定义1 and i = 2 gives 自定义3. This text is also the key compared with
        // DefineField below, so it must match what the table stores.
        fields[i].defineField = QStringLiteral("自定义%1").arg(i + 1);
        fields[i].caption = fields[i].defineField + QStringLiteral("：");
    }
    // The fixed order decides between several rows for one field: the last one read wins.
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("select * from zt_MyField where \"Type\" = 'Customer' order by rowid"));
    for (const QSqlRecord &row : rows) {
        const QString defineField = row.value(QStringLiteral("DefineField")).toString();
        for (CustomerDefinedField &field : fields) {
            if (field.defineField != defineField)
                continue;
            field.caption =
                row.value(QStringLiteral("DefineFieldName")).toString() + QStringLiteral("：");
            // Drops the choices of an earlier row for the same field, so the lists are not joined.
            field.choices.clear();
            for (int n = 1; n <= 5; ++n) {
                const QString choice =
                    row.value(QStringLiteral("ItemForSelect%1").arg(n)).toString();
                // Blank slots are skipped and the later ones move up: with slots 1 and 3 filled,
                // the list has two entries. Trimming is for the test only; the choice keeps its
                // blanks as stored.
                if (!Text::trim(choice).isEmpty())
                    field.choices.append(choice);
            }
        }
    }
    return fields;
}
