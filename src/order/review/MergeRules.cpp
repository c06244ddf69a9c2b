/*
 * Folds the values of several orders into one set in a single pass, then settles the postage and
 * works out the amount due from the finished sums.
 */
#include "order/review/MergeRules.h"

#include "operations/OrderRow.h"
#include "platform/text/TextUtil.h"

MergedValues MergeOrderValues(const QList<MergeSource> &orders, std::optional<double> chosenPostage)
{
    MergedValues merged;
    MoneyFigure largestPostage;
    bool first = true;
    for (const MergeSource &order : orders) {
        merged.total = merged.total + MoneyFigure::of(order.total);
        merged.weight = merged.weight + MoneyFigure::of(order.weight);
        merged.discount = merged.discount + MoneyFigure::of(order.discount);
        merged.remark += Text::trim(order.remark);
        merged.customerNeeds += order.customerNeeds;
        if (merged.platformNumbers.isEmpty())
            merged.platformNumbers = order.platformNumbers;
        else
            merged.platformNumbers += u',' + order.platformNumbers;
        const MoneyFigure postage = MoneyFigure::of(order.postage);
        // `first` admits the first postage without comparing it to the initial figure.
        if (first || largestPostage < postage)
            largestPostage = postage;
        first = false;
    }
    merged.postage = chosenPostage ? MoneyFigure::of(*chosenPostage) : largestPostage;
    // Totals 100 and 50, postages 10 and 8, discounts 5 and 3, no chosen postage: 150 + 10 - 8 =
    // 152.
    merged.tradeValue = OrderAmountDue(merged.total, merged.postage, merged.discount);
    return merged;
}
