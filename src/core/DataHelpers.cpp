/*
 * Holds helpers for paged and counted queries, URL text, stored style values and number checks.
 * The paging functions only build SQL with its bound values and all end in BuildPagedRangeSql, so
 * a change there reaches each kind of list. Counting uses the same bracketed condition as paging,
 * which keeps totals and pages in agreement. Style values are saved and loaded through the first
 * MyStyle row of a key, and both sides have to pick that same row.
 */
#include "core/DataHelpers.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QFileInfo>

#include <cmath>

namespace datahelpers_detail {

// The condition goes into brackets so that an OR chain cannot escape the other terms.
QString whereClause(const BoundSql &condition)
{
    // With the condition "a OR b" and a further " AND (...)" the brackets decide which rows match.
    return condition.isEmpty() ? QString() : QStringLiteral(" WHERE (") + condition.sql + u')';
}

} // namespace datahelpers_detail

BoundSql BuildPagedSql(const QString &table, const BoundSql &condition, const QString &fieldList,
                       int page, bool descending, const QString &keyColumn, int pageSize)
{
    // Page 3 of 30 rows skips 60; a page below 1 counts as page 1. The size is widened to 64 bits
    // before the multiplication, so a high page number cannot overflow an int.
    return BuildPagedRangeSql(table, condition, fieldList, qint64(pageSize) * (qMax(page, 1) - 1),
                              pageSize, descending, keyColumn, QString());
}

BoundSql BuildPagedRangeSql(const QString &table, const BoundSql &condition,
                            const QString &fieldList, qint64 skipped, int limit, bool descending,
                            const QString &keyColumn, const QString &tieBreaker)
{
    const QString from = QStringLiteral(" FROM ") + Db::quoteName(table);
    const QString key = Db::quoteName(keyColumn);
    const QString order = PagedOrderBy(keyColumn, descending, tieBreaker);
    const QString where = datahelpers_detail::whereClause(condition);
    const QVariantList values = condition.isEmpty() ? QVariantList() : condition.values;
    BoundSql paged;
    // The plain LIMIT and OFFSET serve the first page, where nothing is skipped, any list with a
    // tie-breaker, and any key other than RecID, for which the reasoning below would not hold.
    if (skipped == 0 || !tieBreaker.isEmpty() ||
        keyColumn.compare(QLatin1String("RecID"), Qt::CaseInsensitive) != 0) {
        paged.sql = QStringLiteral("SELECT ") + fieldList + from + where + order +
                    QStringLiteral(" LIMIT ? OFFSET ?");
        paged.values = values;
        paged.values << limit << skipped;
        return paged;
    }
    // A later page of a large list starts at the key of its first row, found by stepping over
    // the keys alone (an index), so the earlier pages' rows are never read. RecID is never
    // empty; where it repeats (a view of bills with their lines), the rows of the first key
    // that belong to earlier pages are passed over by count.
    const QString also =
        condition.isEmpty() ? QString() : QStringLiteral(" AND (") + condition.sql + u')';
    // When fewer rows exist than are skipped, pagestart is empty and this yields NULL; the
    // comparison with it then matches nothing, and the page is empty.
    const QString pageStart = QStringLiteral("(SELECT k FROM pagestart)");
    // Found once, though read twice below.
    const QString findStart = QStringLiteral("WITH pagestart(k) AS MATERIALIZED (SELECT ") + key +
                              from + where + order + QStringLiteral(" LIMIT 1 OFFSET ?) ");
    const QString rows = QStringLiteral("SELECT ") + fieldList + from + QStringLiteral(" WHERE ") +
                         key + (descending ? QStringLiteral(" <= ") : QStringLiteral(" >= ")) +
                         pageStart + also + order;
    // Whether the first key repeats at all, the condition aside: the count below is right in
    // any case, and a key that never repeats spares a second run of the condition (a text
    // index's search).
    const QString startRepeats = QStringLiteral("(SELECT count(*) FROM (SELECT 1") + from +
                                 QStringLiteral(" WHERE ") + key + QStringLiteral(" = ") +
                                 pageStart + QStringLiteral(" LIMIT 2))");
    // Counts the rows that sort before the first key, under the same condition as the page, so
    // that it can be taken from the number skipped.
    const QString beforeStart =
        QStringLiteral("(SELECT count(*)") + from + QStringLiteral(" WHERE ") + key +
        (descending ? QStringLiteral(" > ") : QStringLiteral(" < ")) + pageStart + also + u')';
    // Take keys 10, 9, 9, 9, 8 descending, two skipped and a limit of two. The page starts at key
    // 9, which repeats, and one row lies before it, so the offset is 2 - 1 = 1 and the page shows
    // the second and third 9. For a key that occurs once, the offset is 0.
    paged.sql = findStart + rows + QStringLiteral(" LIMIT ? OFFSET (CASE WHEN ") + startRepeats +
                QStringLiteral(" < 2 THEN 0 ELSE ? - ") + beforeStart + QStringLiteral(" END)");
    // The values follow the question marks from left to right: condition and skipped for
    // pagestart, condition for the rows, limit, skipped for the offset, and the condition once
    // more for the count. Moving a piece of the SQL means moving its values too.
    paged.values = values;
    paged.values << skipped;
    paged.values += values;
    paged.values << limit << skipped;
    paged.values += values;
    return paged;
}

