/*
 * Merges several ticked orders of one customer into a single target order in zt_Trade, in three
 * passes that each read the orders afresh. A check pass picks the target and records how each
 * order stood, a proposal pass gathers the receivers and merged remarks to choose from, and a
 * write pass takes the check and the choice and carries the merge out. The write tests the
 * recorded standings again inside its transaction, so the check result has to reach it with its
 * orders and target key intact.
 */
#include "order/review/OrderMerge.h"

#include "core/AppGlobals.h"
#include "operations/TradeLog.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <QSqlRecord>

namespace ordermerge_detail {

QString text(const QSqlRecord &record, const char *field)
{
    return record.value(QLatin1String(field)).toString();
}

// A NULL or non-numeric field reads as 0, so it adds nothing to a sum.
double number(const QSqlRecord &record, const char *field)
{
    return record.value(QLatin1String(field)).toDouble();
}

// `fields` goes into the statement as it stands, so it must be a column list fixed in code; only
// the key is bound. If several rows share an ID, the one with the lowest RecID is taken.
Db::Rows readOrder(const QString &key, const QString &fields)
{
    return Db::select(MainConnStr,
                      QStringLiteral("select ") + fields +
                          QStringLiteral(" from zt_Trade where ID=? order by RecID limit 1"),
                      {key});
}

} // namespace ordermerge_detail

// MergeSourceOf looks these columns up by name, and QSqlRecord gives an empty value for a name it
// lacks: a column dropped here would count as 0 or empty text with no SQL error.
const QString MergeSourceFields =
    QStringLiteral("RecID,ID,Total,weight,Remark,CustomerNeeds,sTradeNO,PostFee,favourableMoney");

MergeSource MergeSourceOf(const QSqlRecord &order)
{
    using namespace ordermerge_detail;
    MergeSource source;
    source.total = number(order, "Total");
    source.weight = number(order, "weight");
    source.remark = text(order, "Remark");
    source.customerNeeds = text(order, "CustomerNeeds");
    source.platformNumbers = text(order, "sTradeNO");
    source.postage = number(order, "PostFee");
    source.discount = number(order, "favourableMoney");
    return source;
}

// Stops at the first order that fails, leaving the result partly filled, so `error` must be looked
// at before the rest is used.
MergeCheck CheckOrdersForMerge(const QStringList &tickedKeys)
{
    using namespace ordermerge_detail;
    MergeCheck check;
    QString customer;
    for (const QString &key : tickedKeys) {
        const Db::Rows found = readOrder(key, QStringLiteral("RecID,CustomerID,Shop"));
        const std::optional<OrderStanding> standing = ReadOrderStanding(key);
        if (found.isEmpty() || !standing) {
            check.error = QStringLiteral("订单无效，请重新刷新！");
            return check;
        }
        const QString orderCustomer = text(found.first(), "CustomerID");
        if (customer.isEmpty()) {
            customer = orderCustomer;
            // The order that sets the customer to compare with is also the target: with A, B and C
            // ticked, all of customer 7, A is the one kept.
            check.targetKey = key;
        } else if (orderCustomer.compare(customer, Qt::CaseSensitive) != 0) {
            check.error = QStringLiteral("要合并的订单客户不同，不能合并；操作被取消！");
            return check;
        }
        ++check.count;
        check.orders.append(*standing);
    }
    if (check.count < 2)
        check.error = QStringLiteral("请选择两个或者两个以上要合并的订单！");
    return check;
}

MergeProposal CollectMergeProposal(const QStringList &tickedKeys)
{
    using namespace ordermerge_detail;
    MergeProposal proposal;
    QList<MergeSource> sources;
    for (const QString &key : tickedKeys) {
        const Db::Rows found = readOrder(
            key, MergeSourceFields + QStringLiteral(",SndTo,province,City,Area,Adr,phone,Zip"));
        // An order that has gone is skipped, so there may be fewer items than ticked keys.
        if (found.isEmpty())
            continue;
        const QSqlRecord &order = found.first();
        sources.append(MergeSourceOf(order));
        MergeChoiceItem item;
        item.receiver = text(order, "SndTo");
        item.postage = Text::generalNumber(number(order, "PostFee"));
        item.province = text(order, "province");
        item.city = text(order, "City");
        item.area = text(order, "Area");
        item.address = text(order, "Adr");
        item.phone = text(order, "phone");
        item.zip = text(order, "Zip");
        proposal.items.append(item);
    }
    const MergedValues merged = MergeOrderValues(sources);
    proposal.customerNeeds = merged.customerNeeds;
    proposal.remark = merged.remark;
    return proposal;
}

// Opens no transaction of its own and relies on the caller's. The tag is appended on each move, so
// an entry carried through two merges bears it twice.
void MoveMergedOrder(const QString &fromKey, const QString &toKey)
{
    Db::exec(MainConnStr,
             QStringLiteral("update zt_TradeLog set TradeID=?,Event=Event||'（合并前）' "
                            "where TradeID=?"),
             {toKey, fromKey});
    FoldOrderInto(fromKey, toKey);
}

MergeOutcome WriteOrderMerge(const MergeCheck &check, const MergeChoice &choice)
{
    using namespace ordermerge_detail;
    const QString &targetKey = check.targetKey;
    MergeOutcome outcome;
    Db::Transaction transaction(MainConnStr);
    for (const OrderStanding &order : check.orders) {
        // Every order is tested before the first write, so one changed order ends the merge with
        // nothing yet altered.
        if (!OrderStandsAsChecked(order, false)) {
            outcome.message =
                OrderChangedMessage(order, QStringLiteral("已被修改，合并被取消！"));
            return outcome;
        }
    }
    // The amounts are summed from the orders as they are now, in list order.
    QList<MergeSource> sources;
    for (const OrderStanding &order : check.orders) {
        const Db::Rows found = readOrder(order.key, MergeSourceFields);
        if (!found.isEmpty())
            sources.append(MergeSourceOf(found.first()));
    }
    const MergedValues merged = MergeOrderValues(sources, choice.postage);
    // Goes from last to first and passes over the target: with A as target of A, B and C, C is
    // folded in before B. The amounts were read above, while the orders were still separate.
    for (auto order = check.orders.crbegin(); order != check.orders.crend(); ++order) {
        if (order->key != targetKey)
            MoveMergedOrder(order->key, targetKey);
    }
    // Remarks and receiver come from the choice and replace the target's own; amounts and platform
    // numbers come from the fresh merge.
    WriteOrderChanges(targetKey, {{"Total", merged.total.checkedValue()},
                                  {"weight", merged.weight.checkedValue()},
                                  {"Remark", choice.serviceRemark},
                                  {"sTradeNO", merged.platformNumbers},
                                  {"CustomerNeeds", choice.customerRemark},
                                  {"TradeValue", merged.tradeValue.checkedValue()},
                                  {"PostFee", merged.postage.checkedValue()},
                                  {"favourableMoney", merged.discount.checkedValue()},
                                  {"SndTo", choice.receiver},
                                  {"province", choice.province},
                                  {"City", choice.city},
                                  {"Area", choice.area},
                                  {"Adr", choice.address},
                                  {"phone", choice.phone},
                                  {"Zip", choice.zip}});
    RenumberOrderLines(targetKey);
    AddTradeLog(targetKey, QStringLiteral("合并订单"));
    transaction.commit();
    outcome.merged = true;
    return outcome;
}
