// The shipping window's controls and their layout.

#include "order/shipping/Gatheringconsigment.h"

#include "order/review/OrderGoodsList.h"
#include "order/review/OrderWindowParts.h"
#include "order/shipping/ShippingConditions.h"
#include "ui/Openers.h"
#include "ui/DialogParts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace gatheringconsigmentui_detail {

QLineEdit *readOnlyBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    return box;
}

// A state box the user cannot change, with its coloured caption beside it.
QCheckBox *stateBox(QWidget *parent, QHBoxLayout *row, const char *name, const QString &caption,
                    const QString &colour, const QString &hint)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(hint);
    box->setFocusPolicy(Qt::NoFocus);
    auto *label = new QLabel(caption, parent);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    label->setToolTip(hint);
    row->addWidget(box);
    row->addWidget(label);
    return box;
}

} // namespace gatheringconsigmentui_detail

void TForm_gatheringconsigment::buildUi()
{
    buildTopBar();
    buildTree();
    buildSide();
    buildCentre();
    buildMenus();
}

void TForm_gatheringconsigment::buildTopBar()
{
    using namespace gatheringconsigmentui_detail;
    ComboBox1 = NewTypingBox("ComboBox1", this);
    ComboBox1->setCompleter(nullptr);
    ComboBox1->setMaxVisibleItems(20);
    ComboBox1->setToolTip(QStringLiteral("选择查询条件"));
    ComboBox1->addItems(ShippingSearchModes());
    ComboBox1->setMinimumWidth(160);
    Edit_Find = NewTypingBox("Edit_Find", this);
    Edit_Find->setMinimumWidth(160);
    BitBtn7 = NewNamedButton(QStringLiteral("查询"), "BitBtn7", this);
    Label7 = NewLinkButton(QStringLiteral("刷新"), "Label7", this);
    Label6 = NewLinkButton(QStringLiteral("全选"), "Label6", this);
    Label8 = NewLinkButton(QStringLiteral("反选"), "Label8", this);
    SpeedButton4 = NewFlatButton(QStringLiteral("修改物流"), "SpeedButton4", this);
    SpeedButton8 = NewFlatButton(QStringLiteral("配货汇总单"), "SpeedButton8", this);
    SpeedButton19 = NewFlatButton(QStringLiteral("导出"), "SpeedButton19", this);
    SpeedButton8->setEnabled(false);
    SpeedButton19->setEnabled(false);
}

void TForm_gatheringconsigment::buildTree()
{
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setMouseTracking(true);
    TreeView1->setStyleSheet(
        QStringLiteral("QTreeWidget::item:hover { color: blue; text-decoration: underline; }"));
    // The designed nodes come first; a click tells them from shops, marks and styles of the
    // same name.
    const auto designed = [](QTreeWidgetItem *item) {
        item->setData(0, Qt::UserRole, true);
        return item;
    };
    designed(new QTreeWidgetItem(TreeView1, {QStringLiteral("全部")}));
    QTreeWidgetItem *states = designed(new QTreeWidgetItem(TreeView1, {QStringLiteral("状态")}));
    for (const QString &state : StateTreeNodes())
        designed(new QTreeWidgetItem(states, {state}));
}

void TForm_gatheringconsigment::buildSide()
{
    using namespace gatheringconsigmentui_detail;
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedWidth(140);
    BitBtn4 = NewNamedButton(QStringLiteral("货运单套打"), "BitBtn4", Panel2);
    suiButton1 = NewNamedButton(QStringLiteral("填写单号"), "suiButton1", Panel2);
    suiEdit2 = new QLineEdit(Panel2);
    suiEdit2->setObjectName(QStringLiteral("suiEdit2"));
    QPalette face = suiEdit2->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    suiEdit2->setPalette(face);
    BitBtn5 = NewNamedButton(QStringLiteral("打单配货"), "BitBtn5", Panel2);
    BitBtn2 = NewNamedButton(QStringLiteral("发货确认"), "BitBtn2", Panel2,
                             QStringLiteral("根据快递的回单回填邮资出库信息，结束交易流程"));
    for (QPushButton *pending : {BitBtn4, suiButton1, BitBtn5, BitBtn2})
        pending->setEnabled(false);

    auto *shipping = new QWidget(Panel2);
    auto *shippingLayout = new QVBoxLayout(shipping);
    shippingLayout->setContentsMargins(2, 4, 2, 4);
    shippingLayout->addWidget(BitBtn4);
    shippingLayout->addWidget(suiButton1);
    shippingLayout->addSpacing(8);
    shippingLayout->addWidget(new QLabel(QStringLiteral("订单/货运单号定位："), shipping));
    shippingLayout->addWidget(suiEdit2);
    shippingLayout->addSpacing(8);
    shippingLayout->addWidget(BitBtn5);
    shippingLayout->addStretch();
    PageControl2 = new QTabWidget(Panel2);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    PageControl2->addTab(shipping, QStringLiteral("发货"));

    auto *layout = new QVBoxLayout(Panel2);
    layout->setContentsMargins(2, 0, 2, 2);
    layout->addWidget(PageControl2, 1);
    layout->addWidget(BitBtn2);
}