QString PagedOrderBy(const QString &keyColumn, bool descending, const QString &tieBreaker)
{
    // Key and tie-breaker share one direction, so the descending list is the exact reverse of the
    // ascending one.
    const QString direction = descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    QString order = QStringLiteral(" ORDER BY ") + Db::quoteName(keyColumn) + direction;
    if (!tieBreaker.isEmpty())
        order += QStringLiteral(", ") + Db::quoteName(tieBreaker) + direction;
    return order;
}

BoundSql BuildTiedPagedSql(const QString &table, const BoundSql &condition,
                           const QString &fieldList, int page, bool descending,
                           const QString &keyColumn, const QString &tieBreaker, int pageSize)
{
    // Takes pages as BuildPagedSql does; a tie-breaker that is not empty leads to the plain LIMIT
    // and OFFSET form.
    return BuildPagedRangeSql(table, condition, fieldList, qint64(pageSize) * (qMax(page, 1) - 1),
                              pageSize, descending, keyColumn, tieBreaker);
}

int CountRows(const QString &table, const BoundSql &condition)
{
    const BoundSql count = CountRowsSql(table, condition);
    return Db::scalar(MainConnStr, count.sql, count.values).toInt();
}

BoundSql CountRowsSql(const QString &table, const BoundSql &condition)
{
    // The values are dropped along with an empty condition, as there would be no question marks to
    // bind them to.
    return {QStringLiteral("SELECT count(*) AS nCount FROM ") + Db::quoteName(table) +
                datahelpers_detail::whereClause(condition),
            condition.isEmpty() ? QVariantList() : condition.values};
}

QString GetUserPriceCaption(int priceNo)
{
    // For price 2 the row sought is "自定价2". If several exist, the oldest rowid wins; without one
    // the caption is empty.
    return Db::scalar(MainConnStr,
                      "SELECT DefineFieldName FROM zt_MyField WHERE \"Type\" = 'Goods' "
                      "AND DefineField = ? ORDER BY rowid LIMIT 1",
                      {QStringLiteral("自定价") + QString::number(priceNo)})
        .toString();
}

QChar HexDigitChar(int value)
{
    // The mask keeps the index within the sixteen digits whatever is passed: 0x1A gives "A".
    return QLatin1Char("0123456789ABCDEF"[value & 0x0F]);
}

QString UrlEncode(const QString &text)
{
    // The bytes are those of GBK, not UTF-8, so "中" becomes "%D6%D0"; the receiver has to decode
    // it the same way.
    return UrlEncodeBytes(Text::toGbk(text));
}

