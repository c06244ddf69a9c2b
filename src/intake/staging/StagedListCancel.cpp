#include "intake/staging/StagedListCancel.h"

#include "operations/Staging.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/RecordGrid.h"

void CancelStagedListRow(RecordGrid *list, int row)
{
    const QString orderId = list->records()->value(row, QStringLiteral("OrderID")).toString();
    const StagedCancel outcome = CancelStagedOrder(
        orderId, [](const QString &question) { return dialogs().confirm(question); });
    if (outcome == StagedCancel::Missing)
        dialogs().message(QStringLiteral("订单不存在!"));
    else if (outcome == StagedCancel::Cancelled)
        list->records()->removeRecord(row);
}

void CancelTickedOrSelectedRows(RecordGrid *list, int selectedRow,
                                const std::function<void(int row)> &cancel)
{
    const QList<int> ticked = list->records()->tickedRows();
    if (!ticked.isEmpty()) {
        if (!dialogs().confirmYesNo(QStringLiteral("确定要取消当前%1条订单吗？").arg(ticked.size())))
            return;
        for (auto row = ticked.crbegin(); row != ticked.crend(); ++row)
            cancel(*row);
        return;
    }
    if (selectedRow < 0)
        return;
    if (dialogs().confirmYesNo(QStringLiteral("确定要取消当前订单吗？")))
        cancel(selectedRow);
}

void CancelTickedOrSelectedOrders(RecordGrid *list, int selectedRow)
{
    CancelTickedOrSelectedRows(list, selectedRow, [list](int row) { CancelStagedListRow(list, row); });
}
