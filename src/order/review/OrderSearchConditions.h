#pragma once

#include "core/DataHelpers.h"
#include "order/review/OrderListRules.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The search conditions of the two order windows as the list queries place them after
// "where": the quick search (search kind and find text) and the filter tree. The review window
// searches the orders of its stage in V_Tradef2, the search window every order in V_Trade.
// Plain functions; the user's text and the tree's captions are bound, never part of the SQL,
// and a LIKE pattern matches % and _ literally.

// The review window's stage.
inline const QString ReviewStage = QStringLiteral("确认订单");

// ---- quick search

// Captions of the search kinds, by index: 16 in the review window, 19 in the search window.
QStringList QuickSearchKinds(OrderListProfile window);
// The fuzzy kind "模糊查询" (15 or 18); a kind typed into the kind box (-1) searches the same
// way.
int QuickSearchFuzzyKind(OrderListProfile window);

// The find text as it is matched: what comes before a NUL, without blanks and control
// characters at either end.
QString PreparedFindText(const QString &text);

// The condition of search kind `kind` for the find text `text` (prepared here). Review window:
// the stage test, then the kind's clause (none for "显示全部"). Search window: the kind's clause
// alone, empty (every order) for "显示全部". "按商品编号查询" matches the goods number exactly,
// every other kind a part of the text.
BoundSql QuickSearchCondition(OrderListProfile window, int kind, const QString &text,
                              const QString &stage = ReviewStage);

// What choosing a kind in the kind box does besides remembering it.
enum class KindChoice {
    Nothing,   // the find box's list stays empty
    FillList,  // the find box offers the kind's recent values (FindListQuery)
    ReloadAll, // review: the whole stage, newest first; search: every order
};
KindChoice QuickSearchKindChoice(OrderListProfile window, int kind);

// The query whose first column fills the find box's list for `kind`; empty for a kind without
// one. Most lists are the 50 newest values; the search window's shops, accounts, payment
// numbers and shipping styles are complete.
BoundSql FindListQuery(OrderListProfile window, int kind, const QString &stage = ReviewStage);

// ---- filter tree

// What a click on a tree node does.
enum class TreeNodeRole {
    Inert,    // 异常, 状态, 类别: nothing
    ShopRoot, // 店铺: its shops are read at the first click; the list stays
    MarkRoot, // 订单标记 (review window): its marks are read at the first click; the list stays
    Filter,   // any other node: its condition, and the list is reloaded
};
// Roles go by caption, so a shop named like a root node behaves as that root.
TreeNodeRole FilterTreeNodeRole(OrderListProfile window, const QString &node);

// The condition of a filter node `node` under `parent` (empty for a top node) clicked on
// `today`. A node under 店铺 filters by that shop, under 订单标记 by that mark, whatever its
// caption; otherwise the node's own filter. Without one: nullopt; the review window then keeps
// its condition, the search window lists every order. Dates are compared as "yyyy-MM-dd"
// texts; a week begins on Sunday.
std::optional<BoundSql> FilterTreeCondition(OrderListProfile window, const QString &node,
                                            const QString &parent, const QDate &today,
                                            const QString &stage = ReviewStage);
