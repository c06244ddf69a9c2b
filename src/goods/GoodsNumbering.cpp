/*
 * Builds a proposed goods number from a class's prefix and a zero-padded counter, and carries
 * changed numbers and recent entries into the tables that hold them. A proposal walks the class
 * path down to a class code, which then selects the prefix, length and counter from the class row.
 * The counter in zt_GoodsClass is the shared state: a search moves it up over taken numbers and
 * the next proposal starts from there. Renaming a number and recording recent values are separate
 * paths with transactions of their own.
 */
#include "goods/GoodsNumbering.h"

#include "core/AppGlobals.h"
#include "core/TableRows.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

#include <optional>

namespace goodsnumbering_detail {

const QString PathSeparator = QStringLiteral(">>");

// The class row a number setting is read from: the first row with that code.
std::optional<QSqlRecord> classRowByCode(const QString &classCode)
{
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("SELECT RecID, DefineNO, DefinePre, DefineLen, DefinePos, pos "
                       "FROM zt_GoodsClass WHERE Code = ? ORDER BY RecID LIMIT 1"),
        {classCode});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

bool hasOwnNumbering(const QSqlRecord &row)
{
    // An empty or non-numeric DefineNO converts to 0 and counts as no own numbering, so prefix,
    // length and counter fall back together.
    return row.value(QStringLiteral("DefineNO")).toInt() != 0;
}

// An empty number column reads as 0.
int numberOf(const QSqlRecord &row, const QString &column)
{
    return row.value(column).toInt();
}

QString headOfPath(const QString &path)
{
    const qsizetype at = path.indexOf(PathSeparator);
    return at < 0 ? path : path.left(at);
}

bool goodsNumberTaken(const QString &goodsNo)
{
    return Db::exists(MainConnStr, QStringLiteral("SELECT 1 FROM zt_Goods WHERE GoodsNO = ?"),
                      {goodsNo});
}

} // namespace goodsnumbering_detail

// With prefix "T", 5 digits and a counter of 7, the first candidate is T00007. If that is taken, 7
// is stored and T00008 is tried; if this one is free it is returned and the stored counter stays
// 7. Nothing is reserved, so two calls with no goods saved between them propose the same number.
QString ProposeGoodsNO(const QString &classPath)
{
    using namespace goodsnumbering_detail;
    if (classPath.isEmpty())
        return QString();
    const QVariant topCode = Db::scalar(
        MainConnStr,
        QStringLiteral("SELECT Code FROM zt_GoodsClass WHERE \"Level\" = 0 AND Name = ? "
                       "ORDER BY RecID LIMIT 1"),
        {headOfPath(classPath)});
    if (!topCode.isValid())
        return QString();

    // The counter moves while the search runs; one transaction keeps its steps together.
    Db::Transaction transaction(MainConnStr);
    const QString classCode = GetClassCodeByPath(classPath, 0, topCode.toString());
    const QString prefix = GetClassNumberPrefix(classCode);
    int counter = GetClassNumberCounter(classCode);
    QString candidate;
    for (;;) {
        const int digits = GetClassNumberLength(classCode);
        // rightJustified() pads but does not cut: with 5 digits, 42 becomes 00042 and 123456 stays
        // as it is. A length of 0 adds no zeros.
        candidate = prefix + QString::number(counter).rightJustified(digits, QLatin1Char('0'));
        if (!goodsNumberTaken(candidate))
            break;
        SetClassNumberCounter(classCode, counter);
        ++counter;
    }
    transaction.commit();
    return candidate;
}

// Resolves one name per call and recurses on the rest. For "Food>>Tea>>Green" it finds Food at
// level 0, Tea at level 1 under Food's code and Green at level 2 under Tea's; if Green is missing,
// Tea's code comes back. At level 0 the father is not part of the query and is just the answer
// when nothing matches.
QString GetClassCodeByPath(const QString &path, int level, const QString &fatherCode)
{
    using namespace goodsnumbering_detail;
    const QString head = headOfPath(path);
    const Db::Rows rows =
        level == 0 ? Db::select(MainConnStr,
                                QStringLiteral("SELECT Code FROM zt_GoodsClass WHERE \"Level\" = 0 "
                                               "AND Name = ? ORDER BY RecID LIMIT 1"),
                                {head})
                   : Db::select(MainConnStr,
                                QStringLiteral("SELECT Code FROM zt_GoodsClass WHERE \"Level\" = ? "
                                               "AND Father = ? AND Name = ? ORDER BY RecID LIMIT 1"),
                                {level, fatherCode, head});
    if (rows.isEmpty())
        return fatherCode;
    const QString code = rows.first().value(0).toString();
    const qsizetype at = path.indexOf(PathSeparator);
    if (at < 0)
        return code;
    return GetClassCodeByPath(path.mid(at + PathSeparator.size(), 1000), level + 1, code);
}

