// The order tools the review and shipping windows share: weight, goods line moves, profit
// estimate, the buyer's orders and the shipping style.

#include "order/review/OrderStageFrame.h"

#include "catalogue/SelSndStyle.h"
#include "catalogue/ShowTradeList.h"
#include "operations/OrderRow.h"
#include "order/registration/Profit.h"
#include "order/review/OrderEdits.h"
#include "order/review/OrderGoodsList.h"
#include "order/review/OrderList.h"
#include "order/review/OrderListData.h"
#include "platform/dialogs/UserDialogs.h"

// Each action starts from the current row of the order list, or from the action rows when a
// shipping style is set, and turns that row into an order key for the helper that does the work.
// Without a current row the single-order actions return silently. After a change the screen is
// brought up to date separately: one row is refreshed, the goods lines are loaded again, or the
// style cell is overwritten.
void OrderStageFrame::refreshOrderWeight()
{
    const int row = ListView2->currentRow();
    if (row < 0)
        return;
    const double weight = RecomputeOrderWeight(ListView2->rows()->key(row));
    dialogs().message(QStringLiteral("总重量为：") + OrderWeightText(weight) +
                      QStringLiteral("克"));
    ListView2->RefreshRow(row);
}

void OrderStageFrame::moveSelectedGoodsLine(int step)
{
    const int row = ListView2->currentRow();
    const int line = ListView1->selectedLine();
    if (row < 0 || line < 0)
        return;
    const OrderGoodsModel *lines = ListView1->lines();
    bool numbered = false;
    const int from = lines->cell(line, OrderGoodsModel::NumberColumn).toInt(&numbered);
    // A line without a position cannot say where it goes.
    if (!numbered)
        return;
    const int to = from + step;
    if (to < 1 || to > lines->rowCount())
        return;
    MoveOrderLine(ListView2->rows()->key(row), ListView1->GoodsLineIds().value(line), from, to);
    LoadGoodsLines();
}

void OrderStageFrame::showProfitEstimate()
{
    const int row = ListView2->currentRow();
    if (row < 0)
        return;
    TForm_Profit profit(this);
    profit.TradeID = ListView2->rows()->key(row);
    profit.exec();
}

void OrderStageFrame::showBuyerOrders()
{
    const int row = ListView2->currentRow();
    if (row < 0)
        return;
    const QString customer = CustomerOfOrder(ListView2->rows()->key(row));
    if (customer.isEmpty())
        return;
    TForm_ShowTradeList list(this);
    list.TradeListCustomerID = customer;
    list.exec();
}

void OrderStageFrame::pickShippingStyle()
{
    // The picker has its own block so that it is destroyed before any row changes; only the chosen
    // text outlives it.
    QString style;
    {
        TForm_selSndStyle picker(this);
        picker.exec();
        style = picker.SelSndStyle;
    }
    if (style.isEmpty())
        return;
    for (int row : actionRows())
        SetOrderShippingStyle(row, style);
}

// Stores the style before touching the screen, then copies it into the sndStyle column. A list
// without that column still gets the style stored.
void OrderStageFrame::SetOrderShippingStyle(int row, const QString &style)
{
    OrderListModel *rows = ListView2->rows();
    StoreOrderShippingStyle(rows->key(row), style);
    for (int column = 0; column < ListView2->ColumnCount(); ++column) {
        if (ListView2->Columns().at(column).fieldName == QLatin1String("sndStyle"))
            rows->setCell(row, column, style);
    }
}
