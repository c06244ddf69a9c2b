// The review window's merge, automatic merge and split.

#include "order/review/Contact.h"

#include "core/AppGlobals.h"
#include "order/review/AutoMerge.h"
#include "order/review/OrderMerge.h"
#include "order/review/TradeMerge.h"
#include "order/review/TradeSplit.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"
#include "ui/Waiting.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace contactmerge_detail {

// Keeps the program's wait box up while the merge writes.
class WaitBox
{
public:
    // The destructor hides the box, so it also goes when the write throws. Both ends test the
    // pointer, and without a box the guard does nothing.
    WaitBox()
    {
        if (Form_waiting)
            Form_waiting->showText();
    }
    ~WaitBox()
    {
        if (Form_waiting)
            Form_waiting->hide();
    }
    // A copy would hide the box at the end of its own life, while the original still needs it.
    WaitBox(const WaitBox &) = delete;
    WaitBox &operator=(const WaitBox &) = delete;
};

// Each value becomes a choice in the drop-down list, duplicates included, but only the first
// item's value is put into the edit field. The dialog thus opens filled in from one order.
void offer(QComboBox *box, const QString &value, bool first)
{
    box->addItem(value);
    if (first)
        box->setEditText(value);
}

// The merge dialog shows line breaks as its memos keep them.
QString memoShown(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace contactmerge_detail

void TForm_contact::bindMergeAndSplit()
{
    using W = TForm_contact;
    bindHandlers<W>({{suiButton1, &W::suiButton1Click},
                     {SpeedButton25, &W::SpeedButton25Click},
                     {suiButton3, &W::suiButton3Click}});
}

// Merges the ticked orders in steps: check, proposal, dialog, write, update of the list. A failed
// check or an unconfirmed dialog ends it before anything is written. The check result is kept to
// the end, because the write needs it and its targetKey tells which row survives.
void TForm_contact::suiButton1Click()
{
    using namespace contactmerge_detail;
    OrderListModel *rows = ListView2->rows();
    QStringList keys;
    for (int row : rows->tickedRows())
        keys.append(rows->key(row));
    const MergeCheck check = CheckOrdersForMerge(keys);
    if (!check.error.isEmpty()) {
        dialogs().message(check.error);
        return;
    }

    const MergeProposal proposal = CollectMergeProposal(keys);
    MergeChoice choice;
    {
        TForm_TradeMerge dialog(this);
        bool first = true;
        for (const MergeChoiceItem &item : proposal.items) {
            offer(dialog.ComboBox1, item.receiver, first);
            offer(dialog.ComboBox2, item.postage, first);
            offer(dialog.ComboBox3, item.province, first);
            offer(dialog.ComboBox4, item.city, first);
            offer(dialog.ComboBox5, item.area, first);
            offer(dialog.ComboBox6, item.address, first);
            offer(dialog.ComboBox7, item.phone, first);
            offer(dialog.ComboBox8, item.zip, first);
            first = false;
        }
        dialog.Memo1->setPlainText(memoShown(proposal.customerNeeds));
        dialog.Memo2->setPlainText(memoShown(proposal.remark));
        dialog.exec();
        // Any way of closing the dialog that does not set Confirmed to 1 counts as giving up. The
        // values are copied into choice because the dialog is destroyed at the end of this block.
        if (dialog.Confirmed != 1)
            return;
        choice.receiver = dialog.ReceiverName;
        choice.province = dialog.Province;
        choice.city = dialog.City;
        choice.area = dialog.Area;
        choice.address = dialog.Address;
        choice.phone = dialog.Phone;
        choice.zip = dialog.Zip;
        choice.postage = dialog.Postage;
        choice.customerRemark = TForm_TradeMerge::MemoText(dialog.Memo1);
        choice.serviceRemark = TForm_TradeMerge::MemoText(dialog.Memo2);
    }

    MergeOutcome outcome;
    {
        // The block ends the wait box before any message is shown, so the two are not on screen
        // together.
        const WaitBox wait;
        outcome = WriteOrderMerge(check, choice);
    }
    if (!outcome.merged) {
        // The other program changed an order while the dialog was open: show it as it is now.
        dialogs().message(outcome.message);
        LoadListRows();
        return;
    }
    {
        const WaitBox wait;
        // The merged orders' rows go; the target's row shows its new values.
        for (auto key = keys.crbegin(); key != keys.crend(); ++key) {
            // Removing a row shifts the ones below it, so each row number is looked up by key just
            // before use. With keys 11, 12, 13 and target 11, the row of 13 goes first, then that
            // of 12.
            if (*key != check.targetKey)
                rows->removeOrderRow(rows->rowOfKey(*key));
        }
        // Selected only after the removals, when the target's row number is final. It comes before
        // the refreshes so that the panel and the goods lines are loaded for the target as the
        // current order.
        ListView2->selectOnly(rows->rowOfKey(check.targetKey));
        RefreshRow(check.targetKey);
        RefreshOrderPanel();
        LoadGoodsLines();
    }
    dialogs().message(QStringLiteral("合并成功！"));
}

// Merges every matching group of the stage behind a progress window. The counts live outside the
// inner block because AutoMergeStage fills them by reference, and they are needed both when it
// fails and after the progress window is gone.
void TForm_contact::SpeedButton25Click()
{
    AutoMergeCounts counts;
    {
        TForm_Importprocess progress(this);
        progress.show();
        AutoMergeProgress steps;
        // Capturing the window by reference works because it is declared before steps in the same
        // block and so outlives the callbacks.
        steps.begin = [&progress](int orders) {
            progress.ProgressBar1->setRange(0, orders);
            progress.ProgressBar1->setValue(0);
        };
        steps.step = [&progress] { progress.step(); };
        try {
            AutoMergeStage(ListView2->Stage(), counts, steps);
        } catch (...) {
            // The groups merged before the failure are gone from the stage.
            if (counts.mergedGroups > 0)
                RunGuarded([this] { QueryStagePage(); });
            // The original error goes on to the caller. The reload above runs inside RunGuarded so
            // that a second failure there does not take its place.
            throw;
        }
    }
    // Without a merged group the list is unchanged, so there is neither a reload nor a message.
    // One group of three orders and one of two give mergedGroups 2 and removedOrders 3.
    if (counts.mergedGroups == 0)
        return;
    QueryStagePage();
    dialogs().message(AutoMergeMessage(counts));
}

void TForm_contact::suiButton3Click()
{
    if (ListView2->currentRow() < 0)
        return;
    const QString key = ListView2->currentKey();
    // Asks the database again, since the order may have left the stage after the list was loaded;
    // a count of 0 stops here, before the dialog opens.
    const int count =
        Db::scalar(MainConnStr,
                   QStringLiteral("select count(*) from zt_Trade where ID=? and +TradeStatus=?"),
                   {key, ListView2->Stage()})
            .toInt();
    if (count == 0) {
        dialogs().message(QStringLiteral("该订单不存在，操作失败！"));
        return;
    }
    TForm_TradeSplit dialog(this);
    dialog.TradeID = key;
    dialog.exec();
    // A split adds an order, which refreshing the current row alone would not show, so the rows
    // are loaded again. Without Done the list stays as it is.
    if (dialog.Done)
        LoadListRows();
}
