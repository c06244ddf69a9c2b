#pragma once

#include <functional>

class RecordGrid;

// 取消 of both staging windows, on a list whose rows carry the staging key OrderID.

// Cancels the staged order of `row` (CancelStagedOrder), asking first for a paid or unpaid
// one; the row leaves the list once cancelled. A staged order that is gone says "订单不存在!"
// and its row stays.
void CancelStagedListRow(RecordGrid *list, int row);

// The ticked rows, from the last to the first, after "确定要取消当前n条订单吗？"; with none
// ticked the selected row `selectedRow` after "确定要取消当前订单吗？"; with neither nothing.
// `cancel` takes one row's order out. The list is not read again.
void CancelTickedOrSelectedRows(RecordGrid *list, int selectedRow,
                                const std::function<void(int row)> &cancel);

// CancelTickedOrSelectedRows with CancelStagedListRow.
void CancelTickedOrSelectedOrders(RecordGrid *list, int selectedRow);
