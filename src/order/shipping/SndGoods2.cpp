/*
 * Ships a batch of orders from a grid in two passes. AddOrder fills the rows; the confirm button
 * has validateRows go over the whole grid, and when no cell is refused shipRow writes the orders
 * from top to bottom. The grid holds the typed values between the passes, and both read them back
 * as cell text. Confirmed goes to 0 on show and on cancel, and to 1 just before the window is
 * accepted.
 */
#include "order/shipping/SndGoods2.h"

#include "order/shipping/ShipGrid.h"
#include "order/shipping/ShipOrders.h"
#include "order/shipping/ShipStock.h"
#include "order/shipping/TradePackage.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/AskThroughDialogs.h"
#include "ui/Guarded.h"

#include <QPushButton>
#include <QTableWidget>

namespace sndgoods2_detail {

// The number comes from ShownRow, not from the raw index, which starts at 0.
QString rowText(int row)
{
    return QStringLiteral("第") + QString::number(ShipGrid::ShownRow(row)) + QStringLiteral("行");
}

} // namespace sndgoods2_detail

// The base constructor runs first with the three extra columns, so the grid and both buttons exist
// when the body uses them.
TForm_SndGoods2::TForm_SndGoods2(QWidget *owner)
    : ShipGridDialog(owner, QStringLiteral("Form_SndGoods2"), 90,
                     {{QStringLiteral("包装"), 60},
                      {QStringLiteral("邮资"), 40, QStringLiteral("999.99")},
                      {QStringLiteral("重量"), 40, QStringLiteral("99.99")}},
                     QStringLiteral("suiComboBox4"), 760)
{
    // A view does not take ownership of its delegate, so the grid is given as parent and frees it.
    StringGrid1->setItemDelegateForColumn(
        PackageColumn,
        new ShipChoiceDelegate(QStringLiteral("suiComboBox3"), &ReadPackageNames, StringGrid1));

    connect(SpeedButton2, &QPushButton::clicked, this,
            Guarded(this, &TForm_SndGoods2::SpeedButton2Click));
    connect(suiButton1, &QPushButton::clicked, this, &TForm_SndGoods2::suiButton1Click);
}

void TForm_SndGoods2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm_SndGoods2::FormShow()
{
    Confirmed = 0;
}

void TForm_SndGoods2::AddOrder(const ShipGridOrder &order)
{
    using namespace ShipGrid;
    const int row = addOrderRow(order);
    SetCellText(StringGrid1, row, PackageColumn, order.packaging);
    SetCellText(StringGrid1, row, PostageColumn, QString());
    SetCellText(StringGrid1, row, WeightColumn, Text::generalNumber(order.weight));
}

// Cancelling writes nothing, but rows shipped by a run that stopped earlier stay shipped.
void TForm_SndGoods2::suiButton1Click()
{
    Confirmed = 0;
    reject();
}

bool TForm_SndGoods2::validateRows()
{
    using namespace ShipGrid;
    using sndgoods2_detail::rowText;
    // Returns false so that a failed check can report, select the cell and leave in one statement.
    const auto refuse = [this](const QString &text, int row, int column) {
        dialogs().message(text);
        SelectCell(StringGrid1, row, column);
        return false;
    };
    for (int row = 0; row < StringGrid1->rowCount(); ++row) {
        // SpeedButton2Click skips rows without an order number too, so both passes cover the same
        // rows.
        if (CellText(StringGrid1, row, TradeNoColumn).isEmpty())
            continue;
        if (CellText(StringGrid1, row, CourierColumn).isEmpty())
            return refuse(rowText(row) + QStringLiteral("“发货方式(快递公司)”不能为空！"), row,
                          CourierColumn);
        if (CellText(StringGrid1, row, WaybillColumn).isEmpty())
            return refuse(rowText(row) + QStringLiteral("“包裹单号(快递单号)”不能为空！"), row,
                          WaybillColumn);
        if (!ParseTypedNumber(CellText(StringGrid1, row, PostageColumn)))
            return refuse(rowText(row) + QStringLiteral("“邮资”必须是数字！"), row, PostageColumn);
        if (!ParseTypedNumber(CellText(StringGrid1, row, WeightColumn)))
            return refuse(rowText(row) + QStringLiteral("“重量”必须是数字！"), row, WeightColumn);
    }
    return true;
}

// The result tells the loop whether to go on, not whether this order was shipped.
bool TForm_SndGoods2::shipRow(int row)
{
    using namespace ShipGrid;
    const QString tradeNo = CellText(StringGrid1, row, TradeNoColumn);
    const QString tradeId = RowKey(StringGrid1, row);
    ShipmentEntry entry;
    entry.shipDate = CellText(StringGrid1, row, DateColumn);
    entry.sndStyle = CellText(StringGrid1, row, CourierColumn);
    entry.waybillNo = CellText(StringGrid1, row, WaybillColumn);
    entry.packageName = CellText(StringGrid1, row, PackageColumn);
    // validateRows has already refused text that does not parse, so the 0.0 is only a fallback.
    entry.postage = ParseTypedNumber(CellText(StringGrid1, row, PostageColumn)).value_or(0.0);
    entry.weight = ParseTypedNumber(CellText(StringGrid1, row, WeightColumn)).value_or(0.0);

    // The state is read before the stock, so a missing or shipped order stops the run without a
    // stock check.
    switch (ReadShipState(tradeId)) {
    case ShipState::Missing:
        dialogs().message(ShipRunStopText(ShipResult::Missing, tradeNo));
        return false;
    case ShipState::Shipped:
        dialogs().message(ShipRunStopText(ShipResult::AlreadyShipped, tradeNo));
        return false;
    case ShipState::Ready:
        break;
    }
    entry.monthlyPostage = IsMonthlyCourier(entry.sndStyle);
    if (const TradeStockCheck stock = CheckTradeStockForShip(tradeId); !stock.passed) {
        dialogs().message(stock.message);
        dialogs().message(QStringLiteral("订单号为：") + tradeNo +
                          QStringLiteral("的订单，由于库存不足发货失败"));
        // True although nothing was written: the shortage concerns this order alone.
        return true;
    }
    const ShipRun run = WriteOrderShipment(tradeId, entry);
    ShowMessages(run.notices);
    const ShipResult result = run.result;
    // The write reports its own result, so an order that passed the checks above can still stop
    // the run here.
    if (result == ShipResult::Shipped)
        return true;
    dialogs().message(ShipRunStopText(result, tradeNo));
    return false;
}

void TForm_SndGoods2::SpeedButton2Click()
{
    commitCellBox();
    if (!validateRows())
        return;
    // With three rows, a shortage in the second still lets the third ship and Confirmed become 1;
    // if the second order is missing, the third is not tried and the window stays open with
    // Confirmed at 0.
    for (int row = 0; row < StringGrid1->rowCount(); ++row) {
        if (ShipGrid::CellText(StringGrid1, row, TradeNoColumn).isEmpty())
            continue;
        if (!shipRow(row))
            return;
    }
    Confirmed = 1;
    accept();
}
