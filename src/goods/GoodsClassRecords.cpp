/*
 * Reads and writes the rows of zt_GoodsClass and the class paths stored with the goods. A subclass
 * points to its father by Father and a Level one higher, so a class row holds no full path; only
 * goods do, and a rename has to touch both tables. Number settings travel as text and become
 * numbers or NULL on the way in. The stored bChild flag is right again only after
 * RefreshClassChildFlags has run.
 */
#include "goods/GoodsClassRecords.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

namespace goodsclassrecords_detail {

// Number columns stay empty (NULL) for an empty text, so an empty OrderPos sorts first.
QVariant numberOrEmpty(const QString &text)
{
    // Text that is no whole number would become 0 here, so it has to pass IsOptionalWholeNumber
    // first; " 12 " gives 12.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QVariant(QMetaType::fromType<int>());
    return trimmed.toInt();
}

QString numberText(const QVariant &value)
{
    // NULL comes back as empty text; shown as "0" it would be saved as a real 0 next time.
    return value.isNull() ? QString() : QString::number(value.toLongLong());
}

QVariant nodeColumn(int level, const QString &nodeText, const QString &column)
{
    // The column name is pasted into the SQL, so pass fixed names only; level and text are bound.
    // Where two rows share a Code_Name, the lower RecID wins.
    return Db::scalar(MainConnStr,
                      QStringLiteral("SELECT ") + column +
                          QStringLiteral(" FROM zt_GoodsClass WHERE \"Level\" = ? "
                                         "AND Code_Name = ? ORDER BY RecID LIMIT 1"),
                      {level, nodeText});
}

} // namespace goodsclassrecords_detail

QString ClassCodeName(const QString &code, const QString &name)
{
    // The same text is stored in Code_Name and matched by nodeColumn, so a new format here would
    // no longer match rows already stored.
    return QStringLiteral("[") + code + QStringLiteral("]-") + name;
}

bool HasSubclasses(const QString &code, int level)
{
    return Db::exists(MainConnStr,
                      QStringLiteral("SELECT 1 FROM zt_GoodsClass WHERE \"Level\" = ? "
                                     "AND Father = ?"),
                      {level + 1, code});
}

QString GetNodeClassCode(int level, const QString &nodeText)
{
    return goodsclassrecords_detail::nodeColumn(level, nodeText, QStringLiteral("Code")).toString();
}

QString GetNodeClassName(int level, const QString &nodeText)
{
    return goodsclassrecords_detail::nodeColumn(level, nodeText, QStringLiteral("Name")).toString();
}

bool ClassCodeExists(int level, const QString &code)
{
    return Db::exists(MainConnStr,
                      QStringLiteral("SELECT 1 FROM zt_GoodsClass WHERE \"Level\" = ? AND Code = ?"),
                      {level, code});
}

bool ClassNameExists(int level, const QString &name)
{
    return Db::exists(MainConnStr,
                      QStringLiteral("SELECT 1 FROM zt_GoodsClass WHERE \"Level\" = ? AND Name = ?"),
                      {level, name});
}

QString ProposeClassCode(int level, const QString &fatherCode)
{
    // With father "01" and the codes 0101 and 0102 taken, the answer is "0103". The padding never
    // cuts, so "0199" is followed by "01100". Nothing is reserved: the code is merely free at the
    // time of asking.
    for (int n = 1;; ++n) {
        const QString candidate =
            fatherCode + QString::number(n).rightJustified(2, QLatin1Char('0'));
        if (!ClassCodeExists(level, candidate))
            return candidate;
    }
}

bool IsOptionalWholeNumber(const QString &text)
{
    if (text.trimmed().isEmpty())
        return true;
    bool ok = false;
    // The int range counts too: "-5" passes, "1.5" and "3000000000" do not.
    text.trimmed().toInt(&ok);
    return ok;
}

void AddGoodsClass(const TNewGoodsClass &entry)
{
    using goodsclassrecords_detail::numberOrEmpty;
    const TGoodsClassSettings &settings = entry.Settings;
    Db::insertRow(MainConnStr, QStringLiteral("zt_GoodsClass"),
                  {{QStringLiteral("Code"), entry.Code},
                   {QStringLiteral("Name"), entry.Name},
                   {QStringLiteral("Code_Name"), ClassCodeName(entry.Code, entry.Name)},
                   {QStringLiteral("Father"), entry.Father},
                   {QStringLiteral("Level"), entry.Level},
                   {QStringLiteral("pos"), 1},
                   {QStringLiteral("DefineNO"), settings.DefineNO == QLatin1String("1") ? 1 : 0},
                   {QStringLiteral("DefinePre"), settings.DefinePre},
                   {QStringLiteral("DefineLen"), numberOrEmpty(settings.DefineLen)},
                   {QStringLiteral("DefinePos"), numberOrEmpty(settings.DefinePos)},
                   {QStringLiteral("OrderPos"), numberOrEmpty(settings.OrderPos)}});
}

