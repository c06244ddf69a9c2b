// The search window's deletion of a cancelled or finished order.

#include "order/review/Tradesearch.h"

#include "order/review/OrderCancel.h"
#include "platform/dialogs/UserDialogs.h"

void TForm_TradeSearch::N22Click()
{
    const int row = ListView2->currentRow();
    if (row < 0)
        return;
    OrderListModel *rows = ListView2->rows();
    switch (DeleteOrder(rows->key(row), rows->hidden(row, OrderListModel::StageCell))) {
    case DeleteOutcome::Deleted:
    case DeleteOutcome::Gone:
        rows->removeOrderRow(row);
        break;
    case DeleteOutcome::WrongStage:
        dialogs().message(QStringLiteral("必须是已经完成或者已经取消的订单才能被删除！"));
        break;
    case DeleteOutcome::Changed:
        // The row shows the order as it is now.
        RefreshRow(row);
        break;
    }
}
