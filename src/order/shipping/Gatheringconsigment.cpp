/*
 * Runs the shipping window: it describes its layout to the shared order frame, connects the
 * controls and keeps the order list, the panes and the buttons in step. The list is driven by
 * ListSql, which is built from the list's columns and stays in place between reloads, so a reload
 * repeats the last search. Columns must therefore be set up before the statement is made, and the
 * statement before the list is loaded. Loading reports the row count, which in turn decides which
 * buttons are enabled. Opening an order's details ends with its row and pane being read again.
 */
#include "order/shipping/Gatheringconsigment.h"

#include "order/review/OrderGoodsList.h"
#include "order/review/SoldItemsWebTab.h"
#include "order/shipping/ShippingConditions.h"
#include "order/shipping/ShippingData.h"
#include "order/shipping/ShippingNotes.h"
#include "ui/Guarded.h"
#include "ui/ListCounts.h"
#include "ui/Openers.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace gatheringconsigment_detail {

const QString Caption = QStringLiteral("发货出库");

// A free function because the base class needs the finished description in its constructor, before
// this window's own members exist.
OrderStageFrameSpec frame()
{
    OrderStageFrameSpec spec(OrderListProfile::Shipping, Caption, {1000, 520});
    spec.searchKinds = ShippingSearchModes();
    spec.kindKey = ShippingSearchModeKey;
    spec.defaultKind = DefaultShippingSearchMode;
    spec.kindHint = QStringLiteral("选择查询条件");
    spec.kindWidth = 160;
    spec.findCompleter = true;
    // Only a click on a node filters.
    spec.treeClicksBesideNodes = false;
    spec.tree = {"Splitter4", {130, 860}, QStringLiteral("Rcv_Snd_Left")};
    spec.list = {"Splitter1", {300, 180}, QStringLiteral("Rcv_Snd_Bottom")};
    spec.goods = {"Splitter2", {600, 185}, QStringLiteral("Rcv_Snd_Memo")};
    spec.listSpacing = 1;
    spec.infoPanelName = "Panel9";
    spec.infoReadOnly = true;
    // The order is fixed: the header binds suiEdit3, suiEdit1, suiEdit5 and suiEdit4 to the boxes
    // 0 to 3, and the three copy buttons by position too. Moving an entry would put values under
    // the wrong label. The last box has no copy button.
    spec.infoBoxes = {{QStringLiteral("网名："), "suiEdit3", 2, "SpeedButton14"},
                      {QStringLiteral("发货情况："), "suiEdit1", 3, "SpeedButton15"},
                      {QStringLiteral("货运单号："), "suiEdit5", 2, "SpeedButton3"},
                      {QStringLiteral("关联套餐："), "suiEdit4", 2}};
    spec.markPanelName = "Panel7";
    spec.remarksPanelName = "Panel4";
    spec.remarksEditable = true;
    spec.remarkRuns = NotePaneColourRuns;
    spec.lowerPanelName = "panel";
    return spec;
}

} // namespace gatheringconsigment_detail

// The controls are null pointers until they are built, so the build steps and the status bar come
// before connectHandlers(), which uses them.
TForm_gatheringconsigment::TForm_gatheringconsigment(QWidget *owner)
    : OrderStageFrame(gatheringconsigment_detail::frame(), owner)
{
    setObjectName(QStringLiteral("Form_gatheringconsigment"));
    buildBar();
    buildSide();
    buildMarkBar();
    buildMenus();
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    remarkButtons()->addStretch();
    StatusBar1 = newStatusBar({120, 120, 120, 50}, 3);
    setFoot(StatusBar1);
    connectHandlers();
    RunGuarded([this] { ListView1->LoadGoodsColumnWidths(); });
    // The key is asked for at each page load and not stored, so the search follows the order
    // selected at that moment. An empty text stands for no selection.
    webTab()->searchEachLoad([this] {
        const int row = selectedRow();
        return row < 0 ? QString() : rowKey(row);
    });
    bindPrintingOperations();
}

TForm_gatheringconsigment::~TForm_gatheringconsigment() = default;

void TForm_gatheringconsigment::connectHandlers()
{
    using W = TForm_gatheringconsigment;
    bindHandlers<W>({{SpeedButton4, &W::SpeedButton4Click},
                     {N4, &W::N4Click},
                     {N7, &W::N7Click},
                     {N8, &W::N8Click},
                     {N56, &W::N56Click},
                     {SpeedButton7, &W::SpeedButton7Click}});
    // Must follow bindHandlers: binding switches an entry on, and N4 may be on only while the
    // detail window is installed.
    N4->setEnabled(Openers::tradeDetail().installed());
    connect(ListView2, &OrderList::rowsLoaded, this, &W::listLoaded);
    connect(ListView2, &ListTable::selectionMoved, this, Guarded(this, &W::ListView2SelectItem));
    connect(ListView2, &ListTable::listDoubleClicked, this, [this](bool onRow) {
        // Double clicks beside the rows are ignored here.
        if (onRow)
            RunGuarded([this] { ListView2DblClick(); });
    });
    // Asked again at each opening, so the entry follows an opener that is installed after this
    // window was built.
    connect(PopupMenu1, &QMenu::aboutToShow, this,
            [this] { N4->setEnabled(Openers::tradeDetail().installed()); });
    connect(suiEdit2, &QLineEdit::returnPressed, this, Guarded(this, &W::suiEdit2KeyPress));
    suiEdit2->installEventFilter(this);
    for (QCheckBox *box : {suiCheckBox1, suiCheckBox2, suiCheckBox3, suiCheckBox4})
        box->installEventFilter(this);
}

