// The review window's order edits: amendment, shipping style, weight, line order, the buyer's
// history, profit estimate and invalid goods.

#include "order/review/Contact.h"

#include "catalogue/SelSndStyle.h"
#include "catalogue/ShowTradeList.h"
#include "core/AppGlobals.h"
#include "operations/TradeLog.h"
#include "order/registration/Addtradeinfo.h"
#include "order/registration/Profit.h"
#include "order/review/OrderEdits.h"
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
    if (!Db::exists(MainConnStr,
                    QStringLiteral("select 1 from zt_Trade where ID=? and +TradeStatus=?"),
                    {key, ListView2->Stage()})) {
        dialogs().message(QStringLiteral("该订单不存在，操作失败！"));
        return;
    }
    int saved = 0;
    {
        TForm_addinfo dialog(this);
        dialog.TradeID = key;
        dialog.exec();
        saved = dialog.Saved;
    }
    if (saved == 0)
        return;
    AddTradeLog(key, QStringLiteral("修改订单"));
    RefreshRow(key);
    RefreshOrderPanel();
    LoadGoodsLines();
}

void TForm_contact::suiButton4Click()
{
    QString style;
    {
        TForm_selSndStyle dialog(this);
        dialog.exec();
        style = dialog.SelSndStyle;
    }
    if (style.isEmpty())
        return;
    for (int row : actionRows())
        SetOrderShippingStyle(row, style);
}

void TForm_contact::SetOrderShippingStyle(int row, const QString &style)
{
    OrderListModel *rows = ListView2->rows();
    StoreOrderShippingStyle(rows->key(row), style);
    for (int column = 0; column < ListView2->ColumnCount(); ++column) {
        if (ListView2->Columns().at(column).fieldName == QLatin1String("sndStyle"))
            rows->setCell(row, column, style);
    }
}

void TForm_contact::N31Click()
{
    const QString key = ListView2->currentKey();
    if (ListView2->currentRow() < 0)
        return;
    const double weight = RecomputeOrderWeight(key);
    dialogs().message(QStringLiteral("总重量为：") + OrderWeightText(weight) +
                      QStringLiteral("克"));
    RefreshRow(key);
}

void TForm_contact::N33Click()
{
    moveGoodsLine(-1);
}

void TForm_contact::N34Click()
{
    moveGoodsLine(1);
}

void TForm_contact::moveGoodsLine(int step)
{
    const QString key = ListView2->currentKey();
    const int line = ListView1->selectedLine();
    if (ListView2->currentRow() < 0 || line < 0)
        return;
    const OrderGoodsModel *lines = ListView1->lines();
    const int from = lines->cell(line, OrderGoodsModel::NumberColumn).toInt();
    const int to = from + step;
    if (to < 1 || to > lines->rowCount())
        return;
    MoveOrderLine(key, lines->lineIds().value(line), from, to);
    LoadGoodsLines();
}

void TForm_contact::N01Click()
{
    if (ListView2->currentRow() < 0)
        return;
    const QString customer = CustomerOfOrder(ListView2->currentKey());
    if (customer.isEmpty())
        return;
    TForm_ShowTradeList list(this);
    list.TradeListCustomerID = customer;
    list.exec();
}

void TForm_contact::N22Click()
{
    if (ListView2->currentRow() < 0)
        return;
    TForm_Profit profit(this);
    profit.TradeID = ListView2->currentKey();
    profit.exec();
}

void TForm_contact::SpeedButton18Click()
{
    Openers::invalidGoods().open(this);
}
