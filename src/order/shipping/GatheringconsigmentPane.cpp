// The shipping window's selected-order pane: information bar, marks, note pane, goods list
// and web tab.

#include "order/shipping/Gatheringconsigment.h"

#include "order/review/ColourRunsText.h"
#include "order/review/OrderGoodsList.h"
#include "order/review/SoldItemsWebTab.h"
#include "order/shipping/ShippingData.h"
#include "order/shipping/ShippingNotes.h"
#include "platform/datetime/Clock.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/ShowMemo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>

namespace gatheringconsigmentpane_detail {

void setCaptionColour(QPushButton *button, bool red)
{
    // Only the enabled looks: a button not yet bound keeps its greyed caption.
    QPalette colours = button->palette();
    const QColor colour = red ? QColor(Qt::red) : QColor(Qt::black);
    colours.setColor(QPalette::Active, QPalette::ButtonText, colour);
    colours.setColor(QPalette::Inactive, QPalette::ButtonText, colour);
    button->setPalette(colours);
}

QString yesNo(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

void copyBox(QLineEdit *box)
{
    box->selectAll();
    box->copy();
}

} // namespace gatheringconsigmentpane_detail

void TForm_gatheringconsigment::ListView2SelectItem()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    ShowSelectedOrderInfo();
    if (PageControl1->currentWidget() == TabSheet1)
        LoadOrderGoodsPane();
    else if (PageControl1->currentWidget() == TabSheet2)
        webSearchStep();
    m_panels.at(1)->setText(ListView2->positionText(row));
}

void TForm_gatheringconsigment::ShowSelectedOrderInfo()
{
    using namespace gatheringconsigmentpane_detail;
    const int row = selectedRow();
    if (row < 0)
        return;
    OrderRemark.clear();
    CustomerNote.clear();
    setNotePane(QString());
    const std::optional<ShippingOrderInfo> found = ReadShippingOrder(rowKey(row));
    if (!found)
        return;
    const ShippingOrderInfo &order = *found;
    suiEdit3->setText(order.customerId);
    suiEdit1->setText(DispatchText(order.sndTime, order.sndStyle, order.postId));
    suiEdit5->setText(Text::trim(order.postId));
    suiEdit4->setText(order.actionUrl);
    OrderRemark = order.remark;
    CustomerNote = order.customerNeeds;
    setNotePane(NotePaneText(CustomerNote, OrderRemark));
    ColourNotePane(CustomerNote);
    {
        // Showing the order's mark stores nothing.
        const QSignalBlocker blocker(suiComboBox1);
        suiComboBox1->setEditText(order.flag);
    }
    suiCheckBox1->setChecked(order.paid);
    suiCheckBox2->setChecked(order.picked);
    suiCheckBox3->setChecked(order.shipped);
    suiCheckBox4->setChecked(order.chargeType == QStringLiteral("快递代收"));

    OrderListModel *rows = ListView2->rows();
    rows->setHidden(row, OrderListModel::MarkCell, order.flag);
    rows->setHidden(row, OrderListModel::ReceivedCell, yesNo(order.paid));
    rows->setHidden(row, OrderListModel::ShippedCell, yesNo(order.shipped));
    rows->setHidden(row, OrderListModel::PickedCell, yesNo(order.picked));
    rows->setHidden(row, OrderListModel::ChargeTypeCell, order.chargeType);
    rows->setHidden(row, OrderListModel::WaybillPrintedCell, yesNo(order.waybillPrints != 0));
    rows->setHidden(row, OrderListModel::DeliveryNotePrintedCell,
                    yesNo(order.deliveryNotePrints != 0));

    m_panels.at(3)->setText(QStringLiteral("交易编号：") + order.tradeNo);
    ListView2->setToolTip(QStringLiteral("备注：") + m_notePaneText + QStringLiteral("\r\n标记：") +
                          suiComboBox1->currentText());
    setCaptionColour(BitBtn5, order.deliveryNotePrints >= 1);
    setCaptionColour(BitBtn4, order.waybillPrints >= 1);
}

void TForm_gatheringconsigment::setNotePane(const QString &text)
{
    m_notePaneText = text;
    Memo1->setPlainText(text);
}

void TForm_gatheringconsigment::ColourNotePane(const QString &customerNote)
{
    PaintColourRuns(Memo1, m_notePaneText, NotePaneColourRuns(m_notePaneText, customerNote),
                    palette().color(QPalette::WindowText));
}

void TForm_gatheringconsigment::SpeedButton7Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const std::optional<QString> answer =
        dialogs().input(QStringLiteral("输入备注"), QStringLiteral("备注："), QStringLiteral(" "));
    if (!answer || Text::trim(*answer).isEmpty())
        return;
    const QString remark = PrependRemark(RemarkEntry(*answer, Clock::now()), OrderRemark);
    StoreOrderRemark(rowKey(row), remark);
    OrderRemark = remark;
    setNotePane(NotePaneText(CustomerNote, OrderRemark));
    ColourNotePane(CustomerNote);
}

void TForm_gatheringconsigment::SpeedButton22Click()
{
    // The pane as the user sees it, typing included.
    QString text = Memo1->toPlainText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(u'\n', QStringLiteral("\r\n"));
    TForm_ShowMemo viewer(this);
    viewer.MemoText = text;
    viewer.exec();
}

void TForm_gatheringconsigment::SpeedButton14Click()
{
    gatheringconsigmentpane_detail::copyBox(suiEdit3);
}

void TForm_gatheringconsigment::SpeedButton15Click()
{
    gatheringconsigmentpane_detail::copyBox(suiEdit1);
}

void TForm_gatheringconsigment::SpeedButton3Click()
{
    gatheringconsigmentpane_detail::copyBox(suiEdit5);
}

void TForm_gatheringconsigment::LoadTradeFlags()
{
    ListView2->LoadTradeMarks(suiComboBox1);
}

void TForm_gatheringconsigment::suiComboBox1Change(const QString &text)
{
    // Every change of the text is stored, keystroke by keystroke.
    ListView2->SetMark(text);
}

void TForm_gatheringconsigment::LoadOrderGoodsPane()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    ListView1->LoadGoodsLines(rowKey(row));
}

void TForm_gatheringconsigment::LoadGoodsPaneWidths()
{
    ListView1->LoadGoodsColumnWidths();
}

void TForm_gatheringconsigment::SaveGoodsPaneWidths()
{
    ListView1->SaveGoodsColumnWidths();
}

void TForm_gatheringconsigment::N56Click()
{
    SaveGoodsPaneWidths();
}

void TForm_gatheringconsigment::PageControl1Change()
{
    if (selectedRow() < 0)
        return;
    if (PageControl1->currentWidget() == TabSheet1)
        LoadOrderGoodsPane();
    else if (PageControl1->currentWidget() == TabSheet2)
        webSearchStep();
}

void TForm_gatheringconsigment::webSearchStep()
{
    const int row = selectedRow();
    if (row >= 0)
        m_webTab->showBuyer(rowKey(row));
}

void TForm_gatheringconsigment::GetWebPageText(std::function<void(const QString &)> done)
{
    m_webTab->requestPageText(std::move(done));
}

void TForm_gatheringconsigment::SearchBuyerOnSoldPage(const QString &nickname)
{
    m_webTab->searchBuyer(nickname);
}

bool TForm_gatheringconsigment::webSearchDone() const
{
    return m_webTab->searchDone();
}
