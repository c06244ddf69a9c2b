// The review window's order edits: amendment, shipping style, weight, line order, the buyer's
// history, profit estimate and invalid goods.

#include "order/review/Contact.h"

#include "core/AppGlobals.h"
#include "operations/TradeLog.h"
#include "order/registration/Addtradeinfo.h"
#include "order/review/OrderGoodsList.h"
#include "order/review/OrderListRules.h"
#include "order/review/OrderListData.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/Openers.h"

#include <QAction>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

// A button and a menu entry for the same operation share one handler, so both behave alike: N8
// goes with SpeedButton3, and SpeedButton20 with N22. The controls must already exist, as their
// pointers are copied into the table.
void TForm_contact::bindOrderEdits()
{
    using W = TForm_contact;
    bindHandlers<W>({{SpeedButton3, &W::SpeedButton3Click},
                     {N8, &W::SpeedButton3Click},
                     {suiButton4, &W::suiButton4Click},
                     {N31, &W::N31Click},
                     {N33, &W::N33Click},
                     {N34, &W::N34Click},
                     {N01, &W::N01Click},
                     {N22, &W::N22Click},
                     {SpeedButton20, &W::N22Click}});
    bindOperation(SpeedButton7, [this] { appendRemark(); });
    // The summary belongs to the stock subsystem.
    if (Openers::invalidGoods().installed())
        bindOperation(SpeedButton18, [this] { SpeedButton18Click(); });
}

void TForm_contact::SpeedButton3Click()
{
    const QString key = ListView2->currentKey();
    if (ListView2->currentRow() < 0)
        return;
    // The row on screen may be out of date, so the database is asked whether the order is still in
    // this stage before the dialog opens.
    if (!Db::exists(MainConnStr,
                    QStringLiteral("select 1 from zt_Trade where ID=? and +TradeStatus=?"),
                    {key, ListView2->Stage()})) {
        dialogs().message(QStringLiteral("该订单不存在，操作失败！"));
        return;
    }
    int saved = 0;
    {
        // The inner block destroys the dialog before the log and the refreshes run. Its Saved
        // field decides what follows, not the return value of exec().
        TForm_addinfo dialog(this);
        dialog.TradeID = key;
        dialog.exec();
        saved = dialog.Saved;
    }
    if (saved == 0)
        return;
    // Reached only after a save, so a cancelled dialog leaves no log entry. The list row, the
    // order panel and the goods lines are refreshed separately, because an amendment can change
    // all three.
    AddTradeLog(key, QStringLiteral("修改订单"));
    RefreshRow(key);
    RefreshOrderPanel();
    LoadGoodsLines();
}

void TForm_contact::suiButton4Click()
{
    pickShippingStyle();
}

void TForm_contact::N31Click()
{
    refreshOrderWeight();
}

// The argument is the step in the line order: -1 moves the line up one place, and 1 in N34Click
// moves it down.
void TForm_contact::N33Click()
{
    moveSelectedGoodsLine(-1);
}

void TForm_contact::N34Click()
{
    moveSelectedGoodsLine(1);
}

void TForm_contact::N01Click()
{
    showBuyerOrders();
}

void TForm_contact::N22Click()
{
    showProfitEstimate();
}

// Needs no check of its own, because bindOrderEdits attaches it only when the opener is installed.
void TForm_contact::SpeedButton18Click()
{
    Openers::invalidGoods().open(this);
}
