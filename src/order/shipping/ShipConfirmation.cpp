/*
 * Takes orders of the shipping window's list through shipping and then tries to finish them. A
 * single selected order is shown in a dialog and written here, while ticked orders are handed to
 * the batch dialog, which only reports back whether it was confirmed. Both ways end in
 * FinishOrder, the one place that removes a list row. The consignment way finishes nothing and
 * reads the list again instead. Rows are addressed by index and orders by the row's key, so index
 * order matters wherever rows can disappear.
 */
#include "order/shipping/ShipConfirmation.h"

#include "core/AppGlobals.h"
#include "order/shipping/Gatheringconsigment.h"
#include "order/shipping/ShipOrders.h"
#include "order/shipping/SndGoods.h"
#include "order/shipping/SndGoods2.h"
#include "order/shipping/SndGoods3.h"
#include "order/shipping/TradePackage.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/AskThroughDialogs.h"
#include "ui/Waiting.h"

#include <QPushButton>

namespace shipconfirmation_detail {

// Keeps the program's wait box up while one order is written.
class WaitBox
{
public:
    // Without a wait form both ends do nothing. Do not nest these: the inner one would hide the
    // form while the outer one still needs it.
    explicit WaitBox(const QString &text)
    {
        if (Form_waiting)
            Form_waiting->showText(text);
    }
    ~WaitBox()
    {
        if (Form_waiting)
            Form_waiting->hide();
    }
    // A copy would hide the form when it is destroyed, while the original is still in use.
    WaitBox(const WaitBox &) = delete;
    WaitBox &operator=(const WaitBox &) = delete;
};

} // namespace shipconfirmation_detail

// The window is also the QObject parent and deletes this object, which keeps the m_window
// reference valid for as long as the handlers can run.
ShipConfirmation::ShipConfirmation(TForm_gatheringconsigment &window)
    : QObject(&window)
    , m_window(window)
{}

void BindShipConfirmation(TForm_gatheringconsigment &window)
{
    auto *confirmation = new ShipConfirmation(window);
    window.bindOperation(window.BitBtn2, [confirmation] { confirmation->BitBtn2Click(); });
    window.bindOperation(window.N11, [confirmation] { confirmation->N11Click(); });
    window.bindOperation(window.N12, [confirmation] { confirmation->N12Click(); });
}

void ShipConfirmation::BitBtn2Click()
{
    if (!m_window.ListView2->rows()->tickedRows().isEmpty()) {
        shipTicked();
        return;
    }
    const int row = m_window.selectedRow();
    if (row >= 0)
        shipSelected(row);
}

bool ShipConfirmation::IsOrderGoodsCostZero() const
{
    const int row = m_window.selectedRow();
    return row >= 0 && ::IsOrderGoodsCostZero(m_window.rowKey(row));
}

void ShipConfirmation::shipSelected(int row)
{
    const QString tradeId = m_window.rowKey(row);
    // The checks run from left to right, so the cost is looked up only when the warning is
    // switched on, and the question is asked only for a zero cost.
    if (BaseSettings.bWarningZeroCost && IsOrderGoodsCostZero() &&
        !dialogs().confirm(QStringLiteral("该笔交易的货品成本为零，请确认！"),
                           QStringLiteral("请确认")))
        return;
    const std::optional<ShipDialogOrder> order = ReadShipDialogOrder(tradeId);
    if (!order)
        return;

    TForm_SndGoods dialog(&m_window);
    // The dialog's members serve both ways: they are filled before exec and read back afterwards
    // with the user's changes.
    dialog.TradeID = tradeId;
    dialog.TradeNO = order->tradeNo;
    dialog.PlatformOrderNo = order->platformNumbers;
    dialog.CustomerID = order->customerId;
    dialog.ShopName = order->shop;
    dialog.ActualPostage = order->actualPostage;
    dialog.ShipRemark = order->remark;
    dialog.ShipStyle = order->sndStyle;
    dialog.WaybillNo = order->waybillNo;
    dialog.PackageName = order->packageName;
    dialog.ParcelWeight = order->weight;
    dialog.NotYetShipped = !order->shipped;
    dialog.exec();
    if (!dialog.Confirmed)
        return;

    const shipconfirmation_detail::WaitBox wait(QStringLiteral("处理中，请稍候..."));
    ShipmentEntry entry;
    entry.shipDate = dialog.ShipDate;
    entry.sndStyle = dialog.ShipStyle;
    entry.waybillNo = dialog.WaybillNo;
    entry.packageName = dialog.PackageName;
    // Text that yields no number is written as 0.0 and does not stop the shipment.
    entry.postage = ParseTypedNumber(dialog.ActualPostage).value_or(0.0);
    entry.weight = ParseTypedNumber(dialog.ParcelWeight).value_or(0.0);
    entry.monthlyPostage = dialog.MonthlyPostage;
    entry.remark = dialog.ShipRemark;
    // The order was read before the dialog opened and may have been deleted or shipped meanwhile,
    // so the result is checked again here. Notices are shown whatever the result is.
    const ShipRun run = WriteOrderShipment(tradeId, entry);
    ShowMessages(run.notices);
    const ShipResult result = run.result;
    if (result == ShipResult::Missing) {
        dialogs().message(QStringLiteral("订单被删除或者无效，操作被取消！"));
        return;
    }
    if (result == ShipResult::AlreadyShipped) {
        dialogs().message(QStringLiteral("订单已经发货，操作被取消！"));
        return;
    }
    if (BaseSettings.bWarningProfitAftSnd)
        dialogs().message(QStringLiteral("发货成功:") + ReadProfitFormula(tradeId));
    FinishOrder(tradeId, row);
}