// Runs when a control gets its handler. A list button bound while the list is empty thus stays
// disabled until rows arrive.
void TForm_gatheringconsigment::operationBound(QObject *)
{
    updateListButtons();
}

// Each button needs both a row in the list and a bound handler. With 0 rows all five are off; with
// 5 rows those still unbound stay off. Called after each load and each binding, since either can
// change the answer.
void TForm_gatheringconsigment::updateListButtons()
{
    const bool rows = ListView2->rows()->rowCount() > 0;
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             BitBtn5, BitBtn4, BitBtn2, SpeedButton8, SpeedButton19})
        button->setEnabled(rows && isBound(button));
}

int TForm_gatheringconsigment::selectedRow() const
{
    return ListView2->currentRow();
}

QString TForm_gatheringconsigment::rowKey(int row) const
{
    return ListView2->rows()->key(row);
}

void TForm_gatheringconsigment::removeOrderRow(int row)
{
    ListView2->rows()->removeOrderRow(row);
}

// The order of steps matters: building the columns sets the field list, the statement is made from
// that list, and only then can the rows be loaded.
void TForm_gatheringconsigment::showStage()
{
    BuildOrderColumns();
    ListSql = StageListSql(ListView2->FieldList());
    LoadOrderList();
}

// Serves the four state boxes and the locate box suiEdit2, on which connectHandlers() installs it.
bool TForm_gatheringconsigment::eventFilter(QObject *watched, QEvent *event)
{
    // The state boxes only show the order: clicks and keys do not reach them.
    if (watched == suiCheckBox1 || watched == suiCheckBox2 || watched == suiCheckBox3 ||
        watched == suiCheckBox4) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // True ends the event here, so the box neither toggles nor reacts to the space bar.
            // Other events, such as painting, still go to the frame.
            return true;
        default:
            return OrderStageFrame::eventFilter(watched, event);
        }
    }
    if (watched == suiEdit2 &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The locate box is white while it has the focus and takes the button colour when it loses
        // it. The event is then passed on, so the box still handles its focus as usual.
        QPalette colours = suiEdit2->palette();
        colours.setColor(QPalette::Base, event->type() == QEvent::FocusIn
                                             ? QColor(Qt::white)
                                             : colours.color(QPalette::Button));
        suiEdit2->setPalette(colours);
    }
    return OrderStageFrame::eventFilter(watched, event);
}

void TForm_gatheringconsigment::BuildOrderColumns()
{
    ListView2->SetupColumns();
}

void TForm_gatheringconsigment::LoadOrderList()
{
    ListView2->showQuery(ListSql);
}

// An empty list selects no row, so the goods lines of the last order are cleared here.
void TForm_gatheringconsigment::listLoaded(int count)
{
    setStatusText(0, RowCountText(count));
    updateListButtons();
    if (count == 0)
        ListView1->clearLines();
}

// Adds this window's own parts to what the frame clears. The row count in status field 0 stays, as
// it belongs to the list and not to the order. setChecked() works although eventFilter() holds
// back clicks, because it does not pass through mouse or key events.
void TForm_gatheringconsigment::clearOrderPanes()
{
    OrderStageFrame::clearOrderPanes();
    setStatusText(3, QString());
    for (QCheckBox *state : {suiCheckBox1, suiCheckBox2, suiCheckBox3, suiCheckBox4})
        state->setChecked(false);
}

void TForm_gatheringconsigment::RefreshOrderRow(int row)
{
    ListView2->RefreshRow(row);
}

// Runs the present ListSql again, so a search or filter stays in force.
void TForm_gatheringconsigment::Label7Click()
{
    LoadOrderList();
}

// Also serves the menu entry N4, which can be chosen without a selected row; hence the test.
void TForm_gatheringconsigment::ListView2DblClick()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    Openers::TradeDetailRequest request;
    request.tradeId = rowKey(row);
    request.stageName = gatheringconsigment_detail::Caption;
    // Without a true answer from the detail window neither the row nor the pane is read again.
    if (!Openers::tradeDetail().open(this, request))
        return;
    RefreshOrderRow(row);
    ShowSelectedOrderInfo();
}

void TForm_gatheringconsigment::N4Click()
{
    ListView2DblClick();
}

void TForm_gatheringconsigment::N7Click()
{
    if (!ListView2->ConfigureColumns())
        return;
    // A search or filter is dropped with the old columns.
    ListSql = StageListSql(ListView2->FieldList());
    LoadOrderList();
}

void TForm_gatheringconsigment::N8Click()
{
    ListView2->SaveLayout();
}

void TForm_gatheringconsigment::SpeedButton4Click()
{
    pickShippingStyle();
}

