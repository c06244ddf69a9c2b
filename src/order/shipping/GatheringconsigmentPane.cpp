// The shipping window's selected-order pane: information bar, marks, note pane and web tab.

#include "order/shipping/Gatheringconsigment.h"

#include "order/review/OrderGoodsList.h"
#include "order/review/SoldItemsWebTab.h"
#include "order/shipping/ShippingData.h"
#include "order/shipping/ShippingNotes.h"
#include "platform/text/TextUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace gatheringconsigmentpane_detail {

void setCaptionColour(QPushButton *button, bool red)
{
    // Only the enabled looks: a button not yet bound keeps its greyed caption.
    QPalette colours = button->palette();
    const QColor colour = red ? QColor(Qt::red) : QColor(Qt::black);
    // Both colour groups are set, otherwise the caption would change colour whenever the window
    // loses the focus.
    colours.setColor(QPalette::Active, QPalette::ButtonText, colour);
    colours.setColor(QPalette::Inactive, QPalette::ButtonText, colour);
    button->setPalette(colours);
}

// The text form of a flag in the hidden row cells. Readers compare with it literally, as
// PopupMenu1Popup does with "1" for the paid state.
QString yesNo(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace gatheringconsigmentpane_detail

void TForm_gatheringconsigment::ListView2SelectItem()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    ShowSelectedOrderInfo();
    PageControl1Change();
    setStatusText(1, ListView2->positionText(row));
}

// Reads the selected order afresh and spreads it over three places: the pane's controls, the
// hidden cells of its row, and the status text, tool tip and button captions.
void TForm_gatheringconsigment::ShowSelectedOrderInfo()
{
    using namespace gatheringconsigmentpane_detail;
    const int row = selectedRow();
    if (row < 0)
        return;
    // Cleared before the read, so an order that is no longer found does not leave the previous
    // order's remarks on show.
    clearRemarks();
    const std::optional<ShippingOrderInfo> found = ReadShippingOrder(rowKey(row));
    if (!found)
        return;
    const ShippingOrderInfo &order = *found;
    suiEdit3->setText(order.customerId);
    suiEdit1->setText(DispatchText(order.sndTime, order.sndStyle, order.postId));
    suiEdit5->setText(Text::trim(order.postId));
    suiEdit4->setText(order.actionUrl);
    // showRemarks takes no arguments, so both members must be filled before it is called.
    OrderRemark = order.remark;
    CustomerNote = order.customerNeeds;
    showRemarks();
    {
        // Showing the order's mark stores nothing.
        const QSignalBlocker blocker(suiComboBox1);
        suiComboBox1->setEditText(order.flag);
    }
    suiCheckBox1->setChecked(order.paid);
    suiCheckBox2->setChecked(order.picked);
    suiCheckBox3->setChecked(order.shipped);
    // The box follows the charge type's exact text; any other type leaves it unticked.
    suiCheckBox4->setChecked(order.chargeType == QStringLiteral("快递代收"));

    // The row was filled when the list was loaded. Copying the fresh values back keeps code that
    // works from the row, such as the paid test of PopupMenu1Popup, in step with what the pane
    // shows.
    OrderListModel *rows = ListView2->rows();
    rows->setHidden(row, OrderListModel::MarkCell, order.flag);
    rows->setHidden(row, OrderListModel::ReceivedCell, yesNo(order.paid));
    rows->setHidden(row, OrderListModel::ShippedCell, yesNo(order.shipped));
    rows->setHidden(row, OrderListModel::PickedCell, yesNo(order.picked));
    rows->setHidden(row, OrderListModel::ChargeTypeCell, order.chargeType);
    // Print counts shrink to a flag here: 0 prints gives "0", 3 prints gives "1".
    rows->setHidden(row, OrderListModel::WaybillPrintedCell, yesNo(order.waybillPrints != 0));
    rows->setHidden(row, OrderListModel::DeliveryNotePrintedCell,
                    yesNo(order.deliveryNotePrints != 0));

    setStatusText(3, QStringLiteral("交易编号：") + order.tradeNo);
    // Built from the note pane and the mark box rather than from the order, so it must come after
    // showRemarks and setEditText; earlier it would describe the order shown before.
    ListView2->setToolTip(QStringLiteral("备注：") + notePaneText() + QStringLiteral("\r\n标记：") +
                          suiComboBox1->currentText());
    // Red marks a document that has been printed at least once: BitBtn5 for the delivery note,
    // BitBtn4 for the waybill. Black is set explicitly, because the button may still be red from
    // the last order.
    setCaptionColour(BitBtn5, order.deliveryNotePrints >= 1);
    setCaptionColour(BitBtn4, order.waybillPrints >= 1);
}

void TForm_gatheringconsigment::SpeedButton7Click()
{
    // The entry goes in front of the remark as stored now, not of the one this window read:
    // the other program or another window may have added an entry since.
    appendRemark();
}

void TForm_gatheringconsigment::N56Click()
{
    ListView1->SaveGoodsColumnWidths();
}

void TForm_gatheringconsigment::GetWebPageText(std::function<void(const QString &)> done)
{
    webTab()->requestPageText(std::move(done));
}

void TForm_gatheringconsigment::SearchBuyerOnSoldPage(const QString &nickname)
{
    webTab()->searchBuyer(nickname);
}

bool TForm_gatheringconsigment::webSearchDone() const
{
    return webTab()->searchDone();
}
