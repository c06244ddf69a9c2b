/*
 * Reads and writes the small catalogues, mostly in the main database, with the provinces and areas
 * taken from the local one. Code lists are reached through the fixed table in CodeLists, which
 * also supplies the table and column names for their SQL, and their rows are known by rowid.
 * Packages, suppliers and shipping styles are known by RecID instead: their save functions share
 * insertOrUpdate, which inserts for RecID 0 and updates otherwise, and write the key back into the
 * caller's record. Values typed by the user are bound as parameters, never joined into the
 * statement.
 */
#include "catalogue/CatalogueLists.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "core/TableRows.h"
#include "platform/text/TextUtil.h"

#include <QSqlRecord>

#include <stdexcept>

namespace cataloguelists_detail {

// Table and column names cannot be bound as parameters, so the code list functions pass theirs
// through here and then use the spelling stored in CodeLists. The table matches in any letter
// case, the field only exactly; an empty field skips the field check, as loading and deleting need
// none.
const CodeList &checkedCodeList(const QString &table, const QString &field = {})
{
    const CodeList *list = CodeListOfTable(table);
    if (!list || (!field.isEmpty() && field != list->field))
        throw std::invalid_argument("not a code list: " + table.toStdString());
    return *list;
}

// Blank text is valid and gives null; " 3.5 " gives 3.5. For text such as "abc" *ok becomes false
// and the returned value means nothing, so the caller must look at *ok first.
QVariant numberOrNull(const QString &text, bool *ok)
{
    const QString trimmed = Text::trim(text);
    *ok = true;
    if (trimmed.isEmpty())
        return QVariant();
    double value = 0;
    *ok = ParseMoneyText(trimmed, &value);
    return value;
}

// Returns the row's key in both cases, so a caller can assign the result to its RecID without
// asking which one happened.
qint64 insertOrUpdate(const QString &table, qint64 recId, const Db::Named &columns)
{
    if (recId == 0)
        return Db::insertRow(MainConnStr, table, columns);
    UpdateRowByRecID(table, columns, recId);
    return recId;
}

} // namespace cataloguelists_detail

// The list is built once and lives until the program ends, so the pointers that CodeListOfNode and
// CodeListOfTable return into it stay valid.
const QList<CodeList> &CodeLists()
{
    static const QList<CodeList> lists{
        {QStringLiteral("计量单位"), QStringLiteral("zt_Unit"), QStringLiteral("Unit"), {}},
        {QStringLiteral("货品规格"), QStringLiteral("zt_SpecList"), QStringLiteral("Spec"),
         QStringLiteral("可在此预先设置常见的规格，以便可以在编辑货品信息的时候引用。")},
        {QStringLiteral("货品颜色"), QStringLiteral("zt_ColorList"), QStringLiteral("Color"),
         QStringLiteral("对于服装类货品，除了号码外，如果还需要区别颜色，在这里设置常见颜色，"
                        "以便编辑货品信息的时候引用。")},
        {QStringLiteral("出库原因"),
         QStringLiteral("zt_StockOut_Reason"),
         QStringLiteral("Cause"),
         {}},
        {QStringLiteral("入库原因"),
         QStringLiteral("zt_StockIN_Reason"),
         QStringLiteral("Cause"),
         {}},
        {QStringLiteral("货架仓位"), QStringLiteral("zt_place"), QStringLiteral("Place"),
         QStringLiteral("仓位指得存放货品的位置，比如：货柜A，货柜2等。")},
    };
    return lists;
}

const CodeList *CodeListOfNode(const QString &node)
{
    for (const CodeList &list : CodeLists()) {
        if (list.node == node)
            return &list;
    }
    return nullptr;
}

const CodeList *CodeListOfTable(const QString &table)
{
    for (const CodeList &list : CodeLists()) {
        // SQLite ignores letter case in table names, and so does this search; the node search
        // above is exact.
        if (list.table.compare(table, Qt::CaseInsensitive) == 0)
            return &list;
    }
    return nullptr;
}