std::optional<TGoodsClassSettings> ReadGoodsClassSettings(int level, const QString &code)
{
    using goodsclassrecords_detail::numberText;
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("SELECT DefineNO, DefinePre, DefineLen, DefinePos, OrderPos "
                       "FROM zt_GoodsClass WHERE \"Level\" = ? AND Code = ? ORDER BY RecID LIMIT 1"),
        {level, code});
    if (rows.isEmpty())
        return std::nullopt;
    const QSqlRecord &row = rows.first();
    TGoodsClassSettings settings;
    // NULL reads as 0 and so as "0"; any other number counts as ticked.
    settings.DefineNO = row.value(QStringLiteral("DefineNO")).toInt() != 0 ? QStringLiteral("1")
                                                                          : QStringLiteral("0");
    settings.DefinePre = row.value(QStringLiteral("DefinePre")).toString();
    settings.DefineLen = numberText(row.value(QStringLiteral("DefineLen")));
    settings.DefinePos = numberText(row.value(QStringLiteral("DefinePos")));
    settings.OrderPos = numberText(row.value(QStringLiteral("OrderPos")));
    return settings;
}

void ModifyGoodsClass(int level, const QString &code, const QString &newName,
                      const TGoodsClassSettings &settings, const QString &oldPath,
                      const QString &newPath)
{
    using goodsclassrecords_detail::numberOrEmpty;
    // The commit comes after both updates, so a new class name is not committed without its goods
    // paths. Code and Level only select the row; as they stay the same, the Father of its
    // subclasses still fits.
    Db::Transaction transaction(MainConnStr);
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_GoodsClass SET Name = :name, Code_Name = :codeName, "
                            "DefineNO = :defineNo, DefinePre = :definePre, DefineLen = :defineLen, "
                            "DefinePos = :definePos, OrderPos = :orderPos "
                            "WHERE \"Level\" = :level AND Code = :code"),
             Db::Named{{QStringLiteral(":name"), newName},
                       {QStringLiteral(":codeName"), ClassCodeName(code, newName)},
                       {QStringLiteral(":defineNo"), settings.DefineNO == QLatin1String("1") ? 1 : 0},
                       {QStringLiteral(":definePre"), settings.DefinePre},
                       {QStringLiteral(":defineLen"), numberOrEmpty(settings.DefineLen)},
                       {QStringLiteral(":definePos"), numberOrEmpty(settings.DefinePos)},
                       {QStringLiteral(":orderPos"), numberOrEmpty(settings.OrderPos)},
                       {QStringLiteral(":level"), level},
                       {QStringLiteral(":code"), code}});
    RewriteGoodsClassPaths(oldPath, newPath);
    transaction.commit();
}

// With old path "A" and new path "B", "A>>C" keeps its text from the second character on and
// becomes "B>>C"; "A" alone becomes "B". For "AB>>C" the first three characters are "AB>", not
// "A>>", so it stays. The new path is bound once, then the old one four times, in the order of the
// question marks.
int RewriteGoodsClassPaths(const QString &oldPath, const QString &newPath)
{
    // The path itself, or the path and ">>": a sibling whose name merely begins with the old
    // name keeps its path.
    return Db::exec(MainConnStr,
                    QStringLiteral("UPDATE zt_Goods SET Class = ? || substr(Class, length(?) + 1) "
                                   "WHERE Class = ? "
                                   "OR substr(Class, 1, length(?) + 2) COLLATE NOCASE = ? || '>>'"),
                    {newPath, oldPath, oldPath, oldPath, oldPath});
}

void DeleteGoodsClass(int level, const QString &code)
{
    // Rows of subclasses and the father's bChild are not touched; the flag needs
    // RefreshClassChildFlags afterwards.
    Db::exec(MainConnStr,
             QStringLiteral("DELETE FROM zt_GoodsClass WHERE \"Level\" = ? AND Code = ?"),
             {level, code});
}

void RefreshClassChildFlags()
{
    // The alias sub leaves the plain table name to the outer row, so each class is compared with
    // the rows one level below it.
    Db::exec(MainConnStr,
             QStringLiteral("UPDATE zt_GoodsClass SET bChild = EXISTS (SELECT 1 FROM zt_GoodsClass "
                            "AS sub WHERE sub.\"Level\" = zt_GoodsClass.\"Level\" + 1 "
                            "AND sub.Father = zt_GoodsClass.Code) "
                            "WHERE \"Level\" BETWEEN 0 AND 4"));
}
