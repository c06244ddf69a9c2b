/*
 * Assembles the order review window on top of OrderStageFrame and connects its controls. The
 * constructor first creates the bar, side buttons, mark row and menus, many of them disabled, and
 * then attaches the operations, so the build methods have to run before the bind methods. Showing
 * the stage and pressing F8 both list it through QueryStagePage with the plain stage condition.
 * From there the list's own signals carry control on: loaded rows go to listLoaded and a moved
 * selection to ListView2SelectItem.
 */
#include "order/review/Contact.h"

#include "core/DataHelpers.h"
#include "order/review/OrderGoodsList.h"
#include "order/review/OrderListData.h"
#include "order/review/OrderSearchConditions.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/Openers.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace contact_detail {

// Runs before the base class is constructed, so it is a free function that uses no member of the
// window. The order of infoBoxes matters: Contact.h binds suiEdit1 to suiEdit3 and the two copy
// buttons to the frame's arrays by index, so swapping entries here would make those names refer to
// other boxes. The third box names no copy button.
OrderStageFrameSpec frame()
{
    OrderStageFrameSpec spec(OrderListProfile::Review, QStringLiteral("订单审核"), {990, 464});
    spec.tree = {"Splitter3", {121, 860}, QStringLiteral("Contact_Left")};
    spec.list = {"Splitter1", {280, 177}, QStringLiteral("Contact_Bottom")};
    spec.goods = {"Splitter2", {600, 185}, QStringLiteral("Contact_Memo")};
    spec.tickAllName = "Label5";
    spec.invertName = "Label6";
    spec.searchKinds = QuickSearchKinds(OrderListProfile::Review);
    spec.kindKey = QStringLiteral("Contact_SelIndex");
    spec.kindHint = QStringLiteral("选择查询条件");
    spec.infoBoxes = {{QStringLiteral("网名："), "suiEdit1", 2, "SpeedButton14"},
                      {QStringLiteral("原始单号："), "suiEdit2", 2, "SpeedButton15"},
                      {QStringLiteral("关联套餐："), "suiEdit3", 1, nullptr, true}};
    return spec;
}

QLabel *colouredLabel(QWidget *parent, const QString &text, const QString &colour)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    return label;
}

} // namespace contact_detail

TForm_contact::TForm_contact(QWidget *owner)
    : OrderStageFrame(contact_detail::frame(), owner)
{
    setObjectName(QStringLiteral("Form_contact"));
    // The bind methods copy the control pointers into their tables, and those pointers are null
    // until the build methods have set them. A new control therefore has to be created before the
    // method that binds it runs.
    buildBar();
    buildSide();
    buildMarkRow();
    buildMenus();
    StatusBar1 = newStatusBar({120, 120}, -1);
    setFoot(StatusBar1);
    connectHandlers();
    bindMergeAndSplit();
    bindExports();
    bindSettleAndCancel();
    bindOrderEdits();
    bindContact();
    // An exception leaving the constructor would abandon the whole window, so the column widths
    // are loaded inside RunGuarded.
    RunGuarded([this] { LoadGoodsColumnWidths(); });
}

TForm_contact::~TForm_contact() = default;

void TForm_contact::buildBar()
{
    SpeedButton18 = NewFlatButton(QStringLiteral("无效货品汇总"), "SpeedButton18", this);
    SpeedButton11 = NewFlatButton(QStringLiteral("短信"), "SpeedButton11", this,
                                  QStringLiteral("手机短信联系客户"));
    SpeedButton6 =
        NewFlatButton(QStringLiteral("QQ"), "SpeedButton6", this, QStringLiteral("用QQ和客户交谈"));
    SpeedButton9 = NewFlatButton(QStringLiteral("旺旺"), "SpeedButton9", this,
                                 QStringLiteral("用旺旺和客户交谈"));
    SpeedButton19 = NewFlatButton(QStringLiteral("导出"), "SpeedButton19", this);
    // These wait for the bind methods called later in the constructor. SpeedButton18 may stay
    // disabled even then, because bindOrderEdits binds it only when its opener is installed.
    for (QToolButton *pending :
         {SpeedButton18, SpeedButton11, SpeedButton6, SpeedButton9, SpeedButton19}) {
        pending->setEnabled(false);
        barLayout()->addWidget(pending);
    }

    TreeView1->setRootIsDecorated(false);
    TreeView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TreeView1->setStyleSheet(QStringLiteral("QTreeWidget { background: rgb(216, 244, 245); }"));
    AddTreeNodes(TreeView1,
                 {{QStringLiteral("全部"),
                   {QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("本周"),
                    QStringLiteral("本月"), QStringLiteral("更早")}},
                  {QStringLiteral("异常"),
                   {QStringLiteral("库存不足"), QStringLiteral("关联套餐"),
                    QStringLiteral("货运方式误"), QStringLiteral("同名未合并")}},
                  {QStringLiteral("店铺"), {}},
                  {QStringLiteral("订单标记"), {}}});
}

