#pragma once

#include "core/DataHelpers.h"

#include <QString>
#include <QStringList>

#include <optional>

// The statements of the shipping window's order list: the whole stage, a node of the filter
// tree, a search and a locate. Every one stays inside stage "收款发货" and carries what the user
// typed or picked as bound values (LIKE patterns with % and _ escaped), so quotes and
// wildcards in names and texts are plain characters. Plain functions; no database.

// The stage the shipping window lists.
inline const QString ShippingStage = QStringLiteral("收款发货");

// Every order of the stage, newest first, with the select list `fieldList`.
BoundSql StageListSql(const QString &fieldList);

// A node of the filter tree as a click sees it.
struct ShippingTreeNode
{
    QString text;
    QString parentText;    // empty for a root
    int level = 0;         // 0 for a root
    bool designed = false; // one of the eight nodes the tree starts with
};

// The roots whose children are read the first time they are clicked.
QStringList LazyTreeRoots();
// The designed roots and their children: "全部"; "状态" with its six states.
QStringList StateTreeNodes();
// The children of "打印状态", and of each shipping style under "货运方式".
QStringList PrintStateNodes();

// The list statement of a clicked node, with the select list `fieldList`; nullopt for a node
// that does not filter ("状态", the roots read at the first click, an unknown text).
std::optional<BoundSql> TreeNodeListSql(const ShippingTreeNode &node, const QString &fieldList);

// The search modes of the mode box, by number (0 "显示全部" … 17 "模糊查询").
QStringList ShippingSearchModes();
// The mode a search runs in with the mode box showing `text`: its number, or -1 for a text
// that is no mode.
int ShippingSearchMode(const QString &text);
// The mode the window starts with when none is remembered (按客户网名查询), and the memory key.
inline constexpr int DefaultShippingSearchMode = 4;
inline const QString ShippingSearchModeKey = QStringLiteral("Rcv_Snd_SelIndex");
inline const QString ShippingSearchModeRemark = QStringLiteral("收款发货-默认查询条件");

// The search text of a typed one: what comes before a NUL, blanks and control characters
// taken off both ends.
QString ShippingSearchText(const QString &typed);
// The list statement of a search for `text` (already trimmed, not empty) in `mode`: every
// column of the orders of the stage matching the mode's condition (none for mode 0, the fuzzy
// condition over fifteen fields for mode 17 and for any number that is no mode), newest first.
// "按商品编号查询" matches the goods number whole, every other mode any part of its field.
BoundSql SearchListSql(int mode, const QString &text);

// The suggestions a mode offers in the search box: the statement and the field listed.
struct SuggestionQuery
{
    BoundSql sql;
    QString field;
};
// nullopt for mode 0 and for a number that is no mode.
std::optional<SuggestionQuery> SearchSuggestionQuery(int mode);

// The locate statement: the orders of the stage whose order number or waybill number is
// `text`, as typed.
BoundSql LocateListSql(const QString &text, const QString &fieldList);
