// The review window's settlement, cancel and batch cancel.

#include "order/review/Contact.h"

#include "order/review/Cancelbatch.h"
#include "order/review/OrderCancel.h"
#include "order/review/Settlement.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/AskThroughDialogs.h"
#include "ui/StopOrGo.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace contactsettle_detail {

// Asks through the question box over `owner`.
StopOrGoAsk stopOrGo(QWidget *owner)
{
    // The owner is captured by value, so the returned function outlives this call, but the widget
    // must still exist whenever a question is asked. Only a ConfirmResult of 1 lets the check go
    // on; every other way of leaving the box counts as no.
    return [owner](const StopOrGoQuestion &question) {
        TForm_StopOrGo box(owner);
        box.StaticText1->setText(question.text);
        box.Edit1->setText(question.copyText);
        box.exec();
        return box.ConfirmResult == 1;
    };
}

// Shows what a settlement has to say; whether it settled.
bool shown(const SettlementOutcome &outcome)
{
    // A refusal does not end the function: the notices are still shown, and the answer comes from
    // `settled` alone.
    if (!outcome.refusal.isEmpty())
        ShowMessages({outcome.refusal});
    ShowMessages(outcome.notices);
    return outcome.settled;
}

} // namespace contactsettle_detail

void TForm_contact::bindSettleAndCancel()
{
    using W = TForm_contact;
    bindHandlers<W>({{suiButton2, &W::suiButton2Click},
                     {SpeedButton5, &W::SpeedButton5Click},
                     {N10, &W::SpeedButton5Click},
                     {SpeedButton12, &W::SpeedButton12Click}});
}

// The && chain fixes the order: same-name check, goods check, then settlement. The first one to
// fail skips the rest, and the order keeps its row.
void TForm_contact::suiButton2Click()
{
    const StopOrGoAsk ask = contactsettle_detail::stopOrGo(this);
    OrderListModel *rows = ListView2->rows();
    const QString stage = ListView2->Stage();
    // Ticked rows go the batch way, the nearest the end first; the list is not reloaded, so
    // the record count stays as it was.
    if (!rows->tickedRows().isEmpty()) {
        // Removing a row moves up those after it. With rows 1 and 3 ticked, taking 3 first leaves
        // 1 in place; the other way round, 3 would have become 2.
        for (int row = rows->rowCount() - 1; row >= 0; --row) {
            if (!rows->isTicked(row))
                continue;
            const QString key = rows->key(row);
            if (CheckSameNameOrders(key, stage, ask) && CheckOrderGoods(key, ask) &&
                contactsettle_detail::shown(SettleOrderBatch(key, stage)))
                rows->removeOrderRow(row);
        }
        return;
    }
    if (ListView2->currentRow() < 0)
        return;
    const QString key = ListView2->currentKey();
    // The row is looked up again by key, since its position may have changed while the dialog was
    // open.
    if (CheckSameNameOrders(key, stage, ask) && CheckOrderGoods(key, ask) &&
        contactsettle_detail::shown(SettleOrderWithDialog(this, key, stage)))
        rows->removeOrderRow(rows->rowOfKey(key));
}

void TForm_contact::SpeedButton5Click()
{
    OrderListModel *rows = ListView2->rows();
    const int ticked = int(rows->tickedRows().size());
    if (ticked > 0) {
        // One question covers the whole batch; declining it cancels nothing.
        if (!dialogs().confirmYesNo(QStringLiteral("确定要取消当前%1条订单吗？").arg(ticked)))
            return;
        // Backwards again, because CancelOrder removes the row it cancels. A refused order shows
        // its message, keeps its row, and the loop goes on.
        for (int row = rows->rowCount() - 1; row >= 0; --row) {
            if (rows->isTicked(row))
                CancelOrder(row);
        }
        return;
    }
    const int current = ListView2->currentRow();
    if (current < 0)
        return;
    if (dialogs().confirmYesNo(QStringLiteral("确定要取消当前订单吗？")))
        CancelOrder(current);
}

void TForm_contact::CancelOrder(int row)
{
    // An empty text means success; only then does the row leave the list.
    const QString refusal = CancelTrade(ListView2->rows()->key(row));
    if (!refusal.isEmpty()) {
        dialogs().message(refusal);
        return;
    }
    ListView2->rows()->removeOrderRow(row);
}

void TForm_contact::SpeedButton12Click()
{
    {
        TForm_cancelbatch dialog(this);
        dialog.exec();
    }
    // Runs however the dialog ended, since its result is not examined here.
    LoadListRows();
}