void ShipConfirmation::shipTicked()
{
    OrderListModel *rows = m_window.ListView2->rows();
    const int rowCount = rows->rowCount();
    int confirmed = 0;
    {
        // The inner block destroys the dialog before any list row is removed; only its
        // confirmation value is kept.
        TForm_SndGoods2 dialog(&m_window);
        for (int row = 0; row < rowCount; ++row) {
            if (!rows->isTicked(row))
                continue;
            if (const std::optional<ShipGridOrder> order = ReadShipGridOrder(m_window.rowKey(row)))
                dialog.AddOrder(*order);
        }
        dialog.exec();
        confirmed = dialog.Confirmed;
    }
    if (confirmed != 1)
        return;
    // From the last row up, so the rows still to visit keep their places as finished ones go.
    for (int row = rowCount - 1; row >= 0; --row) {
        // With rows 1 and 3 ticked, removing 3 first leaves row 1 in place; going upwards,
        // removing 1 would turn row 3 into row 2. The count was taken before the dialog ran, so
        // the index is checked against the present one.
        if (row < rows->rowCount() && rows->isTicked(row))
            FinishOrder(m_window.rowKey(row), row);
    }
}

// Only a finished order loses its row. An order that is not ready gives a message, in a batch one
// for each such order, and a missing one is passed over silently with its row left in place.
void ShipConfirmation::FinishOrder(const QString &tradeId, int row)
{
    const FinishOutcome outcome = FinishTrade(tradeId);
    switch (outcome.result) {
    case FinishResult::NotReady:
        dialogs().message(FinishRefusalText(outcome.customerName));
        return;
    case FinishResult::Missing:
        return;
    case FinishResult::Finished:
        break;
    }
    m_window.removeOrderRow(row);
}

void ShipConfirmation::N11Click()
{
    m_window.ListView2->tickSelected();
}

void ShipConfirmation::N12Click()
{
    OrderListModel *rows = m_window.ListView2->rows();
    if (rows->tickedRows().isEmpty()) {
        const int selected = m_window.selectedRow();
        if (selected < 0) {
            dialogs().message(QStringLiteral("没有要操作的订单！"));
            return;
        }
        rows->setTicked(selected, true);
    }
    // The row numbers are kept from before the dialog, so the rows refreshed below are the ones
    // that were ticked when it opened.
    const QList<int> ticked = rows->tickedRows();
    {
        TForm_SndGoods3 dialog(&m_window);
        for (int row : ticked) {
            if (const std::optional<ShipGridOrder> order = ReadShipGridOrder(m_window.rowKey(row)))
                dialog.AddOrder(*order);
        }
        dialog.exec();
    }
    // This runs after a cancelled dialog too. The refresh comes before the reload because the kept
    // row numbers may fit other orders afterwards.
    for (int row : ticked)
        m_window.RefreshOrderRow(row);
    m_window.LoadOrderList();
}
