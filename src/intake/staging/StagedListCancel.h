#pragma once

#include "core/Questions.h"
#include "operations/Staging.h"

#include <QString>

#include <functional>

class RecordGrid;

// 取消 of both staging windows, on a list whose rows carry the staging key OrderID. Questions
// go through the window's `ask`.

// What the window says when the staged order of a row is gone.
inline const QString StagedOrderMissingText = QStringLiteral("订单不存在!");

// Cancels the staged order of `row` (CancelStagedOrder), asking first for a paid or unpaid
// one; the row leaves the list once cancelled. A staged order that is gone answers Missing
// and its row stays.
StagedCancel CancelStagedListRow(RecordGrid *list, int row, const AskUser &ask);

// The ticked rows, from the last to the first, after "确定要取消当前n条订单吗？"; with none
// ticked the selected row `selectedRow` after "确定要取消当前订单吗？"; with neither nothing.
// `cancel` takes one row's order out. The list is not read again.
void CancelTickedOrSelectedRows(RecordGrid *list, int selectedRow, const AskUser &ask,
                                const std::function<void(int row)> &cancel);
