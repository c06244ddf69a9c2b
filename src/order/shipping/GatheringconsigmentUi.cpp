// The shipping window's own controls and their layout.

#include "order/shipping/Gatheringconsigment.h"

#include "order/shipping/ShippingConditions.h"
#include "ui/DialogParts.h"
#include "ui/Openers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace gatheringconsigmentui_detail {

// A state box the user cannot change, with its coloured caption beside it.
QCheckBox *stateBox(QWidget *parent, QHBoxLayout *row, const char *name, const QString &caption,
                    const QString &colour, const QString &hint)
{
    // The box has no text of its own. The caption is a separate label so that it can be coloured
    // without a style sheet on the box, and both carry the hint so it shows over either one.
    auto *box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(hint);
    // Keeps the box out of the tab order and away from the keyboard.
    box->setFocusPolicy(Qt::NoFocus);
    auto *label = new QLabel(caption, parent);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    label->setToolTip(hint);
    row->addWidget(box);
    row->addWidget(label);
    return box;
}

} // namespace gatheringconsigmentui_detail

void TForm_gatheringconsigment::buildBar()
{
    SpeedButton4 = NewFlatButton(QStringLiteral("修改物流"), "SpeedButton4", this);
    SpeedButton8 = NewFlatButton(QStringLiteral("配货汇总单"), "SpeedButton8", this);
    SpeedButton19 = NewFlatButton(QStringLiteral("导出"), "SpeedButton19", this);
    // These two start greyed; the click handler of SpeedButton19 is attached in bindMenuTools.
    // SpeedButton4 is left enabled.
    SpeedButton8->setEnabled(false);
    SpeedButton19->setEnabled(false);
    for (QToolButton *button : {SpeedButton4, SpeedButton8, SpeedButton19})
        barLayout()->addWidget(button);

    // Hover effects need mouse moves without a pressed button. The underline makes the nodes look
    // like links, since one click on them loads a list.
    TreeView1->setMouseTracking(true);
    TreeView1->setStyleSheet(
        QStringLiteral("QTreeWidget::item:hover { color: blue; text-decoration: underline; }"));
    // The designed nodes come first; a click tells them from shops, marks and styles of the
    // same name.
    AddTreeNodes(TreeView1,
                 {{QStringLiteral("全部"), {}}, {QStringLiteral("状态"), StateTreeNodes()}});
    // Must run before the lazy roots are added: the loop tags every item present at that moment,
    // and nodeOf later reads the tag as "designed". Children that addTreeChildren creates never
    // get it.
    for (QTreeWidgetItemIterator node(TreeView1); *node; ++node)
        (*node)->setData(0, Qt::UserRole, true);
    // Added without children; TreeView1Click reads them when the root is first clicked, which
    // spares those reads while the window is being built.
    for (const QString &root : LazyTreeRoots())
        new QTreeWidgetItem(TreeView1, {root});
    // Opens the state nodes at once. The lazy roots have nothing to open yet, so addTreeChildren
    // expands them itself.
    TreeView1->expandAll();
}

// Builds the panel in two layers: a tab page with the printing buttons and the locate box, and
// below the tabs the confirm button, which stays visible whichever tab is in front.
void TForm_gatheringconsigment::buildSide()
{
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedWidth(140);
    BitBtn4 = NewNamedButton(QStringLiteral("货运单套打"), "BitBtn4", Panel2);
    suiButton1 = NewNamedButton(QStringLiteral("填写单号"), "suiButton1", Panel2);
    suiEdit2 = new QLineEdit(Panel2);
    suiEdit2->setObjectName(QStringLiteral("suiEdit2"));
    // The field is painted in the palette's button colour, so it blends with the panel yet still
    // follows the system theme.
    QPalette face = suiEdit2->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    suiEdit2->setPalette(face);
    BitBtn5 = NewNamedButton(QStringLiteral("打单配货"), "BitBtn5", Panel2);
    BitBtn2 = NewNamedButton(QStringLiteral("发货确认"), "BitBtn2", Panel2,
                             QStringLiteral("根据快递的回单回填邮资出库信息，结束交易流程"));
    // All four start disabled. suiEdit2KeyPress also goes through BitBtn2, by way of runOperation.
    for (QPushButton *pending : {BitBtn4, suiButton1, BitBtn5, BitBtn2})
        pending->setEnabled(false);

    auto *shipping = new QWidget(Panel2);
    // The buttons and the field were created as children of Panel2; adding them to this layout
    // makes them children of the tab page.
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
    // The stretch of 1 gives the tabs all spare height, so BitBtn2 keeps its own height at the
    // bottom edge.
    layout->addWidget(PageControl2, 1);
    layout->addWidget(BitBtn2);
    setSidePanel(Panel2);
}