QString UrlEncodeBytes(const QByteArray &bytes)
{
    QString encoded;
    // Three characters per byte is the longest result, so the text never has to grow in the loop.
    encoded.reserve(bytes.size() * 3);
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if ((b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) {
            encoded += QLatin1Char(char(b));
        } else if (b == ' ' || (b >= '\t' && b <= '\r')) {
            // The range from tab to carriage return is treated like the blank, so line breaks come
            // out as "+" and cannot be told from blanks afterwards.
            encoded += u'+';
        } else {
            // Everything else is escaped, punctuation included: "." becomes "%2E".
            encoded += u'%';
            encoded += HexDigitChar(b >> 4);
            encoded += HexDigitChar(b & 0x0F);
        }
    }
    return encoded;
}

int GetFileSizeKB(const QString &filePath)
{
    // Told by the file's status, never by opening it: closing a descriptor of a data file in
    // use would drop SQLite's locks on it.
    const QFileInfo file(filePath);
    if (!file.isFile() || !file.isReadable())
        return 0;
    // Rounded down, so a file under 1024 bytes gives 0, the same answer as a file that is missing
    // or cannot be read.
    return int(file.size() / 1024);
}

void SaveStyleValue(const QString &key, int value, const QString &remark)
{
    // Look-up and write share one transaction, which takes effect at commit().
    Db::Transaction tx(MainConnStr);
    const QVariant row = Db::scalar(MainConnStr,
                                    "SELECT rowid AS styleRow FROM MyStyle WHERE \"Type\" = ? "
                                    "ORDER BY rowid LIMIT 1",
                                    {key});
    const double stored = Db::ToCurrency(value);
    // An existing row is changed in place, so saving a key again adds no second row.
    if (row.isValid()) {
        Db::exec(MainConnStr,
                 "UPDATE MyStyle SET \"Type\" = ?, \"Value\" = ?, Remark = ? WHERE rowid = ?",
                 {key, stored, remark, row});
    } else {
        Db::insertRow(MainConnStr, "MyStyle",
                      {{"Type", key}, {"Value", stored}, {"Remark", remark}});
    }
    tx.commit();
}

int LoadStyleValue(const QString &key, int defaultValue)
{
    const Db::Rows rows = Db::select(AuxConnStr,
                                     "SELECT \"Value\" FROM MyStyle WHERE \"Type\" = ? "
                                     "ORDER BY rowid LIMIT 1",
                                     {key});
    // The default stands in for a missing row only; a row with an empty value gives 0.
    if (rows.isEmpty())
        return defaultValue;
    // Cuts toward zero after rounding to currency, so 12.7 gives 12 and -12.7 gives -12.
    return int(std::trunc(Db::ToCurrency(rows.first().value(0).toDouble())));
}

// Checks the form of the text, character by character, and converts nothing. EditBox asks for one
// to nine characters and allows a leading minus; otherwise a minus is refused, while length is not
// limited and an empty text passes. A leading point is refused in either case, a trailing one as
// in "5." is not.
bool IsNumericText(const QString &text, NumericTextRule rule)
{
    const bool editBox = rule == NumericTextRule::EditBox;
    if ((editBox && (text.isEmpty() || text.size() > 9)) || text.startsWith(u'.'))
        return false;
    int points = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'.') {
            if (++points > 1)
                return false;
        } else if (c == u'-') {
            if (!editBox || i != 0)
                return false;
        } else if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

// Columns count from 1, and a number below that gives an empty name. Two letters reach as far as
// 702, "ZZ", which is the highest number to pass.
QString ExcelColumnName(int n)
{
    if (n < 1)
        return QString();
    const auto letter = [](int i) { return QChar(u'A' + i - 1); };
    if (n <= 26)
        return QString(letter(n));
    // The number is lowered by one first so that multiples of 26 end in Z: 52 gives 51 / 26 = 1
    // and 51 % 26 + 1 = 26, hence "AZ", and 27 gives "AA".
    return QString(letter((n - 1) / 26)) + letter((n - 1) % 26 + 1);
}

bool IsNumberValue(const QVariant &value)
{
    // The type held decides, not the content: a string "12" is no number here, nor is a bool.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}