QWidget *TForm_gatheringconsigment::buildInfoBar()
{
    using namespace gatheringconsigmentui_detail;
    Panel9 = new QWidget(this);
    Panel9->setObjectName(QStringLiteral("Panel9"));
    Panel9->setStyleSheet(QStringLiteral("QWidget#Panel9 { background: rgb(255, 255, 225); }"));
    suiEdit3 = readOnlyBox(Panel9, "suiEdit3");
    suiEdit1 = readOnlyBox(Panel9, "suiEdit1");
    suiEdit5 = readOnlyBox(Panel9, "suiEdit5");
    suiEdit4 = readOnlyBox(Panel9, "suiEdit4");
    SpeedButton14 = NewFlatButton(QStringLiteral("<<复制"), "SpeedButton14", Panel9);
    SpeedButton15 = NewFlatButton(QStringLiteral("<<复制"), "SpeedButton15", Panel9);
    SpeedButton3 = NewFlatButton(QStringLiteral("<<复制"), "SpeedButton3", Panel9);
    auto *row = new QHBoxLayout(Panel9);
    row->setContentsMargins(2, 2, 2, 2);
    row->addWidget(new QLabel(QStringLiteral("网名："), Panel9));
    row->addWidget(suiEdit3, 2);
    row->addWidget(SpeedButton14);
    row->addWidget(new QLabel(QStringLiteral("发货情况："), Panel9));
    row->addWidget(suiEdit1, 3);
    row->addWidget(SpeedButton15);
    row->addWidget(new QLabel(QStringLiteral("货运单号："), Panel9));
    row->addWidget(suiEdit5, 2);
    row->addWidget(SpeedButton3);
    row->addWidget(new QLabel(QStringLiteral("关联套餐："), Panel9));
    row->addWidget(suiEdit4, 2);
    return Panel9;
}

QWidget *TForm_gatheringconsigment::buildMarkBar()
{
    using gatheringconsigmentui_detail::stateBox;
    Panel7 = new QWidget(this);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    suiComboBox1 = NewTypingBox("suiComboBox1", Panel7);
    suiComboBox1->setCompleter(nullptr);
    suiComboBox1->setMinimumWidth(120);
    suiComboBox1->setToolTip(QStringLiteral("输入/选择查询内容"));
    auto *row = new QHBoxLayout(Panel7);
    row->setContentsMargins(2, 2, 2, 2);
    row->addWidget(new QLabel(QStringLiteral("标记："), Panel7));
    row->addWidget(suiComboBox1);
    row->addSpacing(12);
    suiCheckBox1 =
        stateBox(Panel7, row, "suiCheckBox1", QStringLiteral("已收款"), QStringLiteral("green"),
                 QStringLiteral("该状态不能修改，要修改请点击“收到货款”按钮"));
    suiCheckBox2 =
        stateBox(Panel7, row, "suiCheckBox2", QStringLiteral("已配货"), QStringLiteral("teal"),
                 QStringLiteral("该状态不能修改，要修改请点击“打单配货”按钮"));
    suiCheckBox3 =
        stateBox(Panel7, row, "suiCheckBox3", QStringLiteral("已出库"), QStringLiteral("blue"),
                 QStringLiteral("该状态不能修改，要修改请点击“发货出库”按钮"));
    suiCheckBox4 =
        stateBox(Panel7, row, "suiCheckBox4", QStringLiteral("快递代收"), QStringLiteral("maroon"),
                 QStringLiteral("该状态不能修改，要修改请点击“发货出库”按钮"));
    row->addStretch();
    return Panel7;
}

QWidget *TForm_gatheringconsigment::buildLowerPane()
{
    ListView1 = new OrderGoodsList(OrderListProfile::Shipping, this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    const RemarksPane notes = NewRemarksPane(this, "SpeedButton7", "SpeedButton22");
    Memo1 = notes.memo;
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SpeedButton7 = notes.moreButton;
    SpeedButton22 = notes.enlargeButton;
    notes.buttonRow->addStretch();
    Panel4 = notes.pane;
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Splitter2 = NewPaneSplitter(Qt::Horizontal, ListView1, Panel4, 0, {600, 185}, this);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));

    TabSheet1 = NewTabPage("TabSheet1", Splitter2, this);
    TabSheet2 = NewTabPage("TabSheet2", nullptr, this);
    PageControl1 = NewGoodsTabs(TabSheet1, TabSheet2, QStringLiteral("订单检视"), this);

    StatusBar1 = NewPanelStatusBar({120, 120, 120, 50}, 3, m_panels, this);
    panel = NewStackedPane(PageControl1, StatusBar1, this);
    panel->setObjectName(QStringLiteral("panel"));
    return panel;
}