void TForm_gatheringconsigment::buildMarkBar()
{
    using gatheringconsigmentui_detail::stateBox;
    // Without a completer the box does not finish typed text by itself, so a new mark that begins
    // like a listed one stays as typed.
    suiComboBox1->setCompleter(nullptr);
    suiComboBox1->setToolTip(QStringLiteral("输入/选择查询内容"));
    QHBoxLayout *row = markRow();
    row->addSpacing(12);
    // The four boxes are filled from the stored order in ShowSelectedOrderInfo. Their hints name
    // the button that changes the state, because ticking here stores nothing.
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
    // Takes the remaining width, which keeps the boxes together on the left.
    row->addStretch();
}

// The order menu is built in steps because the sub-menus sit between its entries: the order of the
// calls is the order on screen.
void TForm_gatheringconsigment::buildMenus()
{
    // Each entry is given the address of its member, which is filled here. The loops that disable
    // entries must therefore come after these calls, or they would use unset pointers.
    AddMenuEntries(PopupMenu1, {{&N11, "N11", "选择"},
                                {},
                                {&N4, "N4", "交易明细"},
                                {&N31, "N31", "预估毛利"},
                                {&N01, "N01", "0笔历史业务"},
                                {},
                                {&N58, "N58", "刷新毛利"},
                                {&N46, "N46", "刷新重量"},
                                {}});
    N18 = AddSubMenu(PopupMenu1, "N18", QStringLiteral("打印"),
                     {{&N21, "N21", "发货单"}, {&N23, "N23", "打印货运单"}});
    N19 = AddSubMenu(PopupMenu1, "N19", QStringLiteral("联系"),
                     {{&N25, "N25", "交易提醒"},
                      {&N26, "N26", "收款通知"},
                      {&N27, "N27", "发货通知"},
                      {&QQ1, "QQ1", "QQ交谈"},
                      {&N28, "N28", "旺旺交谈"},
                      {&N6, "N6", "发送短信"}});
    AddMenuEntries(PopupMenu1, {{},
                                {&N34, "N34", "订单源码"},
                                {},
                                {&N1, "N1", "返回上一阶段"},
                                {&N12, "N12", "代销发货"},
                                {},
                                {&N48, "N48", "退款记账"},
                                {},
                                {&N7, "N7", "配置显示列"},
                                {&N8, "N8", "保存表格布局"}});
    // Entries start disabled here, and bindMenuTools and bindContactTools attach their handlers.
    // Some of those depend on an installed opener: without the bulk SMS window, for instance, N6
    // gets no handler.
    for (QAction *pending :
         {N11, N31, N01, N58, N46, N21, N23, N25, N26, N27, QQ1, N28, N6, N34, N1, N12, N48})
        pending->setEnabled(false);
    // The detail entry does not wait for a binding; it depends only on whether the detail window
    // is installed.
    N4->setEnabled(Openers::tradeDetail().installed());

    AddMenuEntries(PopupMenu2, {{&N51, "N51", "上移"},
                                {&N52, "N52", "下移"},
                                {&N45, "N45", "货品资料"},
                                {},
                                {&Excel1, "Excel1", "导出到Excel"},
                                {},
                                {&N56, "N56", "保存表格布局"}});
    // N56 is left out of this list and stays usable, as it only saves the column widths of the
    // goods list.
    for (QAction *pending : {N51, N52, N45, Excel1})
        pending->setEnabled(false);
}