Db::Rows LoadCodeList(const QString &table)
{
    // The rowid is returned under the name RowKey, which SetCodeListValue and DeleteCodeListValue
    // take back to find the row.
    const CodeList &list = cataloguelists_detail::checkedCodeList(table);
    return Db::select(
        MainConnStr,
        QStringLiteral("select rowid as RowKey, * from %1 order by rowid").arg(list.table));
}

AddCodeValueResult AddCodeListValue(const QString &table, const QString &field, const QString &text)
{
    const CodeList &list = cataloguelists_detail::checkedCodeList(table, field);
    // Only text of no length is refused here; the text is not trimmed, so a value of blanks passes
    // this test.
    if (text.isEmpty())
        return AddCodeValueResult::Empty;
    if (Db::exists(MainConnStr,
                   QStringLiteral("select * from %1 where %2=?").arg(list.table, list.field),
                   {text}))
        return AddCodeValueResult::Duplicate;
    Db::insertRow(MainConnStr, list.table, {{list.field, text}});
    return AddCodeValueResult::Added;
}

void SetCodeListValue(const QString &table, const QString &field, qint64 rowKey,
                      const QString &text)
{
    // Unlike AddCodeListValue, this checks neither for empty text nor for a duplicate. A rowKey
    // without a row changes nothing.
    const CodeList &list = cataloguelists_detail::checkedCodeList(table, field);
    Db::exec(MainConnStr,
             QStringLiteral("update %1 set %2=? where rowid=?").arg(list.table, list.field),
             {text, rowKey});
}

void DeleteCodeListValue(const QString &table, qint64 rowKey)
{
    const CodeList &list = cataloguelists_detail::checkedCodeList(table);
    Db::exec(MainConnStr, QStringLiteral("delete from %1 where rowid=?").arg(list.table), {rowKey});
}

Db::Rows LoadPackages()
{
    return Db::select(MainConnStr, QStringLiteral("select * from zt_packageList order by RecID"));
}

// Checks name, cost and weight in that order and writes only when all three pass, so a refusal
// names the first problem and leaves record.RecID as it was. A cost of "2.5" with an empty weight
// is stored as 2.5 and null.
SavePackageResult SavePackage(PackageRecord &record)
{
    if (record.package.isEmpty())
        return SavePackageResult::EmptyName;
    bool ok = false;
    const QVariant cost = cataloguelists_detail::numberOrNull(record.cost, &ok);
    if (!ok)
        return SavePackageResult::BadCost;
    const QVariant weight = cataloguelists_detail::numberOrNull(record.weight, &ok);
    if (!ok)
        return SavePackageResult::BadWeight;
    record.RecID =
        cataloguelists_detail::insertOrUpdate(QStringLiteral("zt_packageList"), record.RecID,
                                              {{"package", record.package},
                                               {"cost", cost},
                                               {"weight", weight},
                                               {"Remark", record.Remark}});
    return SavePackageResult::Saved;
}

void DeletePackage(qint64 recId)
{
    Db::exec(MainConnStr, QStringLiteral("delete from zt_packageList where RecID=?"), {recId});
}

QStringList ProviderSearchModes()
{
    return {QStringLiteral("显示全部"), QStringLiteral("模糊查询"),
            QStringLiteral("按供应商名称查询"), QStringLiteral("按联系人查询"),
            QStringLiteral("按电话查询")};
}

