/*
 * Takes staged orders out through a list: one function cancels a row's order and drops the row,
 * the other settles which rows are meant and hands them to `cancel`.
 */
#include "intake/staging/StagedListCancel.h"

#include "ui/RecordGrid.h"

StagedCancel CancelStagedListRow(RecordGrid *list, int row, const AskUser &ask)
{
    const QString orderId = list->records()->value(row, QStringLiteral("OrderID")).toString();
    const StagedCancel outcome = CancelStagedOrder(orderId, [&ask](const QString &question) {
        return ask({question, Question::Buttons::OkCancel});
    });
    if (outcome == StagedCancel::Cancelled)
        list->records()->removeRecord(row);
    return outcome;
}

void CancelTickedOrSelectedRows(RecordGrid *list, int selectedRow, const AskUser &ask,
                                const std::function<void(int row)> &cancel)
{
    const QList<int> ticked = list->records()->tickedRows();
    if (!ticked.isEmpty()) {
        if (!ask({QStringLiteral("确定要取消当前%1条订单吗？").arg(ticked.size())}))
            return;
        // Runs downwards because removing a row shifts those below it: with 2 and 5 ticked,
        // removing 2 first would make 5 into 4.
        for (auto row = ticked.crbegin(); row != ticked.crend(); ++row)
            cancel(*row);
        return;
    }
    if (selectedRow < 0)
        return;
    if (ask({QStringLiteral("确定要取消当前订单吗？")}))
        cancel(selectedRow);
}
