#pragma once

#include "core/DataHelpers.h"
#include "platform/report/ReportData.h"

#include <QList>
#include <QString>

#include <optional>

// The delivery notes "发货单" of the shipping window: each order of a run is marked (one more
// print, picked, its place in the run, the log event) and one report prints them all, each
// order with its goods lines.

// One more delivery note of order `tradeId`: PrintSndBillCHK + 1, bPackage set, PrintOrder
// `place` when given (its place in a run over ticked rows, 1 for the lowest row), the log
// event "打印发货单"; one transaction.
void MarkDeliveryNote(const QString &tradeId, std::optional<int> place);

// The list statement after a run: the printed orders (by RecID) that are still in stage
// "收款发货", in table order, with the select list `fieldList`; none when nothing was printed.
BoundSql ShippingDeliveryNoteSelection(const QList<qint64> &recIds, const QString &fieldList);

// The report's data: D1 the orders of V_TradeCustomer by their place in the run, the highest
// first (so the list's top order comes first), D2 each order's goods lines in the order of the
// setting SndBillOrder.
Report::ReportData ShippingDeliveryNoteData(const QList<qint64> &recIds);
