#pragma once

#include <QString>

#include <functional>

// 自动合并: every group of orders of one stage with equal customer, receiver and address
// (compared without regard to letter case; a missing text counts as the empty text) collapses
// into its first order by ascending RecID, by the merge rules with the largest postage of the
// group. Each group is written in one transaction: the others' lines and log rows move to the
// target (log events marked "（合并前）"), the others are deleted, the target takes the sums and
// "合并订单" is logged. Queries run on MainConnStr; failures throw, leaving the groups already
// merged merged.

struct AutoMergeCounts
{
    int mergedGroups = 0;  // targets that took in at least one order
    int removedOrders = 0; // orders merged away
};

struct AutoMergeProgress
{
    std::function<void(int orders)> begin; // once, with the number of orders visited
    std::function<void()> step;            // after each visited order
};

// Merges the groups of `stage`; `counts` holds what was done so far, also when a failure
// stops the run.
void AutoMergeStage(const QString &stage, AutoMergeCounts &counts,
                    const AutoMergeProgress &progress = {});

// "合并：" + groups + "张订单！" + "被合并：" + removed + "张订单！"
QString AutoMergeMessage(const AutoMergeCounts &counts);
