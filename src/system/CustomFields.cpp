/*
 * Reads custom fields and layout values into records and writes edited records back. The fields
 * lie behind the main connection and the layout values behind the auxiliary one, so each save
 * opens its transaction on its own connection. The rowId taken on reading is the only link back to
 * the row: a record with an id that matches no row updates nothing and raises no SQL error.
 */
#include "system/CustomFields.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

namespace {

// Qt binds a null QString as SQL NULL; the non-null empty literal keeps a cleared caption or
// choice an empty text in the table.
QString textOrEmpty(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

QList<MyFieldRecord> ReadMyFields(const QString &type)
{
    QList<MyFieldRecord> records;
    const Db::Rows rows =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT rowid, DefineField, DefineFieldName, ItemForSelect1, "
                                  "ItemForSelect2, ItemForSelect3, ItemForSelect4, ItemForSelect5 "
                                  "FROM zt_MyField WHERE \"Type\" = ? ORDER BY rowid"),
                   {type});
    for (const QSqlRecord &row : rows) {
        MyFieldRecord record{
            row.value(0).toLongLong(), row.value(1).toString(), row.value(2).toString(), {}};
        // The choices are taken by position, columns 3 to 7 of the SELECT, so its column order
        // must stay in step with this loop.
        for (int i = 0; i < MyFieldChoiceCount; ++i)
            record.choices.append(row.value(3 + i).toString());
        records.append(record);
    }
    return records;
}

void SaveMyFields(const QList<MyFieldRecord> &records)
{
    Db::Transaction transaction(MainConnStr);
    for (const MyFieldRecord &record : records) {
        // The values follow the order of the placeholders: caption, five choices, then the rowid.
        // value(i) gives an empty string past the end, so a shorter list clears the remaining
        // choices.
        QVariantList values{textOrEmpty(record.DefineFieldName)};
        for (int i = 0; i < MyFieldChoiceCount; ++i)
            values.append(textOrEmpty(record.choices.value(i)));
        values.append(record.rowId);
        Db::exec(MainConnStr,
                 QStringLiteral("UPDATE zt_MyField SET DefineFieldName = ?, ItemForSelect1 = ?, "
                                "ItemForSelect2 = ?, ItemForSelect3 = ?, ItemForSelect4 = ?, "
                                "ItemForSelect5 = ? WHERE rowid = ?"),
                 values);
    }
    transaction.commit();
}

QList<StyleValueRecord> ReadStyleValues()
{
    QList<StyleValueRecord> records;
    const Db::Rows rows = Db::select(
        AuxConnStr, QStringLiteral("SELECT rowid, \"Type\", Remark, \"Value\" FROM MyStyle "
                                   "ORDER BY rowid"));
    for (const QSqlRecord &row : rows) {
        // NULL becomes an empty text and so stays distinct from 0; SaveStyleValues refuses it
        // until a number is typed.
        const QVariant value = row.value(3);
        records.append({row.value(0).toLongLong(), row.value(1).toString(), row.value(2).toString(),
                        value.isNull() ? QString() : QString::number(value.toLongLong())});
    }
    return records;
}

std::optional<QString> SaveStyleValues(const QList<StyleValueRecord> &records)
{
    // Parsed numbers share their index with the records, and all are parsed before the transaction
    // opens. " 12 " becomes 12; "1.5", an empty text and "3000000000", too large for an int, end
    // the save at the first such record.
    QList<int> values;
    for (const StyleValueRecord &record : records) {
        bool ok = false;
        values.append(record.valueText.trimmed().toInt(&ok));
        if (!ok)
            return QStringLiteral("“%1”的值“%2”不是整数，请改正后再保存！")
                .arg(record.Remark.isEmpty() ? record.Type : record.Remark, record.valueText);
    }
    Db::Transaction transaction(AuxConnStr);
    for (int i = 0; i < records.size(); ++i)
        Db::exec(AuxConnStr, QStringLiteral("UPDATE MyStyle SET \"Value\" = ? WHERE rowid = ?"),
                 {values[i], records[i].rowId});
    transaction.commit();
    return std::nullopt;
}
