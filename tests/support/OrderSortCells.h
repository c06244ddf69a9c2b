#pragma once

#include "order/review/OrderListRules.h"

#include <QStringList>

#include <algorithm>

namespace testkit {

// Sorts `cells` of one column as an order list does after a title click: stable; the first
// column is compared by its own cells, any other behind a first column that ties.
inline QStringList sortedByTitleClick(const OrderSortState &sort, QStringList cells)
{
    std::stable_sort(cells.begin(), cells.end(), [&](const QString &a, const QString &b) {
        const QString firstA = sort.column == 0 ? a : QStringLiteral("x");
        const QString firstB = sort.column == 0 ? b : QStringLiteral("x");
        return CompareOrderRows(sort, firstA, a, firstB, b) < 0;
    });
    return cells;
}

} // namespace testkit
