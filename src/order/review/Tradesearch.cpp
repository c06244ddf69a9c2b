/*
 * Assembles an order list window on the shared OrderStageFrame: a spec describes the frame, then
 * the constructor adds this window's own buttons, filter nodes, mark boxes, log grid, pager and
 * menus. Controls that run operations start disabled and are bound once they exist, so the build
 * steps must precede the connecting and binding ones. The first page is queried in showStage(),
 * not in the constructor. The pager works on the pages object of ListView2, and both report back
 * through signals. The short handlers at the end pass menu and link clicks on to shared paths.
 */
#include "order/review/Tradesearch.h"

#include "order/review/OrderSearchConditions.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/Openers.h"
#include "ui/PagedList.h"
#include "ui/PagedListBar.h"
#include "ui/RecordGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tradesearch_detail {

// A free function, because the base class needs the finished spec before any member of the window
// exists.
OrderStageFrameSpec frame()
{
    OrderStageFrameSpec spec(OrderListProfile::Search, QStringLiteral("订单查询"), {1163, 512});
    spec.barHeight = 33;
    spec.searchKinds = QuickSearchKinds(OrderListProfile::Search);
    spec.kindKey = QStringLiteral("TradeSearch_SelIndex");
    spec.kindText = QStringLiteral("模糊查询 ");
    spec.kindWidth = 150;
    spec.kindVisibleItems = 18;
    spec.kindCompleter = true;
    spec.findWidth = 180;
    spec.findVisibleItems = 30;
    spec.queryName = "BitBtn1";
    // The panes keep no sizes of their own.
    spec.tree.sizes = {167, 996};
    // The two heights add up to the 512 given above (238 + 274), just as the tree split adds up to
    // 1163 (167 + 996). Change the frame size and these pairs together.
    spec.list.sizes = {238, 274};
    spec.goods.sizes = {670, 185};
    spec.listSpacing = 1;
    // The order of these entries matters: the header binds suiEdit3, suiEdit1 and suiEdit2 to
    // m_infoBoxes[0], [1] and [2], and the copy buttons by the same indexes. Swapping two entries
    // here without the header would leave the members pointing at the wrong boxes.
    spec.infoBoxes = {{QStringLiteral("网名："), "suiEdit3", 2, "SpeedButton7"},
                      {QStringLiteral("发货情况："), "suiEdit1", 3, "SpeedButton9"},
                      {QStringLiteral("原始单号："), "suiEdit2", 2, "SpeedButton6"}};
    spec.infoMargin = 1;
    spec.markStoredAsTyped = false;
    spec.moreName = "SpeedButton5";
    spec.enlargeName = "SpeedButton12";
    spec.secondTab = QStringLiteral("日志");
    spec.webTab = false;
    return spec;
}

// The button starts disabled and stays so until an operation is bound to it, so a click can't
// reach an operation that isn't there.
QPushButton *sideButton(QWidget *parent, const QString &text, const char *name)
{
    QPushButton *button = NewNamedButton(text, name, parent);
    button->setMinimumHeight(36);
    button->setEnabled(false);
    return button;
}

// Hidden explicitly, so showing the window doesn't reveal the box along with its parent.
QCheckBox *flagBox(QWidget *parent, const QString &text, const char *name, const char *colour)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
    box->setVisible(false);
    return box;
}

} // namespace tradesearch_detail

TForm_TradeSearch::TForm_TradeSearch(QWidget *owner)
    : OrderStageFrame(tradesearch_detail::frame(), owner)
{
    setObjectName(QStringLiteral("Form_TradeSearch"));
    QPalette shade = palette();
    shade.setColor(QPalette::Window, QColor(231, 231, 231));
    setPalette(shade);
    // Without this a plain child widget may not paint the Window colour set in its palette.
    setAutoFillBackground(true);
    buildBar();
    buildSide();
    buildMarkRow();
    buildLogAndPager();
    buildMenus();
    connectHandlers();
    // Binding comes after buildMenus(), which disables the operation entries; run earlier, it
    // would have null actions to work on.
    bindPrintingAndExport();
    bindOperation(N22, [this] { N22Click(); });
    bindOrderEdits();
    // Guarded on its own, since an exception leaving the constructor would mean no window at all.
    RunGuarded([this] { SetupColumns(); });
}

TForm_TradeSearch::~TForm_TradeSearch() = default;