QString GetClassNumberPrefix(const QString &classCode)
{
    using namespace goodsnumbering_detail;
    const auto row = classRowByCode(classCode);
    if (row && hasOwnNumbering(*row))
        return row->value(QStringLiteral("DefinePre")).toString();
    return classCode;
}

int GetClassNumberLength(const QString &classCode)
{
    using namespace goodsnumbering_detail;
    const auto row = classRowByCode(classCode);
    if (row && hasOwnNumbering(*row))
        return numberOf(*row, QStringLiteral("DefineLen"));
    return 5;
}

int GetClassNumberCounter(const QString &classCode)
{
    using namespace goodsnumbering_detail;
    const auto row = classRowByCode(classCode);
    if (!row)
        return 1;
    // The choice of column has to match the one in SetClassNumberCounter, or the search would
    // store one counter and read the other.
    return numberOf(*row, hasOwnNumbering(*row) ? QStringLiteral("DefinePos")
                                                : QStringLiteral("pos"));
}

void SetClassNumberCounter(const QString &classCode, int counter)
{
    using namespace goodsnumbering_detail;
    const auto row = classRowByCode(classCode);
    if (!row)
        return;
    const QString sql = hasOwnNumbering(*row)
                            ? QStringLiteral("UPDATE zt_GoodsClass SET DefinePos = ? WHERE RecID = ?")
                            : QStringLiteral("UPDATE zt_GoodsClass SET pos = ? WHERE RecID = ?");
    Db::exec(MainConnStr, sql, {counter, row->value(QStringLiteral("RecID"))});
}

QStringList GoodsNumberTables()
{
    return {QStringLiteral("zt_Pic_Path"),        QStringLiteral("zt_TradeGoods"),
            QStringLiteral("zt_BargainDetail"),   QStringLiteral("zt_Order_Detail"),
            QStringLiteral("zt_StockIN_Detail"),  QStringLiteral("zt_StockOut_Detail"),
            QStringLiteral("zt_GoodsFit_Detail"), QStringLiteral("zt_StockChgLog")};
}

void RenameGoodsNO(const QString &oldNo, const QString &newNo)
{
    Db::Transaction transaction(MainConnStr);
    // Table names cannot be bound as parameters, so they are joined into the SQL and must stay
    // fixed names.
    for (const QString &table : GoodsNumberTables())
        Db::exec(MainConnStr,
                 QStringLiteral("UPDATE ") + table +
                     QStringLiteral(" SET GoodsNO = ? WHERE GoodsNO = ?"),
                 {newNo, oldNo});
    transaction.commit();
}

void SaveRecentValues(const QString &classPath, const QString &origin, const QString &keepTime)
{
    const QList<QPair<QString, QString>> values{{RecentClassType, classPath},
                                                {RecentOriginType, origin},
                                                {RecentKeepTimeType, keepTime}};
    Db::Transaction transaction(MainConnStr);
    // The deletes run before the first insert because they match on the text without its kind. If
    // origin and shelf life were both "X", deleting and inserting in one pass would let the later
    // delete remove the origin row just added.
    for (const auto &value : values)
        Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_cache WHERE \"Value\" = ?"),
                 {value.second});
    for (const auto &[type, text] : values) {
        if (!text.isEmpty())
            Db::insertRow(MainConnStr, QStringLiteral("zt_cache"),
                          {{QStringLiteral("Type"), type}, {QStringLiteral("Value"), text}});
    }
    transaction.commit();
}

QStringList LoadRecentValues(const QString &type, int count)
{
    // The order rests on RecID growing with each insert; a repeated value moves to the front
    // because SaveRecentValues replaces its old row.
    return FirstColumnTexts(Db::select(MainConnStr,
                                       QStringLiteral("SELECT \"Value\" FROM zt_cache "
                                                      "WHERE \"Type\" = ? "
                                                      "ORDER BY RecID DESC LIMIT ?"),
                                       {type, count}));
}
