/*
 * Reads, checks and stores the entries of both SMS books with one set of functions. Each function
 * asks namesOf for the book's table, columns and messages and puts the names into its SQL, while
 * entry texts and rowids are bound as parameters.
 */
#include "messaging/SmsBook.h"

#include "core/AppGlobals.h"
#include "platform/text/TextUtil.h"

#include <QSqlRecord>

namespace smsbook_detail {

// What differs between the books. The first and second names line up with the fields of
// SmsBookEntry, and the last two are the refusal messages for them.
struct BookNames
{
    QString table;
    QString first;
    QString second;
    QString firstEmpty;
    QString secondEmpty;
};

const BookNames &namesOf(SmsBook book)
{
    static const BookNames templates{QStringLiteral("zt_sms_title"), QStringLiteral("Title"),
                                     QStringLiteral("Content"), QStringLiteral("主题不能为空！"),
                                     QStringLiteral("内容不能为空！")};
    static const BookNames addresses{QStringLiteral("zt_sms_addresslist"), QStringLiteral("Name"),
                                     QStringLiteral("TelNum"), QStringLiteral("姓名不能为空！"),
                                     QStringLiteral("号码不能为空！")};
    return book == SmsBook::Templates ? templates : addresses;
}

} // namespace smsbook_detail

// The rowid is renamed to RecID in the result, so callers must look it up under that name.
Db::Rows SmsBookRows(SmsBook book)
{
    const smsbook_detail::BookNames &n = smsbook_detail::namesOf(book);
    return Db::select(MainConnStr, QStringLiteral("select rowid as RecID, %1, %2 from %3 order by rowid")
                                       .arg(n.first, n.second, n.table));
}

SmsBookEntry ReadSmsBookEntry(SmsBook book, qint64 rowId)
{
    const smsbook_detail::BookNames &n = smsbook_detail::namesOf(book);
    const std::optional<QSqlRecord> row =
        Db::selectFirst(MainConnStr,
                        QStringLiteral("select %1, %2 from %3 where rowid = ?")
                            .arg(n.first, n.second, n.table),
                        {rowId});
    // A missing row reads as two empty texts, which a caller cannot tell from a stored entry with
    // empty columns.
    if (!row)
        return {};
    return {row->value(0).toString(), row->value(1).toString()};
}

// Stops at the first fault: with both fields blank, only field 1 is reported. Trimming serves the
// test alone and leaves the entry unchanged.
SmsBookRefusal CheckSmsBookEntry(SmsBook book, const SmsBookEntry &entry)
{
    const smsbook_detail::BookNames &n = smsbook_detail::namesOf(book);
    if (Text::trim(entry.first).isEmpty())
        return {1, n.firstEmpty};
    if (Text::trim(entry.second).isEmpty())
        return {2, n.secondEmpty};
    return {};
}

// Does not check the entry itself; SmsBookDialog calls CheckSmsBookEntry first.
qint64 SaveSmsBookEntry(SmsBook book, qint64 rowId, const SmsBookEntry &entry)
{
    const smsbook_detail::BookNames &n = smsbook_detail::namesOf(book);
    // Any negative rowId means a new row, and the caller needs the returned rowid to update that
    // row later.
    if (rowId < 0)
        return Db::insertRow(MainConnStr, n.table, {{n.first, entry.first}, {n.second, entry.second}});
    Db::exec(MainConnStr,
             QStringLiteral("update %1 set %2 = ?, %3 = ? where rowid = ?").arg(n.table, n.first, n.second),
             {entry.first, entry.second, rowId});
    return rowId;
}

void DeleteSmsBookEntry(SmsBook book, qint64 rowId)
{
    Db::exec(MainConnStr, QStringLiteral("delete from %1 where rowid = ?")
                              .arg(smsbook_detail::namesOf(book).table),
             {rowId});
}