void TForm_TradeSearch::buildBar()
{
    QWidget *bar = barLayout()->parentWidget();
    SpeedButton8 = NewFlatButton(QStringLiteral("高级"), "SpeedButton8", bar);
    SpeedButton8->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    // Index 3 counts from zero, so the button becomes the fourth item of the bar; the frame must
    // already have put its own items there. The two buttons below are appended at the end instead.
    barLayout()->insertWidget(3, SpeedButton8);
    SpeedButton1 = NewFlatButton(QStringLiteral("列表"), "SpeedButton1", bar);
    SpeedButton1->setVisible(false);
    SpeedButton3 = NewFlatButton(QStringLiteral("导出"), "SpeedButton3", bar);
    SpeedButton3->setEnabled(false);
    barLayout()->addWidget(SpeedButton1);
    barLayout()->addWidget(SpeedButton3);

    TreeView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TreeView1->setStyleSheet(QStringLiteral("QTreeWidget { background: rgb(216, 244, 245); }"));
    // The captions are narrow literals holding Chinese text, so they are decoded as UTF-8; a
    // Latin-1 conversion would garble them.
    const auto texts = [](std::initializer_list<const char *> captions) {
        QStringList list;
        for (const char *caption : captions)
            list.append(QString::fromUtf8(caption));
        return list;
    };
    AddTreeNodes(TreeView1,
                 {{QStringLiteral("全部"),
                   texts({"今天登记", "今天收款", "今天发货", "今天关闭", "昨天登记", "昨天收款",
                          "昨天发货", "昨天关闭", "本周登记", "本月登记", "本月外登记"})},
                  {QStringLiteral("状态"),
                   texts({"确认订单", "收款发货", "取消交易", "交易完成", "未发货同步"})},
                  {QStringLiteral("类别"), texts({"邮购销售", "现款销售"})},
                  {QStringLiteral("店铺"), {}}});
}

void TForm_TradeSearch::buildSide()
{
    using tradesearch_detail::sideButton;
    // With 2 pixels of margin on both sides, the fixed 136 leaves 132 for the buttons.
    auto *side = new QWidget(this);
    side->setFixedWidth(136);
    SpeedButton10 = sideButton(side, QStringLiteral("确认到款"), "SpeedButton10");
    suiButton1 = sideButton(side, QStringLiteral("退货入库"), "suiButton1");
    suiButton2 = sideButton(side, QStringLiteral("补偿退款"), "suiButton2");
    suiButton3 = sideButton(side, QStringLiteral("收应收款"), "suiButton3");
    SpeedButton4 = sideButton(side, QStringLiteral("返回处理"), "SpeedButton4");
    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(2, 2, 2, 2);
    for (QPushButton *button : {SpeedButton10, suiButton1, suiButton2, suiButton3})
        layout->addWidget(button);
    // The stretch takes the spare height, which keeps SpeedButton4 at the bottom, apart from the
    // other four.
    layout->addStretch();
    layout->addWidget(SpeedButton4);
    setSidePanel(side);
}

void TForm_TradeSearch::buildMarkRow()
{
    using tradesearch_detail::flagBox;
    suiCheckBox1 = flagBox(this, QStringLiteral("货品到达"), "suiCheckBox1", "blue");
    suiCheckBox2 = flagBox(this, QStringLiteral("收到好评"), "suiCheckBox2", "green");
    suiCheckBox3 = flagBox(this, QStringLiteral("给出好评"), "suiCheckBox3", "navy");
    suiCheckBox4 = flagBox(this, QStringLiteral("退货处理"), "suiCheckBox4", "maroon");
    suiCheckBox5 = flagBox(this, QStringLiteral("交易纠纷"), "suiCheckBox5", "red");
    for (QCheckBox *box : {suiCheckBox1, suiCheckBox2, suiCheckBox3, suiCheckBox4, suiCheckBox5})
        markRow()->addWidget(box);
    markRow()->addStretch();
}

void TForm_TradeSearch::buildLogAndPager()
{
    DBGrid4 = new RecordGrid(this);
    DBGrid4->setObjectName(QStringLiteral("DBGrid4"));
    DBGrid4->setColumns({{QStringLiteral("时间"), QStringLiteral("Time"), 240},
                         {QStringLiteral("用户"), QStringLiteral("User"), 65},
                         {QStringLiteral("事件"), QStringLiteral("Event"), 353}});
    DBGrid4->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // TabSheet2 must already have a layout from the frame, as the pointer is used unchecked.
    TabSheet2->layout()->addWidget(DBGrid4);

    Pager = new PagedListBar(&ListView2->pages(), nullptr, this);
    Pager->setObjectName(QStringLiteral("Pager"));
    Pager->setStyleSheet(QStringLiteral("QToolButton { color: blue; }"));
    setFoot(Pager);
}

