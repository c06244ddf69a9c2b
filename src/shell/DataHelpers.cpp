/*
 * Gathers helpers for paged queries, style settings, GBK URL encoding and small text checks.
 * Paging and counting build their WHERE part through the same whereClause(), so a row count fits
 * the pages listed for the same condition. SaveStyleValue() and LoadStyleValue() share the MyStyle
 * table and both pick the lowest rowid of a key. The remaining functions keep no state between
 * calls.
 */
#include "shell/DataHelpers.h"

#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "shell/AppGlobals.h"

#include <QFile>

#include <cmath>

namespace datahelpers_detail {

// The condition goes into brackets so that an OR chain cannot escape the other terms.
QString whereClause(const BoundSql &condition)
{
    return condition.isEmpty() ? QString() : QStringLiteral(" WHERE (") + condition.sql + u')';
}

} // namespace datahelpers_detail

// Table and key column are quoted as names, but fieldList goes into the statement as written and
// must therefore be valid SQL.
BoundSql BuildPagedSql(const QString &table, const BoundSql &condition, const QString &fieldList,
                       int page, bool descending, const QString &keyColumn, int pageSize)
{
    // Pages count from 1 and lower numbers mean page 1: page 3 of 50 rows skips 100. The product
    // is formed in 64 bits so that a high page number cannot overflow.
    const qint64 skipped = qint64(pageSize) * (qMax(page, 1) - 1);
    BoundSql paged;
    paged.sql = QStringLiteral("SELECT ") + fieldList + QStringLiteral(" FROM ") +
                Db::quoteName(table) + datahelpers_detail::whereClause(condition) +
                QStringLiteral(" ORDER BY ") + Db::quoteName(keyColumn) +
                (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")) +
                QStringLiteral(" LIMIT ? OFFSET ?");
    if (!condition.isEmpty())
        paged.values = condition.values;
    // Placeholders are filled by position, so the condition's values must come before limit and
    // offset.
    paged.values << pageSize << skipped;
    return paged;
}

int CountRows(const QString &table, const BoundSql &condition)
{
    const QString sql = QStringLiteral("SELECT count(*) AS nCount FROM ") + Db::quoteName(table) +
                        datahelpers_detail::whereClause(condition);
    return Db::scalar(MainConnStr, sql, condition.isEmpty() ? QVariantList() : condition.values)
        .toInt();
}

QString GetUserPriceCaption(int priceNo)
{
    // The lookup key is the fixed prefix followed by the number, for example 自定价3 for price 3.
    return Db::scalar(MainConnStr,
                      "SELECT DefineFieldName FROM zt_MyField WHERE \"Type\" = 'Goods' "
                      "AND DefineField = ? ORDER BY rowid LIMIT 1",
                      {QStringLiteral("自定价") + QString::number(priceNo)})
        .toString();
}

QChar HexDigitChar(int value)
{
    // Masking to the low four bits keeps the index inside the 16 digits for any input: 0xAB gives
    // B.
    return QLatin1Char("0123456789ABCDEF"[value & 0x0F]);
}

QString UrlEncode(const QString &text)
{
    // Encodes the GBK bytes, not UTF-8: 中 becomes %D6%D0. Only ASCII letters and digits pass
    // unchanged; blanks and the control characters from tab to carriage return become a plus sign,
    // and the rest is percent-encoded, hyphen and dot included.
    const QByteArray bytes = Text::toGbk(text);
    QString encoded;
    encoded.reserve(bytes.size() * 3);
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if ((b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) {
            encoded += QLatin1Char(char(b));
        } else if (b == ' ' || (b >= '\t' && b <= '\r')) {
            encoded += u'+';
        } else {
            encoded += u'%';
            encoded += HexDigitChar(b >> 4);
            encoded += HexDigitChar(b & 0x0F);
        }
    }
    return encoded;
}

int GetFileSizeKB(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // Rounds down, so 2047 bytes give 1. A result of 0 can mean a file below 1 KB as well as one
    // that cannot be opened.
    return int(file.size() / 1024);
}

void SaveStyleValue(const QString &key, int value, const QString &remark)
{
    // The transaction spans lookup and write, so that the choice between update and insert still
    // holds when the row is written.
    Db::Transaction tx(MainConnStr, Db::Transaction::Mode::Immediate);
    const QVariant row = Db::scalar(MainConnStr,
                                    "SELECT rowid AS styleRow FROM MyStyle WHERE \"Type\" = ? "
                                    "ORDER BY rowid LIMIT 1",
                                    {key});
    const double stored = Db::ToCurrency(value);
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
    // The default stands in only for a missing row; a stored value that is not a number reads as
    // 0.
    if (rows.isEmpty())
        return defaultValue;
    // Cuts toward zero: 2.7 gives 2 and -2.7 gives -2.
    return int(std::trunc(Db::ToCurrency(rows.first().value(0).toDouble())));
}

bool IsNumericText(const QString &text)
{
    // The limit of nine characters includes sign and point, so a whole number that passes fits a
    // 32-bit int.
    if (text.isEmpty() || text.size() > 9 || text.startsWith(u'.'))
        return false;
    int points = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'.') {
            if (++points > 1)
                return false;
        } else if (c == u'-') {
            if (i != 0)
                return false;
        } else if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

QString ExcelColumnName(int n)
{
    if (n < 1)
        return QString();
    const auto letter = [](int i) { return QChar(u'A' + i - 1); };
    if (n <= 26)
        return QString(letter(n));
    // Columns have no zero digit, hence the shift by one before dividing: 27 gives AA, and 52
    // gives 51 / 26 = 1 and 51 % 26 + 1 = 26, so AZ. Two letters reach up to 702, ZZ.
    return QString(letter((n - 1) / 26)) + letter((n - 1) % 26 + 1);
}