// Builds the where clause and its values together, one value for each question mark. Mode 2 with
// the text 王 gives: Name<>'' and Name like ? escape '\', with %王% bound.
BoundSql ProviderSearchCondition(int mode, const QString &text)
{
    if (mode == ProviderShowAll)
        return {};
    // The text is escaped before the outer % signs are added, so a % or _ that the user typed is
    // searched for literally while the added ones remain wildcards. The escape clause in each
    // condition names the character this relies on.
    const QString pattern = QStringLiteral("%") + Db::escapeLike(text) + QStringLiteral("%");
    const auto like = [](const char *column) {
        return QString::fromLatin1(column) + QStringLiteral(" like ? escape '\\'");
    };
    BoundSql condition;
    switch (mode) {
    case ProviderByName:
        condition.sql = like("Name");
        condition.values = {pattern};
        break;
    case ProviderByLinkman:
        condition.sql = like("Linkman");
        condition.values = {pattern};
        break;
    case ProviderByPhone:
        condition.sql = like("Phone");
        condition.values = {pattern};
        break;
    // Takes ProviderFuzzy and every mode without a case of its own, such as the -1 of a combo box
    // with no item chosen. The pattern is appended once per column because each condition has its
    // own placeholder.
    default: {
        QStringList parts;
        // Range is quoted because SQLite knows it as a keyword.
        for (const char *column :
             {"Name", "Linkman", "Adr", "Zip", "Phone", "Email", "QQ", "Fax", "\"Range\""}) {
            parts.append(like(column));
            condition.values.append(pattern);
        }
        // The brackets are needed because "and" binds tighter than "or": without them the name
        // test added below would apply to the first column alone.
        condition.sql =
            QStringLiteral("(") + parts.join(QStringLiteral(" or ")) + QStringLiteral(")");
        break;
    }
    }
    // Comparing with '' also drops rows whose Name is null, since such a comparison is never true
    // in SQL.
    condition.sql = QStringLiteral("Name<>'' and ") + condition.sql;
    return condition;
}

Db::Rows LoadProviders(const BoundSql &condition)
{
    // Without a condition the name test is missing too, so suppliers with an empty name do appear
    // in the full list.
    if (condition.isEmpty())
        return Db::select(MainConnStr, QStringLiteral("select * from zt_Provider order by RecID"));
    return Db::select(MainConnStr,
                      QStringLiteral("select * from zt_Provider where ") + condition.sql +
                          QStringLiteral(" order by RecID"),
                      condition.values);
}

QStringList RecentProviderValues(int mode)
{
    QString column;
    if (mode == ProviderByName)
        column = QStringLiteral("Name");
    else if (mode == ProviderByLinkman)
        column = QStringLiteral("Linkman");
    else if (mode == ProviderByPhone)
        column = QStringLiteral("Phone");
    else
        return {};
    QStringList values;
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("select %1 from zt_Provider order by RecID desc limit 50").arg(column));
    // Empty values are dropped after the limit was applied: if 8 of the 50 newest suppliers have
    // no phone, 42 entries remain and no older ones are fetched.
    for (const QSqlRecord &row : rows) {
        const QString value = row.value(0).toString();
        if (!value.isEmpty())
            values.append(value);
    }
    return values;
}

// A null column becomes an empty string. RecID is carried along, so passing the record to
// SaveProvider updates this row and adds no new one.
ProviderRecord ProviderFromRow(const QSqlRecord &row)
{
    ProviderRecord record;
    record.RecID = row.value(QStringLiteral("RecID")).toLongLong();
    record.Name = row.value(QStringLiteral("Name")).toString();
    record.LinkMan = row.value(QStringLiteral("LinkMan")).toString();
    record.Adr = row.value(QStringLiteral("Adr")).toString();
    record.Zip = row.value(QStringLiteral("Zip")).toString();
    record.Phone = row.value(QStringLiteral("Phone")).toString();
    record.Fax = row.value(QStringLiteral("Fax")).toString();
    record.Email = row.value(QStringLiteral("Email")).toString();
    record.QQ = row.value(QStringLiteral("QQ")).toString();
    record.Range = row.value(QStringLiteral("Range")).toString();
    record.Remark = row.value(QStringLiteral("Remark")).toString();
    return record;
}

// Writes all the columns at once, so a record for an existing row must be filled completely, as
// ProviderFromRow does; a field left empty overwrites the stored text.
void SaveProvider(ProviderRecord &record)
{
    record.RecID =
        cataloguelists_detail::insertOrUpdate(QStringLiteral("zt_Provider"), record.RecID,
                                              {{"Name", record.Name},
                                               {"LinkMan", record.LinkMan},
                                               {"Adr", record.Adr},
                                               {"Zip", record.Zip},
                                               {"Phone", record.Phone},
                                               {"Fax", record.Fax},
                                               {"Email", record.Email},
                                               {"QQ", record.QQ},
                                               {"Range", record.Range},
                                               {"Remark", record.Remark}});
}