void TForm_gatheringconsigment::buildCentre()
{
    ListView2 = new OrderList(OrderListProfile::Shipping, this);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->Stage = ShippingStage;

    auto *upper = new QWidget(this);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->setSpacing(1);
    upperLayout->addWidget(ListView2, 1);
    upperLayout->addWidget(buildInfoBar());
    upperLayout->addWidget(buildMarkBar());

    Splitter1 = NewPaneSplitter(Qt::Vertical, upper, buildLowerPane(), 0, {300, 180}, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));

    auto *centre = new QWidget(this);
    auto *centreLayout = new QHBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->addWidget(Splitter1, 1);
    centreLayout->addWidget(Panel2);

    Splitter4 = NewPaneSplitter(Qt::Horizontal, TreeView1, centre, 1, {130, 860}, this);
    Splitter4->setObjectName(QStringLiteral("Splitter4"));

    auto *bar = new QHBoxLayout;
    bar->addWidget(ComboBox1);
    bar->addWidget(Edit_Find);
    bar->addWidget(BitBtn7);
    bar->addWidget(Label7);
    bar->addWidget(Label6);
    bar->addWidget(Label8);
    bar->addStretch();
    bar->addWidget(SpeedButton4);
    bar->addWidget(SpeedButton8);
    bar->addWidget(SpeedButton19);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(bar);
    layout->addWidget(Splitter4, 1);
}

void TForm_gatheringconsigment::buildMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N11 = NewNamedAction(PopupMenu1, QStringLiteral("选择"), "N11");
    PopupMenu1->addSeparator();
    N4 = NewNamedAction(PopupMenu1, QStringLiteral("交易明细"), "N4");
    N31 = NewNamedAction(PopupMenu1, QStringLiteral("预估毛利"), "N31");
    N01 = NewNamedAction(PopupMenu1, QStringLiteral("0笔历史业务"), "N01");
    PopupMenu1->addSeparator();
    N58 = NewNamedAction(PopupMenu1, QStringLiteral("刷新毛利"), "N58");
    N46 = NewNamedAction(PopupMenu1, QStringLiteral("刷新重量"), "N46");
    PopupMenu1->addSeparator();
    N18 = PopupMenu1->addMenu(QStringLiteral("打印"));
    N18->setObjectName(QStringLiteral("N18"));
    N21 = NewNamedAction(N18, QStringLiteral("发货单"), "N21");
    N23 = NewNamedAction(N18, QStringLiteral("打印货运单"), "N23");
    N19 = PopupMenu1->addMenu(QStringLiteral("联系"));
    N19->setObjectName(QStringLiteral("N19"));
    N25 = NewNamedAction(N19, QStringLiteral("交易提醒"), "N25");
    N26 = NewNamedAction(N19, QStringLiteral("收款通知"), "N26");
    N27 = NewNamedAction(N19, QStringLiteral("发货通知"), "N27");
    QQ1 = NewNamedAction(N19, QStringLiteral("QQ交谈"), "QQ1");
    N28 = NewNamedAction(N19, QStringLiteral("旺旺交谈"), "N28");
    N6 = NewNamedAction(N19, QStringLiteral("发送短信"), "N6");
    PopupMenu1->addSeparator();
    N34 = NewNamedAction(PopupMenu1, QStringLiteral("订单源码"), "N34");
    PopupMenu1->addSeparator();
    N1 = NewNamedAction(PopupMenu1, QStringLiteral("返回上一阶段"), "N1");
    N12 = NewNamedAction(PopupMenu1, QStringLiteral("代销发货"), "N12");
    PopupMenu1->addSeparator();
    N48 = NewNamedAction(PopupMenu1, QStringLiteral("退款记账"), "N48");
    PopupMenu1->addSeparator();
    N7 = NewNamedAction(PopupMenu1, QStringLiteral("配置显示列"), "N7");
    N8 = NewNamedAction(PopupMenu1, QStringLiteral("保存表格布局"), "N8");
    for (QAction *pending :
         {N11, N31, N01, N58, N46, N21, N23, N25, N26, N27, QQ1, N28, N6, N34, N1, N12, N48})
        pending->setEnabled(false);
    N4->setEnabled(Openers::tradeDetail().installed());

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    N51 = NewNamedAction(PopupMenu2, QStringLiteral("上移"), "N51");
    N52 = NewNamedAction(PopupMenu2, QStringLiteral("下移"), "N52");
    N45 = NewNamedAction(PopupMenu2, QStringLiteral("货品资料"), "N45");
    PopupMenu2->addSeparator();
    Excel1 = NewNamedAction(PopupMenu2, QStringLiteral("导出到Excel"), "Excel1");
    PopupMenu2->addSeparator();
    N56 = NewNamedAction(PopupMenu2, QStringLiteral("保存表格布局"), "N56");
    for (QAction *pending : {N51, N52, N45, Excel1})
        pending->setEnabled(false);

}
