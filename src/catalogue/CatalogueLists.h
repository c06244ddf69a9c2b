#pragma once

#include "core/DataHelpers.h"
#include "platform/db/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

// The data work of the small catalogues (code lists, packaging, suppliers, shipping styles)
// and of the small pickers. Names in these lists are not keys: renaming or deleting a value
// changes no order, goods row or bill that holds the old text.

// --- code lists

struct CodeList
{
    QString node;  // the list's name in the tree
    QString table; // its table
    QString field; // its value column
    QString hint;  // shown under the list; empty for none
};

// The six lists in the order of the tree.
const QList<CodeList> &CodeLists();
// The list of a tree node or of a table; null for any other text.
const CodeList *CodeListOfNode(const QString &node);
const CodeList *CodeListOfTable(const QString &table);

// The rows of a list in stored order; each carries its row key in field "RowKey". Only the
// tables of CodeLists() are accepted (std::invalid_argument otherwise).
Db::Rows LoadCodeList(const QString &table);

enum class AddCodeValueResult {
    Added,
    Empty,     // "不能为空！"
    Duplicate, // "不能建立重复的值！"
};
// Appends `text` exactly as typed, unless it is empty or the list holds it already (compared
// without regard to letter case).
AddCodeValueResult AddCodeListValue(const QString &table, const QString &field,
                                    const QString &text);
void SetCodeListValue(const QString &table, const QString &field, qint64 rowKey,
                      const QString &text);
void DeleteCodeListValue(const QString &table, qint64 rowKey);

// --- packaging

struct PackageRecord
{
    qint64 RecID = 0; // 0 for a new row
    QString package;
    QString cost;   // as typed; empty stores nothing
    QString weight; // as typed; empty stores nothing
    QString Remark;
};

Db::Rows LoadPackages();
enum class SavePackageResult {
    Saved,
    EmptyName, // "包装不能为空！!"
    BadCost,   // the cost is not a number
    BadWeight, // the weight is not a number
};
// Inserts a new row or updates the row of RecID; sets RecID of a new row.
SavePackageResult SavePackage(PackageRecord &record);
void DeletePackage(qint64 recId);

// --- suppliers

struct ProviderRecord
{
    qint64 RecID = 0; // 0 for a new row
    QString Name;
    QString LinkMan;
    QString Adr;
    QString Zip;
    QString Phone;
    QString Fax;
    QString Email;
    QString QQ;
    QString Range;
    QString Remark;
};

// Modes of the supplier search box, in the order of its items; no item chosen counts as fuzzy.
enum ProviderSearchMode {
    ProviderShowAll = 0,
    ProviderFuzzy = 1,
    ProviderByName = 2,
    ProviderByLinkman = 3,
    ProviderByPhone = 4,
};
QStringList ProviderSearchModes();

// The condition for a search text (already trimmed) in a mode; empty for 显示全部. Suppliers
// with an empty name are never found.
BoundSql ProviderSearchCondition(int mode, const QString &text);
// All suppliers in table order, or those of a condition.
Db::Rows LoadProviders(const BoundSql &condition = {});
// The drop-down of modes 2 to 4: the non-empty values of the 50 newest suppliers, newest
// first, repeats kept. Empty for the other modes.
QStringList RecentProviderValues(int mode);
ProviderRecord ProviderFromRow(const QSqlRecord &row);
// Inserts a new row or updates the row of RecID; sets RecID of a new row. A name of blanks is
// accepted; the editor refuses an empty one.
void SaveProvider(ProviderRecord &record);
void DeleteProvider(qint64 recId);

// --- shipping styles

struct SndStyleRecord
{
    qint64 RecID = 0; // 0 for a new row
    QString Style;    // as typed; checked without surrounding blanks
    QString LinkMan;
    QString LinkStyle;
    QString Remark;
    QString Reserved;
    bool bMonth = false;
};

Db::Rows LoadSndStyles();
// The styles of the waybill report "货运单", in the order of the template table.
QStringList WaybillStyles();

enum class SaveSndStyleResult {
    Saved,
    EmptyName, // "发货方式不能为空！"
    Duplicate, // "发货方式重复，添加失败！" / "发货方式重复，修改失败！"
};
// Saves a new style (RecID 0) or a modified one. `originalName` is the name the row had when
// the edit began; a modified row keeping its name is not checked for duplicates.
SaveSndStyleResult SaveSndStyle(SndStyleRecord &record, const QString &originalName = {});
// Stores only the fields that can change between edits (layout, monthly flag, remark).
void SaveSndStyleExtras(const SndStyleRecord &record);
void DeleteSndStyle(qint64 recId);

// --- pickers

// Provinces of the address list, ordered by their number.
Db::Rows LoadProvinces();
// The areas of one province, in table order.
Db::Rows LoadAreas(const QString &province);
// Titles of the SMS templates, in table order.
QStringList SmsTemplateTitles();
// The MyStyle key and remark under which the SMS picker remembers its choice for an opener's
// stage; empty for an unknown stage.
QString SmsPickerStyleKey(const QString &callerStage);
QString SmsPickerStyleRemark(const QString &callerStage);