void TForm_contact::buildSide()
{
    SpeedButton3 = NewNamedButton(QStringLiteral("修改订单"), "SpeedButton3", this);
    suiButton4 = NewNamedButton(QStringLiteral("修改物流"), "suiButton4", this);
    suiButton1 = NewNamedButton(QStringLiteral("合并定单"), "suiButton1", this);
    SpeedButton25 = NewFlatButton(QStringLiteral("自动合并"), "SpeedButton25", this);
    suiButton3 = NewNamedButton(QStringLiteral("拆分订单"), "suiButton3", this);
    SpeedButton5 = NewNamedButton(QStringLiteral("交易取消"), "SpeedButton5", this);
    suiButton2 = NewNamedButton(QStringLiteral("审核结算"), "suiButton2", this,
                                QStringLiteral("转到下个阶段:发货出库"));
    // Cancel and settle at the foot.
    auto *side = new QWidget(this);
    side->setFixedWidth(136);
    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(2, 2, 2, 2);
    // The list type is spelled out because the buttons mix QPushButton and QToolButton pointers,
    // from which a plain braced list cannot deduce a common type.
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             SpeedButton3, suiButton4, suiButton1, SpeedButton25, suiButton3, SpeedButton5,
             suiButton2}) {
        button->setEnabled(false);
        layout->addWidget(button);
    }
    // Five buttons take layout indexes 0 to 4, so a stretch at index 5 pushes SpeedButton5 and
    // suiButton2 to the bottom. Adding or removing a button above them means changing this index
    // too.
    layout->insertStretch(5);
    setSidePanel(side);
}

void TForm_contact::buildMarkRow()
{
    using contact_detail::colouredLabel;
    // The check boxes carry no text; their captions are separate labels so that they can be
    // coloured. A click on a caption therefore does not toggle the box.
    suiCheckBox2 = new QCheckBox(this);
    suiCheckBox2->setObjectName(QStringLiteral("suiCheckBox2"));
    suiCheckBox4 = new QCheckBox(this);
    suiCheckBox4->setObjectName(QStringLiteral("suiCheckBox4"));
    suiCheckBox4->setEnabled(false);
    SpeedButton20 = NewFlatButton(QStringLiteral("预估毛利"), "SpeedButton20", this,
                                  QStringLiteral("估算毛利"));
    SpeedButton12 = NewFlatButton(QStringLiteral("批量取消"), "SpeedButton12", this,
                                  QStringLiteral("批量取消交易"));
    SpeedButton20->setEnabled(false);
    SpeedButton12->setEnabled(false);
    markRow()->addWidget(suiCheckBox2);
    markRow()->addWidget(colouredLabel(this, QStringLiteral("未人工确认"), QStringLiteral("blue")));
    markRow()->addWidget(suiCheckBox4);
    markRow()->addWidget(colouredLabel(this, QStringLiteral("已收款"), QStringLiteral("green")));
    markRow()->addStretch();
    markRow()->addWidget(SpeedButton20);
    markRow()->addWidget(SpeedButton12);

    ListView1->setToolTip(
        QStringLiteral("红字：售价低于成本价，握手：代销货品，灯泡：库存不足，红叉 ：无效货品"));
}

