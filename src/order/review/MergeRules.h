#pragma once

#include "core/MoneyText.h"

#include <QList>
#include <QString>

#include <optional>

// How the values of orders merged into one combine, for the merge by hand and the automatic
// merge alike. Every other column of the target keeps its own value.

// The values of one merged order that the merge combines.
struct MergeSource
{
    double total = 0;        // Total
    double weight = 0;       // weight
    QString remark;          // Remark
    QString customerNeeds;   // CustomerNeeds
    QString platformNumbers; // sTradeNO
    double postage = 0;      // PostFee
    double discount = 0;     // favourableMoney: the platform's discount
};

// The target's combined values, the figures exact: a writer stores them with checkedValue(),
// which refuses one no currency column keeps.
struct MergedValues
{
    MoneyFigure total;
    MoneyFigure weight;
    QString remark;          // trimmed remarks joined without separator
    QString customerNeeds;   // buyer messages joined as stored
    QString platformNumbers; // comma list
    MoneyFigure postage;
    MoneyFigure discount;   // the orders' discounts, which the merged order still grants
    MoneyFigure tradeValue; // total + postage - discount (OrderAmountDue)
};

// Combines `orders`, given in visiting order (the target included where it stands). Sums run
// on the ten-thousandths. The postage is `chosenPostage` when given, else the largest of the
// orders' postages; the discounts add up.
//
// The platform numbers: while the list is empty an order's numbers replace it; once it is not,
// "," and the order's numbers follow, so an empty number after the first leaves a trailing ",".
MergedValues MergeOrderValues(const QList<MergeSource> &orders,
                              std::optional<double> chosenPostage = std::nullopt);