void TForm_TradeSearch::buildMenus()
{
    // Member addresses are passed so that the call can fill them in; the code below uses these
    // pointers directly. The print submenu is added between the two batches to keep its place in
    // the menu.
    AddMenuEntries(PopupMenu1,
                   {{&N3, "N3", "选择"}, {}, {&N4, "N4", "显示明细"}, {&N22, "N22", "删除"}, {}});
    N34 = AddSubMenu(
        PopupMenu1, "N34", QStringLiteral("打印"),
        {{&N10, "N10", "发货单"}, {&N12, "N12", "货运单"}, {}, {&N37, "N37", "现款销售单"}});
    AddMenuEntries(PopupMenu1, {{&N42, "N42", "收应收款"},
                                {&N23, "N23", "反确认到款"},
                                {},
                                {&QQ1, "QQ1", "QQ交谈"},
                                {&N17, "N17", "旺旺交谈"},
                                {&Emailto1, "Emailto1", "发Email"},
                                {&N6, "N6", "发送短信"},
                                {},
                                {&N21, "N21", "订单源码"},
                                {&N15, "N15", "刷新毛利"},
                                {},
                                {&N8, "N8", "恢复交易"},
                                {&N14, "N14", "返回处理"},
                                {&N16, "N16", "重新同步发货"},
                                {},
                                {&N18, "N18", "配置显示列"},
                                {&N41, "N41", "保存表格布局"}});
    N16->setVisible(false);
    // Operations built later stay off until they are bound.
    for (QAction *pending :
         {N22, N10, N12, N37, N42, N23, QQ1, N17, Emailto1, N6, N21, N15, N8, N14, N16})
        pending->setEnabled(false);
    // Tested at this moment: the entry is enabled only if a detail opener is already installed.
    N4->setEnabled(Openers::tradeDetail().installed());

    AddMenuEntries(PopupMenu2, {{&Excel1, "Excel1", "导出到Excel"}, {&N38, "N38", "保存表格布局"}});
    Excel1->setEnabled(false);
}

void TForm_TradeSearch::connectHandlers()
{
    using W = TForm_TradeSearch;
    // Only entries that work without bindOperation() are listed here; the operation entries
    // disabled in buildMenus() are left out.
    bindHandlers<W>({{N3, &W::N3Click},
                     {N4, &W::N4Click},
                     {N18, &W::N18Click},
                     {N41, &W::N41Click},
                     {N38, &W::N38Click},
                     {SpeedButton8, &W::SpeedButton8Click}});
    N4->setEnabled(Openers::tradeDetail().installed());
    connect(PopupMenu1, &QMenu::aboutToShow, this, Guarded(this, &W::PopupMenu1Popup));
    connect(Pager, &PagedListBar::pageLoaded, this, Guarded(this, &W::pageLoaded));
    connect(ListView2, &OrderList::rowsLoaded, this, &W::listLoaded);
    connect(ListView2, &ListTable::selectionMoved, this, Guarded(this, &W::ListView2SelectItem));
    connect(ListView2, &ListTable::listDoubleClicked, this, Guarded(this, &W::ListView2DblClick));
    // Uses clicked rather than toggled, so setting a box from code with setChecked() doesn't run
    // its handler. The bool is the state after the click.
    const struct
    {
        QCheckBox *box;
        void (W::*handler)(bool);
    } flags[] = {{suiCheckBox1, &W::suiCheckBox1Click},
                 {suiCheckBox2, &W::suiCheckBox2Click},
                 {suiCheckBox3, &W::suiCheckBox3Click},
                 {suiCheckBox4, &W::suiCheckBox4Click},
                 {suiCheckBox5, &W::suiCheckBox5Click}};
    for (const auto &flag : flags)
        connect(flag.box, &QCheckBox::clicked, this, Guarded(this, flag.handler));
}

void TForm_TradeSearch::showStage()
{
    RunGuarded([this] { LoadGoodsColumnWidths(); });
    // The braces make an empty BoundSql and so pick the overload with a parameter, not
    // QueryFirstPage().
    QueryFirstPage({});
}

QString TForm_TradeSearch::statusPanelText(int panel) const
{
    return Pager->panelText(panel);
}

void TForm_TradeSearch::Label7Click()
{
    // Reruns the current page's SQL, so the condition in force is kept.
    LoadListRows();
}

void TForm_TradeSearch::N3Click()
{
    ListView2->tickSelected();
}

void TForm_TradeSearch::N4Click()
{
    // Takes the double-click path, telling it whether a row is current: row 0 gives true, -1 gives
    // false.
    ListView2DblClick(ListView2->currentRow() >= 0);
}

void TForm_TradeSearch::N14Click()
{
    // Goes through the button's operation, so the menu entry and SpeedButton4 can't drift apart.
    runOperation(SpeedButton4);
}
