#pragma once

#include "core/DataHelpers.h"
#include "core/LedgerPeriod.h"

#include <QString>

// Which date of an order a report counts by, and so which orders it counts.
enum class DateBasis {
    OrderDate,      // "订单成交日期": orders not cancelled, by TradeTime
    SettlementDate, // "收款结算日期": settled orders, by RcvTime
    ShippingDate,   // "发货出库日期": shipped orders, by sndTime
    FinishDate,     // "完成关闭日期": completed orders, by overTime
};

// The basis a text names; any text that names none of the first three, the empty text
// included, counts by the finish date.
DateBasis DateBasisOf(const QString &text);

// The condition on zt_Trade (under `alias`) that selects the orders `basis` counts whose date
// lies in `period`, values bound.
BoundSql DateBasisCondition(DateBasis basis, const LedgerPeriod &period,
                            const QString &alias = QStringLiteral("t"));
