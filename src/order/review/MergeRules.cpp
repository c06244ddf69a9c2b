#include "order/review/MergeRules.h"

#include "operations/OrderRow.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"

#include <cmath>

namespace mergerules_detail {

// Currency values as whole numbers of 1/10000, so sums carry no binary fractions.
qint64 currencyUnits(double value)
{
    return std::llround(Db::ToCurrency(value) * 10000.0);
}

double fromUnits(qint64 units)
{
    return Db::ToCurrency(double(units) / 10000.0);
}

} // namespace mergerules_detail

MergedValues MergeOrderValues(const QList<MergeSource> &orders, std::optional<double> chosenPostage)
{
    using namespace mergerules_detail;
    MergedValues merged;
    qint64 total = 0;
    qint64 weight = 0;
    qint64 discount = 0;
    qint64 largestPostage = 0;
    bool first = true;
    for (const MergeSource &order : orders) {
        total += currencyUnits(order.total);
        weight += currencyUnits(order.weight);
        discount += currencyUnits(order.discount);
        merged.remark += Text::trim(order.remark);
        merged.customerNeeds += order.customerNeeds;
        if (merged.platformNumbers.isEmpty())
            merged.platformNumbers = order.platformNumbers;
        else
            merged.platformNumbers += u',' + order.platformNumbers;
        const qint64 postage = currencyUnits(order.postage);
        if (first || postage > largestPostage)
            largestPostage = postage;
        first = false;
    }
    merged.total = fromUnits(total);
    merged.weight = fromUnits(weight);
    const qint64 postage = chosenPostage ? currencyUnits(*chosenPostage) : largestPostage;
    merged.postage = fromUnits(postage);
    merged.discount = fromUnits(discount);
    merged.tradeValue = OrderAmountDue(MoneyFigure::fromTenThousandths(total),
                                       MoneyFigure::fromTenThousandths(postage),
                                       MoneyFigure::fromTenThousandths(discount))
                            .value();
    return merged;
}
