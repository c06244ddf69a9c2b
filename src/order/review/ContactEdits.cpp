// The review window's order edits: amendment, shipping style, weight, line order, the buyer's
// history, profit estimate, invalid goods and the remark append.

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
#include "order/review/OrderWindowParts.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/Openers.h"

#include <QAction>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

void TForm_contact::bindOrderEdits()
{
    bindOperation(SpeedButton3, [this] { SpeedButton3Click(); });
    bindOperation(N8, [this] { SpeedButton3Click(); });
    bindOperation(suiButton4, [this] { suiButton4Click(); });
    bindOperation(N31, [this] { N31Click(); });
    bindOperation(N33, [this] { N33Click(); });
    bindOperation(N34, [this] { N34Click(); });
    bindOperation(N01, [this] { N01Click(); });
    bindOperation(N22, [this] { N22Click(); });
    bindOperation(SpeedButton20, [this] { N22Click(); });
    bindOperation(SpeedButton7, [this] { SpeedButton7Click(); });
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
                    QStringLiteral("select 1 from zt_Trade where ID=? and TradeStatus=?"),
                    {key, ListView2->Stage})) {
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
    OrderListModel *rows = ListView2->rows();
    const QList<int> ticked = rows->tickedRows();
    if (!ticked.isEmpty()) {
        for (auto row = ticked.crbegin(); row != ticked.crend(); ++row)
            SetOrderShippingStyle(*row, style);
    } else if (ListView2->currentRow() >= 0) {
        SetOrderShippingStyle(ListView2->currentRow(), style);
    }
}

void TForm_contact::SetOrderShippingStyle(int row, const QString &style)
{
    OrderListModel *rows = ListView2->rows();
    StoreOrderShippingStyle(rows->key(row), style);
    for (int column = 0; column < ListView2->ColumnCount && column < ListView2->Columns.size();
         ++column) {
        if (ListView2->Columns.at(column).fieldName == QLatin1String("sndStyle"))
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
    const QString customer =
        Db::scalar(MainConnStr,
                   QStringLiteral("select CustomerID from zt_Trade where ID=? order by RecID "
                                  "limit 1"),
                   {ListView2->currentKey()})
            .toString();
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

void TForm_contact::SpeedButton7Click()
{
    const std::optional<QString> remark = AppendRemarkToSelected(ListView2);
    if (!remark)
        return;
    RemarkText = *remark;
    setRemarkBox(RemarkBoxText(CustomerNeedsText, RemarkText));
    ColourRemarkBox(CustomerNeedsText);
}
