/*
 * Merges orders of one stage that share customer, receiver and address. AutoMergeStage lists the
 * stage's order IDs once, by RecID, and hands each to mergeGroupOf, which moves the matching
 * orders into it and writes the combined values. The earliest order of a group thus becomes the
 * target, and later visits to the merged ones find no row and count nothing.
 */
#include "order/review/AutoMerge.h"

#include "core/AppGlobals.h"
#include "operations/OrderRow.h"
#include "operations/TradeLog.h"
#include "order/review/MergeRules.h"
#include "order/review/OrderMerge.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

namespace automerge_detail {

// Merges the group of order `key` if the order is still there; answers the orders merged away.
int mergeGroupOf(const QString &stage, const QString &key)
{
    // Each group has its own transaction, so a failure undoes the group at hand and not those
    // committed before it.
    Db::Transaction transaction(MainConnStr);
    const Db::Rows target = Db::select(
        MainConnStr,
        QStringLiteral("select ") + MergeSourceFields +
            QStringLiteral(",coalesce(CustomerID,'') as customer,coalesce(SndTo,'') as receiver,"
                           "coalesce(Adr,'') as address from zt_Trade where ID=? and "
                           "+TradeStatus=?"),
        {key, stage});
    // Gone (merged into an earlier target) or no longer of the stage.
    if (target.size() != 1)
        return 0;
    const QSqlRecord &order = target.first();
    // Null and empty text match each other, and letter case is ignored, so "Li" pairs with "LI".
    // The last condition keeps the target out of its own group.
    const Db::Rows group = Db::select(
        MainConnStr,
        QStringLiteral("select ") + MergeSourceFields +
            QStringLiteral(" from zt_Trade where TradeStatus=? and "
                           "coalesce(CustomerID,'')=? collate nocase and "
                           "coalesce(SndTo,'')=? collate nocase and "
                           "coalesce(Adr,'')=? collate nocase and ID<>? order by RecID"),
        {stage, order.value(QStringLiteral("customer")), order.value(QStringLiteral("receiver")),
         order.value(QStringLiteral("address")), key});
    if (group.isEmpty())
        return 0;
    // The target comes first and the others follow by RecID, so MergeOrderValues receives them in
    // a fixed order.
    QList<MergeSource> sources{MergeSourceOf(order)};
    for (const QSqlRecord &other : group) {
        sources.append(MergeSourceOf(other));
        MoveMergedOrder(other.value(QStringLiteral("ID")).toString(), key);
    }
    const MergedValues merged = MergeOrderValues(sources);
    WriteOrderChanges(key, {{QStringLiteral("Total"), merged.total.checkedValue()},
                            {QStringLiteral("weight"), merged.weight.checkedValue()},
                            {QStringLiteral("Remark"), merged.remark},
                            {QStringLiteral("sTradeNO"), merged.platformNumbers},
                            {QStringLiteral("CustomerNeeds"), merged.customerNeeds},
                            {QStringLiteral("TradeValue"), merged.tradeValue.checkedValue()},
                            {QStringLiteral("PostFee"), merged.postage.checkedValue()},
                            {QStringLiteral("favourableMoney"), merged.discount.checkedValue()}});
    // Runs after the loop, when the lines of all merged orders have arrived under `key`.
    RenumberOrderLines(key);
    AddTradeLog(key, QStringLiteral("合并订单"));
    transaction.commit();
    return int(group.size());
}

} // namespace automerge_detail

// Adds to `counts` without resetting it, so one object can collect several stages. For matching
// orders A, B and C, the visit to A returns 2 and those to B and C return 0: mergedGroups grows by
// 1, removedOrders by 2.
void AutoMergeStage(const QString &stage, AutoMergeCounts &counts,
                    const AutoMergeProgress &progress)
{
    const Db::Rows visiting = Db::select(
        MainConnStr, QStringLiteral("select ID from zt_Trade where TradeStatus=? order by RecID"),
        {stage});
    if (progress.begin)
        progress.begin(int(visiting.size()));
    for (const QSqlRecord &row : visiting) {
        const int removed = automerge_detail::mergeGroupOf(stage, row.value(0).toString());
        if (removed > 0) {
            ++counts.mergedGroups;
            counts.removedOrders += removed;
        }
        // Steps for merged-away orders too, so the steps add up to the number given to begin.
        if (progress.step)
            progress.step();
    }
}

// Counts of 1 and 2 give "合并：1张订单！被合并：2张订单！".
QString AutoMergeMessage(const AutoMergeCounts &counts)
{
    return QStringLiteral("合并：%1张订单！被合并：%2张订单！")
        .arg(counts.mergedGroups)
        .arg(counts.removedOrders);
}
