/*
 * Ships consignment orders from a grid in a single pass: each row's date, courier and waybill
 * number go to WriteConsignmentShipment as they stand in the cells. There is no Confirmed here;
 * the dialog result alone tells whether the run reached its end.
 */
#include "order/shipping/SndGoods3.h"

#include "order/shipping/ShipGrid.h"
#include "order/shipping/ShipOrders.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/AskThroughDialogs.h"
#include "ui/Guarded.h"

#include <QPushButton>
#include <QTableWidget>

// The empty list means no columns beyond those of the base.
TForm_SndGoods3::TForm_SndGoods3(QWidget *owner)
    : ShipGridDialog(owner, QStringLiteral("Form_SndGoods3"), 80, {},
                     QStringLiteral("suiComboBox1"), 600)
{
    connect(SpeedButton2, &QPushButton::clicked, this,
            Guarded(this, &TForm_SndGoods3::SpeedButton2Click));
    connect(suiButton1, &QPushButton::clicked, this, &TForm_SndGoods3::suiButton1Click);
}

void TForm_SndGoods3::AddOrder(const ShipGridOrder &order)
{
    addOrderRow(order);
}

void TForm_SndGoods3::suiButton1Click()
{
    reject();
}

void TForm_SndGoods3::SpeedButton2Click()
{
    using namespace ShipGrid;
    // Must come before the loop, which reads the cells.
    commitCellBox();
    for (int row = 0; row < StringGrid1->rowCount(); ++row) {
        const QString tradeNo = CellText(StringGrid1, row, TradeNoColumn);
        if (tradeNo.isEmpty())
            continue;
        const ShipRun run = WriteConsignmentShipment(
            RowKey(StringGrid1, row), CellText(StringGrid1, row, DateColumn),
            CellText(StringGrid1, row, CourierColumn), CellText(StringGrid1, row, WaybillColumn));
        // Notices are shown before the result is tested, so they also appear for an order that
        // stops the run.
        ShowMessages(run.notices);
        const ShipResult result = run.result;
        if (result != ShipResult::Shipped) {
            dialogs().message(ShipRunStopText(result, tradeNo));
            return;
        }
    }
    accept();
}