void TForm_contact::buildMenus()
{
    // The addresses of the members are passed so that each created action lands in its member; the
    // lines after the two calls already use them.
    AddMenuEntries(PopupMenu1, {{&N14, "N14", "选择"},
                                {},
                                {&N4, "N4", "交易明细"},
                                {&N22, "N22", "预估毛利"},
                                {&N31, "N31", "刷新重量"},
                                {&N01, "N01", "0笔历史业务"},
                                {},
                                {&N6, "N6", "发送短信"},
                                {&N7, "N7", "成交通知"},
                                {&N8, "N8", "修改订单"},
                                {&N9, "N9", "交易提醒"},
                                {&N10, "N10", "取消交易"},
                                {},
                                {&N1, "N1", "配置显示列"},
                                {&N2, "N2", "保存表格布局"}});
    AddMenuEntries(PopupMenu2, {{&N33, "N33", "上移"},
                                {&N34, "N34", "下移"},
                                {&N39, "N39", "货品资料"},
                                {},
                                {&Excel1, "Excel1", "导出到Excel"},
                                {},
                                {&N40, "N40", "保存表格布局"}});
    // N14, N1, N2, N39 and N40 are left out because connectHandlers binds them without any
    // condition. N4 depends on its opener and is set separately below.
    for (QAction *pending : {N22, N31, N01, N6, N7, N8, N9, N10, N33, N34, Excel1})
        pending->setEnabled(false);
    N4->setEnabled(Openers::tradeDetail().installed());
}

void TForm_contact::connectHandlers()
{
    using W = TForm_contact;
    bindHandlers<W>(
        {{N14, &W::N14Click}, {N1, &W::N1Click}, {N2, &W::N2Click}, {N40, &W::N40Click}});
    bindOperation(N39, [this] { showSelectedGoods(); });
    // The menu entry takes the path of a double click. The handler's argument says whether a row
    // was hit, so true is passed in place of the checked flag that triggered() delivers.
    connect(N4, &QAction::triggered, this,
            [this] { RunGuarded([this] { ListView2DblClick(true); }); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, Guarded(this, &W::PopupMenu1Popup));
    connect(PopupMenu2, &QMenu::aboutToShow, this, &W::PopupMenu2Popup);
    connect(ListView2, &OrderList::rowsLoaded, this, &W::listLoaded);
    connect(ListView2, &ListTable::selectionMoved, this, Guarded(this, &W::ListView2SelectItem));
    connect(ListView2, &ListTable::listDoubleClicked, this, Guarded(this, &W::ListView2DblClick));
    // clicked() fires for the user's clicks but not for setChecked(), so code that sets the box
    // does not run the handler. toggled() would fire in both cases.
    connect(suiCheckBox2, &QCheckBox::clicked, this, Guarded(this, &W::suiCheckBox2Click));
}

// The columns are set up before the query so that the rows arrive in a prepared list. The stage is
// bound as a parameter, not pasted into the condition.
void TForm_contact::showStage()
{
    SetupColumns();
    QueryStagePage({QStringLiteral("TradeStatus=?"), {ListView2->Stage()}});
}

void TForm_contact::keyPressEvent(QKeyEvent *event)
{
    // A first press of F8 lists the whole stage again; the key goes on to the main window.
    if (event->key() == Qt::Key_F8 && !event->isAutoRepeat()) {
        RunGuarded([this] {
            QueryStagePage({QStringLiteral("TradeStatus=?"), {ListView2->Stage()}});
        });
        Edit_Find->setFocus();
    }
    OrderStageFrame::keyPressEvent(event);
}

// Reloads the rows by the same call that follows a split or a merge that was not carried out.
void TForm_contact::Label7Click()
{
    LoadListRows();
}

void TForm_contact::N14Click()
{
    ListView2->tickSelected();
}

void TForm_contact::PopupMenu1Popup()
{
    // Read again at each opening, since the opener may be installed after this window was built.
    // It stands before the early return, so N4 is up to date even when no order is current.
    N4->setEnabled(Openers::tradeDetail().installed());
    const QString key = ListView2->currentKey();
    if (ListView2->currentRow() < 0)
        return;
    // The count is looked up each time the menu opens, for the current order only: a count of 3
    // gives "3笔历史业务".
    N01->setText(QString::number(CustomerHistoryCount(key)) + QStringLiteral("笔历史业务"));
}

void TForm_contact::PopupMenu2Popup()
{
    const bool onLine = ListView1->selectedLine() >= 0;
    enableOperation(N33, onLine);
    enableOperation(N34, onLine);
}
