#pragma once

#include "core/DataHelpers.h"
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

// What the staging windows list of the staged platform orders (qv_TradeLog): the complete, not
// yet submitted rows, narrowed by a search mode or a class of the status tree. Conditions come
// as SQL with their bound values: the user's text never enters the SQL, and a LIKE matches its
// "%" and "_" as they are typed.

// The search modes of the mode box, in order; the index is the mode.
const QStringList &StagedSearchModes();
// The mode a search runs in when no item of the mode box was chosen: 模糊查询.
inline constexpr int FuzzyStagedSearch = 15;
// Mode 0, 显示全部: no condition, every class, in the order the database gives.
inline constexpr int ShowAllStaged = 0;
// Mode 1 offers these platform statuses, mode 12 the shop names.
inline constexpr int StatusSearch = 1;
inline constexpr int ShopSearch = 12;
const QStringList &StagedStatusChoices();

// Rows the lists may show: complete and not yet submitted.
BoundSql ListableStagedCondition();
// The listable rows that also meet `condition` (which may be empty).
BoundSql ListableStagedRows(const BoundSql &condition);
// Rows where the column (or, for the goods modes 3 and 4, one of the order's lines) of search
// mode `mode` contains `text`; mode 15 looks in twelve columns. Empty for mode 0 or an empty
// text.
BoundSql StagedSearchCondition(int mode, const QString &text);

// The nodes of the hidden status trees: 全部 (any class above 0), 建议递交, 延迟等待, 历史订单,
// and 分销订单 (ready rows of the distribution source) of the API order window.
enum class StagedClassNode { All, Ready, Held, History, Distribution };
BoundSql StagedClassCondition(StagedClassNode node);

// The statement a staging list runs: the fields of StagedListRow of the listable rows that
// also meet `condition` (which may be empty), by RecID when `byRecID`, else unordered.
BoundSql StagedListQuery(const BoundSql &condition, bool byRecID);
// The list a window opens with: ready rows (sFlag 1) by RecID.
BoundSql DefaultStagedListQuery();

// The goods lines of a staged order for its goods list, by line number: RecNO, GoodsNO,
// GoodsName, Spec, Unit, GoodsCount, Price, Dis, TotalPrice and RecID.
Db::RowSet StagedGoodsRows(const QString &orderId);

// Staged rows of every shop waiting for payment (status "等待买家付款"), whatever their state.
int CountStagedAwaitingPayment();
