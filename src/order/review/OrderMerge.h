#pragma once

#include "operations/OrderRow.h"
#include "order/review/MergeRules.h"

#include <QList>
#include <QString>
#include <QStringList>

class QSqlRecord;

// The merge by hand of ticked orders of one customer into one of them (合并定单): the check of
// the ticked orders, the values the merge dialog offers, and the writing. Keys are the ticked
// orders' keys in list order, top to bottom. Every query runs on MainConnStr; failures throw.

// Outcome of the check pass.
struct MergeCheck
{
    QString error;     // the message that refuses the merge; empty when it may go on
    QString targetKey; // the order that takes the others in
    int count = 0;     // orders that passed
    // The orders that passed, in list order, as the merge found them; the write goes on only
    // while each still stands so.
    QList<OrderStanding> orders;
};

// The first ticked order with a customer is the target; ticked orders without a customer
// before it merge without comparison (with no customer at all the last one is the target).
// Every other customer must equal the target's exactly. Refuses a vanished order, differing
// customers and fewer than two orders.
MergeCheck CheckOrdersForMerge(const QStringList &tickedKeys);

// One merged order's receiver, postage and address, as the merge dialog offers them.
struct MergeChoiceItem
{
    QString receiver;
    QString postage; // as text
    QString province;
    QString city;
    QString area;
    QString address;
    QString phone;
    QString zip;
};

// What the merge dialog starts from: one item per order still found, in list order, and the
// joined buyer messages and remarks (merge rules).
struct MergeProposal
{
    QList<MergeChoiceItem> items;
    QString customerNeeds;
    QString remark;
};
MergeProposal CollectMergeProposal(const QStringList &tickedKeys);

// What the user settled in the merge dialog.
struct MergeChoice
{
    QString receiver;
    QString province;
    QString city;
    QString area;
    QString address;
    QString phone;
    QString zip;
    double postage = 0;
    QString customerRemark; // stored as CustomerNeeds
    QString serviceRemark;  // stored as Remark
};

// Whether the merge was written; else the refusal naming the order that changed.
struct MergeOutcome
{
    bool merged = false;
    QString message;
};

// Merges the orders `check` passed into its target in one transaction: the others' lines and
// log rows move to the target (their log events marked "（合并前）") and the others are
// deleted; the target takes the summed amounts, the platform numbers and the dialog's choices;
// its lines are numbered anew and "合并订单" is logged. First, inside that transaction, every
// order must still be there in the stage, paid and shipped as the check found it (the other
// program may have settled or shipped it while the dialog was open); otherwise nothing is
// written and the outcome names the order: "订单…已被修改，合并被取消！".
MergeOutcome WriteOrderMerge(const MergeCheck &check, const MergeChoice &choice);

// Steps both merges share, inside the caller's transaction.
// Moves the lines and the log rows of order `fromKey` to `toKey` and deletes `fromKey`.
void MoveMergedOrder(const QString &fromKey, const QString &toKey);
// The merge values of one zt_Trade row read with MergeSourceFields.
MergeSource MergeSourceOf(const QSqlRecord &order);
extern const QString MergeSourceFields;