void DeleteProvider(qint64 recId)
{
    Db::exec(MainConnStr, QStringLiteral("delete from zt_Provider where RecID=?"), {recId});
}

Db::Rows LoadSndStyles()
{
    return Db::select(MainConnStr, QStringLiteral("select * from zt_SndStyle order by RecID"));
}

QStringList WaybillStyles()
{
    return FirstColumnTexts(Db::select(
        MainConnStr,
        QStringLiteral("select Style from ReportSource where ReportName=? order by rowid"),
        {QStringLiteral("货运单")}));
}

// The duplicate query runs for a new style or a changed name. For a new one RecID is 0, so
// RecID<>0 compares against all numbered rows; when row 7 is edited, only the others count. On a
// refusal nothing is written and record.RecID is unchanged.
SaveSndStyleResult SaveSndStyle(SndStyleRecord &record, const QString &originalName)
{
    const QString name = Text::trim(record.Style);
    if (name.isEmpty())
        return SaveSndStyleResult::EmptyName;
    // The row itself never counts as its own duplicate, so a style can be renamed to the
    // same name in other letter case.
    if ((record.RecID == 0 || name != originalName) &&
        Db::exists(MainConnStr,
                   QStringLiteral("select * from zt_SndStyle where Style=? and RecID<>?"),
                   {name, record.RecID}))
        return SaveSndStyleResult::Duplicate;
    record.RecID =
        cataloguelists_detail::insertOrUpdate(QStringLiteral("zt_SndStyle"), record.RecID,
                                              {{"Style", record.Style},
                                               {"LinkMan", record.LinkMan},
                                               {"LinkStyle", record.LinkStyle},
                                               {"Remark", record.Remark},
                                               {"Reserved", record.Reserved},
                                               {"bMonth", record.bMonth ? 1 : 0}});
    return SaveSndStyleResult::Saved;
}

void SaveSndStyleExtras(const SndStyleRecord &record)
{
    // A style that was not saved yet has no row to update; its extras are written by SaveSndStyle
    // when it is inserted.
    if (record.RecID == 0)
        return;
    Db::exec(MainConnStr,
             QStringLiteral("update zt_SndStyle set Remark=?, Reserved=?, bMonth=? where RecID=?"),
             {record.Remark, record.Reserved, record.bMonth ? 1 : 0, record.RecID});
}

void DeleteSndStyle(qint64 recId)
{
    Db::exec(MainConnStr, QStringLiteral("delete from zt_SndStyle where RecID=?"), {recId});
}

Db::Rows LoadProvinces()
{
    // "Provice" is the column's real spelling and must stay. The distinct applies to name and
    // number together, which reduces the many area rows of a province to one.
    return Db::select(LocalConnStr,
                      QStringLiteral("select distinct Provice,ID from zip order by ID"));
}

Db::Rows LoadAreas(const QString &province)
{
    return Db::select(LocalConnStr,
                      QStringLiteral("select * from zip where Provice=? order by rowid"),
                      {province});
}

QStringList SmsTemplateTitles()
{
    return FirstColumnTexts(
        Db::select(MainConnStr, QStringLiteral("select Title from zt_sms_title order by rowid")));
}

// The strings are lookup keys for remembered choices, so their odd spelling, such as the double
// underscore, has to stay or earlier choices would no longer be found.
QString SmsPickerStyleKey(const QString &callerStage)
{
    if (callerStage == QStringLiteral("发货出库"))
        return QStringLiteral("Snd__MMsModal");
    if (callerStage == QStringLiteral("订单审核"))
        return QStringLiteral("Contact_MMsModal");
    if (callerStage == QStringLiteral("订单查询"))
        return QStringLiteral("Search_MMsModal");
    return {};
}

QString SmsPickerStyleRemark(const QString &callerStage)
{
    // Asks SmsPickerStyleKey so that key and remark are empty for the same stages. For 订单审核 the
    // result is "订单审核-批量短信默认模板".
    if (SmsPickerStyleKey(callerStage).isEmpty())
        return {};
    return callerStage + QStringLiteral("-批量短信默认模板");
}
