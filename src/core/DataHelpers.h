#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Some SQL together with the values bound to its "?" placeholders, in order. Paged
// lists pass their condition this way; the values never become part of the text.
struct BoundSql
{
    QString sql;
    QVariantList values;

    bool isEmpty() const { return sql.trimmed().isEmpty(); }
};

// The statement for page `page` (from 1; below 1 counts as 1) of `table`: the `pageSize` rows
// after those of the earlier pages in order of `keyColumn`, restricted by `condition` (which
// may be empty). Run it with the returned values on MainConnStr. Table, field list and key
// column come from the program, never from user input.
BoundSql BuildPagedSql(const QString &table, const BoundSql &condition, const QString &fieldList,
                       int page, bool descending, const QString &keyColumn, int pageSize);

// " ORDER BY" the key, then the tie-breaker when one is given, both in one direction.
QString PagedOrderBy(const QString &keyColumn, bool descending, const QString &tieBreaker);
// The statement for page `page` as BuildPagedSql gives it, with the rows that share a key in
// order of `tieBreaker` (a unique column), so a page edge inside a run of equal keys neither
// skips nor repeats a row. Without a tie-breaker it is BuildPagedSql's statement.
BoundSql BuildTiedPagedSql(const QString &table, const BoundSql &condition,
                           const QString &fieldList, int page, bool descending,
                           const QString &keyColumn, const QString &tieBreaker, int pageSize);

// The rows from row `skipped` (from 0) on, at most `limit` of them, in the order the pages above
// run by: a page, or a part of one read at a time.
BoundSql BuildPagedRangeSql(const QString &table, const BoundSql &condition,
                            const QString &fieldList, qint64 skipped, int limit, bool descending,
                            const QString &keyColumn, const QString &tieBreaker);

// Number of rows of `table` that meet `condition` (all rows when it is empty), on MainConnStr.
int CountRows(const QString &table, const BoundSql &condition);
// The statement CountRows runs.
BoundSql CountRowsSql(const QString &table, const BoundSql &condition);

// The caption the user gave to custom goods price `priceNo` (1 to 3), or the empty text.
QString GetUserPriceCaption(int priceNo);

// "0" to "9", "A" to "F" for 0 to 15.
QChar HexDigitChar(int value);

// Form encoding of the GBK bytes of `text`: letters and digits stay, white space becomes "+",
// every other byte "%XX".
QString UrlEncode(const QString &text);
// The same rule over bytes already in the code page the peer expects (UTF-8 for the SMS
// gateway).
QString UrlEncodeBytes(const QByteArray &bytes);

// The file's length in whole kilobytes; 0 when it is no file this user can read.
int GetFileSizeKB(const QString &filePath);

// Remembered choices in MyStyle, one row per key.
void SaveStyleValue(const QString &key, int value, const QString &remark);
int LoadStyleValue(const QString &key, int defaultValue);

// Which texts count as numbers. Kelvo's edit boxes take 1 to 9 characters with an optional
// leading minus; the companion's windows take a plain unsigned decimal of any length, the empty
// text included.
enum class NumericTextRule { EditBox, PlainUnsigned };

// True when the text is a number under the rule: digits with at most one point, never first;
// under EditBox also a "-" in first place (a lone "-" passes), 1 to 9 characters in all.
bool IsNumericText(const QString &text, NumericTextRule rule = NumericTextRule::EditBox);

// Whether a value read from a database or a sheet holds a number (any integer or floating type),
// as opposed to text that may look like one.
bool IsNumberValue(const QVariant &value);

// Excel column letters for column `n` from 1: A ... Z, AA ... ZZ.
QString ExcelColumnName(int n);
