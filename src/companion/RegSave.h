#pragma once

#include "core/Questions.h"
#include "order/registration/OrderRegistrationPosting.h"

#include <QString>

// The companion's save of a registered order: Kelvo's RegisterOrder with the companion's checks
// (RegChecks.h) and its differences in writing. Besides what Kelvo writes, the order leaves a
// staged row in qv_TradeLog, posted into the order, and a change-queue row while the queue is
// switched on; reservations mark the rows they raised (bOrderChg) and a bundle is reserved
// itself as well as its parts. Everything goes in one transaction: a stop or a failure leaves
// no customer change, row, reservation or spent number.

// The change-queue text of a registered order: "&mType=mNewOrder&TradeID=<number>&sNO2=
// &UserID=<nickname>&RealName=<name>&email=<e-mail>&Remark=". "%", "&" and "=" inside a value
// are written %25, %26 and %3D, so that a value cannot add or cut a pair.
QString QlnNewOrderData(const QString &tradeNo, const QString &nickname, const QString &name,
                        const QString &email);

// One row of the change queue zt_QLNInterface ("等待", `type`, `data`), while the settings
// record says so (QueuesQlnChanges).
void QueueQlnEvent(const QString &data, const QString &type);

// Reserves `quantity` of a bundle and, times their counts, of its parts, marking each row it
// raised (bOrderChg). Release flag 0 reserves; a number of no bundle changes nothing, a part
// unknown to zt_Goods is skipped.
void AddFitOrderCount(int releaseFlag, const QString &kitNO, double quantity);

// The order's history line `event`, signed by nobody: the companion has no operator.
void WriteTradeLogRow(const QString &tradeId, const QString &event);

// How the companion writes an order (see above).
OrderWriteOptions RegWriteOptions();

// RegisterOrder with the companion's checks and RegWriteOptions.
OrderRegistrationResult RegisterRegOrder(const OrderDraft &draft, const AskUser &ask);
