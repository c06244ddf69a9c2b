#include "order/review/Tradesearch.h"

#include "order/review/OrderGoodsList.h"
#include "order/review/OrderSearchConditions.h"
#include "order/review/OrderWindowParts.h"
#include "ui/Guarded.h"
#include "ui/Openers.h"
#include "ui/PagedList.h"
#include "ui/PagedListBar.h"
#include "ui/RecordGrid.h"
#include "ui/DialogParts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPalette>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tradesearch_detail {

const QString Caption = QStringLiteral("订单查询");

QPushButton *sideButton(QWidget *parent, const QString &text, const char *name)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumHeight(36);
    return button;
}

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
    : QWidget(owner)
{
    setObjectName(QStringLiteral("Form_TradeSearch"));
    setWindowTitle(tradesearch_detail::Caption);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, QColor(231, 231, 231));
    setPalette(shade);
    setAutoFillBackground(true);
    resize(1163, 512);
    buildUi();
    connectHandlers();
    bindPrintingAndExport();
    bindOperation(N22, [this] { N22Click(); });
    bindOrderEdits();
    FormCreate();
}

TForm_TradeSearch::~TForm_TradeSearch() = default;

void TForm_TradeSearch::buildUi()
{
    QWidget *bar = buildTopBar();
    buildTree();
    QWidget *side = buildSideButtons();
    QWidget *centre = buildCentre();
    buildMenus();

    auto *middle = new QWidget(this);
    auto *middleLayout = new QHBoxLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    middleLayout->addWidget(centre, 1);
    middleLayout->addWidget(side);
    QSplitter *splitter = NewPaneSplitter(Qt::Horizontal, TreeView1, middle, 1, {167, 996}, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(bar);
    layout->addWidget(splitter, 1);
}

QWidget *TForm_TradeSearch::buildTopBar()
{
    using namespace tradesearch_detail;
    auto *bar = new QWidget(this);
    bar->setFixedHeight(33);
    ComboBox1 = NewTypingBox("ComboBox1", bar);
    ComboBox1->setMaxVisibleItems(18);
    ComboBox1->addItems(QuickSearchKinds(OrderListProfile::Search));
    ComboBox1->setEditText(QStringLiteral("模糊查询 "));
    ComboBox1->setMinimumWidth(150);
    Edit_Find = NewTypingBox("Edit_Find", bar);
    Edit_Find->setCompleter(nullptr);
    Edit_Find->setMaxVisibleItems(30);
    Edit_Find->setMinimumWidth(180);
    BitBtn1 = new QPushButton(QStringLiteral("查询"), bar);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    SpeedButton8 = NewFlatButton(QStringLiteral("高级"), "SpeedButton8", bar);
    SpeedButton8->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    Label7 = NewLinkButton(QStringLiteral("刷新"), "Label7", bar);
    Label6 = NewLinkButton(QStringLiteral("全选"), "Label6", bar);
    Label8 = NewLinkButton(QStringLiteral("反选"), "Label8", bar);
    SpeedButton1 = NewFlatButton(QStringLiteral("列表"), "SpeedButton1", bar);
    SpeedButton1->setVisible(false);
    SpeedButton3 = NewFlatButton(QStringLiteral("导出"), "SpeedButton3", bar);
    SpeedButton3->setEnabled(false);

    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : std::initializer_list<QWidget *>{ComboBox1, Edit_Find, BitBtn1,
                                                            SpeedButton8, Label7, Label6, Label8})
        layout->addWidget(widget);
    layout->addStretch();
    layout->addWidget(SpeedButton1);
    layout->addWidget(SpeedButton3);
    return bar;
}

void TForm_TradeSearch::buildTree()
{
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setStyleSheet(QStringLiteral("QTreeWidget { background: rgb(216, 244, 245); }"));
    const auto node = [this](const char *text, std::initializer_list<const char *> children) {
        auto *item = new QTreeWidgetItem(TreeView1, {QString::fromUtf8(text)});
        for (const char *child : children)
            new QTreeWidgetItem(item, {QString::fromUtf8(child)});
    };
    node("全部", {"今天登记", "今天收款", "今天发货", "今天关闭", "昨天登记", "昨天收款",
                  "昨天发货", "昨天关闭", "本周登记", "本月登记", "本月外登记"});
    node("状态", {"确认订单", "收款发货", "取消交易", "交易完成", "未发货同步"});
    node("类别", {"邮购销售", "现款销售"});
}

QWidget *TForm_TradeSearch::buildSideButtons()
{
    using namespace tradesearch_detail;
    auto *side = new QWidget(this);
    side->setFixedWidth(136);
    SpeedButton10 = sideButton(side, QStringLiteral("确认到款"), "SpeedButton10");
    suiButton1 = sideButton(side, QStringLiteral("退货入库"), "suiButton1");
    suiButton2 = sideButton(side, QStringLiteral("补偿退款"), "suiButton2");
    suiButton3 = sideButton(side, QStringLiteral("收应收款"), "suiButton3");
    SpeedButton4 = sideButton(side, QStringLiteral("返回处理"), "SpeedButton4");
    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(2, 2, 2, 2);
    for (QPushButton *button : {SpeedButton10, suiButton1, suiButton2, suiButton3}) {
        button->setEnabled(false);
        layout->addWidget(button);
    }
    layout->addStretch();
    SpeedButton4->setEnabled(false);
    layout->addWidget(SpeedButton4);
    return side;
}

QWidget *TForm_TradeSearch::buildCentre()
{
    using namespace tradesearch_detail;
    ListView2 = new OrderList(OrderListProfile::Search, this);
    ListView2->setObjectName(QStringLiteral("ListView2"));

    // The current-order strip.
    const auto edit = [this](const char *name) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    suiEdit3 = edit("suiEdit3");
    suiEdit1 = edit("suiEdit1");
    suiEdit2 = edit("suiEdit2");
    SpeedButton7 = NewFlatButton(QStringLiteral("<<复制"), "SpeedButton7", this);
    SpeedButton9 = NewFlatButton(QStringLiteral("<<复制"), "SpeedButton9", this);
    SpeedButton6 = NewFlatButton(QStringLiteral("<<复制"), "SpeedButton6", this);
    auto *upperRow = new QWidget(this);
    upperRow->setStyleSheet(QStringLiteral("QWidget { background: rgb(255, 255, 225); }"));
    auto *upperLayout = new QHBoxLayout(upperRow);
    upperLayout->setContentsMargins(2, 1, 2, 1);
    upperLayout->addWidget(new QLabel(QStringLiteral("网名："), upperRow));
    upperLayout->addWidget(suiEdit3, 2);
    upperLayout->addWidget(SpeedButton7);
    upperLayout->addWidget(new QLabel(QStringLiteral("发货情况："), upperRow));
    upperLayout->addWidget(suiEdit1, 3);
    upperLayout->addWidget(SpeedButton9);
    upperLayout->addWidget(new QLabel(QStringLiteral("原始单号："), upperRow));
    upperLayout->addWidget(suiEdit2, 2);
    upperLayout->addWidget(SpeedButton6);

    suiComboBox1 = NewTypingBox("suiComboBox1", this);
    suiComboBox1->setMinimumWidth(120);
    suiCheckBox1 = flagBox(this, QStringLiteral("货品到达"), "suiCheckBox1", "blue");
    suiCheckBox2 = flagBox(this, QStringLiteral("收到好评"), "suiCheckBox2", "green");
    suiCheckBox3 = flagBox(this, QStringLiteral("给出好评"), "suiCheckBox3", "navy");
    suiCheckBox4 = flagBox(this, QStringLiteral("退货处理"), "suiCheckBox4", "maroon");
    suiCheckBox5 = flagBox(this, QStringLiteral("交易纠纷"), "suiCheckBox5", "red");
    auto *lowerRow = new QHBoxLayout;
    lowerRow->addWidget(new QLabel(QStringLiteral("标记："), this));
    lowerRow->addWidget(suiComboBox1);
    for (QCheckBox *box : {suiCheckBox1, suiCheckBox2, suiCheckBox3, suiCheckBox4, suiCheckBox5})
        lowerRow->addWidget(box);
    lowerRow->addStretch();

    auto *upper = new QWidget(this);
    auto *upperPanel = new QVBoxLayout(upper);
    upperPanel->setContentsMargins(0, 0, 0, 0);
    upperPanel->setSpacing(1);
    upperPanel->addWidget(ListView2, 1);
    upperPanel->addWidget(upperRow);
    upperPanel->addLayout(lowerRow);

    // Goods tab: the lines and, right of them, the remarks.
    ListView1 = new OrderGoodsList(OrderListProfile::Search, this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    const RemarksPane remarks = NewRemarksPane(this, "SpeedButton5", "SpeedButton12");
    Memo1 = remarks.memo;
    Memo1->setLineWrapMode(QTextEdit::NoWrap);
    SpeedButton5 = remarks.moreButton;
    SpeedButton5->setEnabled(false);
    SpeedButton12 = remarks.enlargeButton;
    auto *goodsSplitter =
        NewPaneSplitter(Qt::Horizontal, ListView1, remarks.pane, 0, {670, 185}, this);
    TabSheet1 = NewTabPage("TabSheet1", goodsSplitter, this);

    // Log tab.
    DBGrid4 = new RecordGrid(this);
    DBGrid4->setObjectName(QStringLiteral("DBGrid4"));
    DBGrid4->setColumns({{QStringLiteral("时间"), QStringLiteral("Time"), 240},
                         {QStringLiteral("用户"), QStringLiteral("User"), 65},
                         {QStringLiteral("事件"), QStringLiteral("Event"), 353}});
    DBGrid4->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    TabSheet2 = NewTabPage("TabSheet2", DBGrid4, this);

    PageControl1 = NewGoodsTabs(TabSheet1, TabSheet2, QStringLiteral("日志"), this);

    Pager = new PagedListBar(&ListView2->pages(), nullptr, this);
    Pager->setObjectName(QStringLiteral("Pager"));
    Pager->setStyleSheet(QStringLiteral("QToolButton { color: blue; }"));
    QWidget *lower = NewStackedPane(PageControl1, Pager, this);
    return NewPaneSplitter(Qt::Vertical, upper, lower, 0, {238, 274}, this);
}

void TForm_TradeSearch::buildMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N3 = NewNamedAction(PopupMenu1, QStringLiteral("选择"), "N3");
    PopupMenu1->addSeparator();
    N4 = NewNamedAction(PopupMenu1, QStringLiteral("显示明细"), "N4");
    N22 = NewNamedAction(PopupMenu1, QStringLiteral("删除"), "N22");
    PopupMenu1->addSeparator();
    N34 = PopupMenu1->addMenu(QStringLiteral("打印"));
    N34->setObjectName(QStringLiteral("N34"));
    N10 = NewNamedAction(N34, QStringLiteral("发货单"), "N10");
    N12 = NewNamedAction(N34, QStringLiteral("货运单"), "N12");
    N34->addSeparator();
    N37 = NewNamedAction(N34, QStringLiteral("现款销售单"), "N37");
    N42 = NewNamedAction(PopupMenu1, QStringLiteral("收应收款"), "N42");
    N23 = NewNamedAction(PopupMenu1, QStringLiteral("反确认到款"), "N23");
    PopupMenu1->addSeparator();
    QQ1 = NewNamedAction(PopupMenu1, QStringLiteral("QQ交谈"), "QQ1");
    N17 = NewNamedAction(PopupMenu1, QStringLiteral("旺旺交谈"), "N17");
    Emailto1 = NewNamedAction(PopupMenu1, QStringLiteral("发Email"), "Emailto1");
    N6 = NewNamedAction(PopupMenu1, QStringLiteral("发送短信"), "N6");
    PopupMenu1->addSeparator();
    N21 = NewNamedAction(PopupMenu1, QStringLiteral("订单源码"), "N21");
    N15 = NewNamedAction(PopupMenu1, QStringLiteral("刷新毛利"), "N15");
    PopupMenu1->addSeparator();
    N8 = NewNamedAction(PopupMenu1, QStringLiteral("恢复交易"), "N8");
    N14 = NewNamedAction(PopupMenu1, QStringLiteral("返回处理"), "N14");
    N16 = NewNamedAction(PopupMenu1, QStringLiteral("重新同步发货"), "N16");
    N16->setVisible(false);
    PopupMenu1->addSeparator();
    N18 = NewNamedAction(PopupMenu1, QStringLiteral("配置显示列"), "N18");
    N41 = NewNamedAction(PopupMenu1, QStringLiteral("保存表格布局"), "N41");
    // Operations built later stay off until they are bound.
    for (QAction *pending :
         {N22, N10, N12, N37, N42, N23, QQ1, N17, Emailto1, N6, N21, N15, N8, N14, N16})
        pending->setEnabled(false);
    N4->setEnabled(Openers::tradeDetail().installed());

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Excel1 = NewNamedAction(PopupMenu2, QStringLiteral("导出到Excel"), "Excel1");
    Excel1->setEnabled(false);
    N38 = NewNamedAction(PopupMenu2, QStringLiteral("保存表格布局"), "N38");
}

void TForm_TradeSearch::connectHandlers()
{
    using W = TForm_TradeSearch;
    connect(Label7, &QToolButton::clicked, this, Guarded(this, &W::Label7Click));
    connect(Label6, &QToolButton::clicked, this, &W::Label6Click);
    connect(Label8, &QToolButton::clicked, this, &W::Label8Click);
    connect(N3, &QAction::triggered, this, &W::N3Click);
    connect(N4, &QAction::triggered, this, Guarded(this, &W::N4Click));
    connect(N18, &QAction::triggered, this, Guarded(this, &W::N18Click));
    connect(N41, &QAction::triggered, this, Guarded(this, &W::N41Click));
    connect(N38, &QAction::triggered, this, Guarded(this, &W::N38Click));
    connect(SpeedButton7, &QToolButton::clicked, this, &W::SpeedButton7Click);
    connect(SpeedButton9, &QToolButton::clicked, this, &W::SpeedButton9Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &W::SpeedButton6Click);
    connect(SpeedButton12, &QToolButton::clicked, this, &W::SpeedButton12Click);
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { RunGuarded([this] { PageControl1Change(); }); });
    PopUpOnRightClick(ListView2, PopupMenu1);
    PopUpOnRightClick(ListView1, PopupMenu2);
    connect(PopupMenu1, &QMenu::aboutToShow, this, Guarded(this, &W::PopupMenu1Popup));
    connect(Pager, &PagedListBar::pageLoaded, this, Guarded(this, &W::pageLoaded));
    connect(ListView2, &OrderList::rowsLoaded, this, &W::listLoaded);
    connect(ListView2, &OrderList::currentOrderChanged, this,
            Guarded(this, &W::ListView2SelectItem));
    connect(ListView2, &OrderList::listDoubleClicked, this, Guarded(this, &W::ListView2DblClick));
    connect(ListView1, &OrderGoodsList::listDoubleClicked, this,
            [this] { RunGuarded([this] { ListView1DblClick(); }); });
    connect(suiComboBox1, &QComboBox::activated, this,
            [this] { RunGuarded([this] { suiComboBox1Select(); }); });
    connect(suiCheckBox1, &QCheckBox::clicked, this, Guarded(this, &W::suiCheckBox1Click));
    connect(suiCheckBox2, &QCheckBox::clicked, this, Guarded(this, &W::suiCheckBox2Click));
    connect(suiCheckBox3, &QCheckBox::clicked, this, Guarded(this, &W::suiCheckBox3Click));
    connect(suiCheckBox4, &QCheckBox::clicked, this, Guarded(this, &W::suiCheckBox4Click));
    connect(suiCheckBox5, &QCheckBox::clicked, this, Guarded(this, &W::suiCheckBox5Click));

    OnSearchKindChange(ComboBox1, [this] { ComboBox1Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &W::BitBtn1Click));
    connect(Edit_Find->lineEdit(), &QLineEdit::returnPressed, BitBtn1, &QPushButton::click);
    OnTreeClick(TreeView1, [this] { TreeView1Click(); });
    connect(SpeedButton8, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton8Click));
}

void TForm_TradeSearch::bindOperation(QAbstractButton *button, std::function<void()> run)
{
    // Binding again replaces the operation.
    const bool bound = m_operations.contains(button);
    m_operations.insert(button, run);
    button->setEnabled(true);
    if (!bound)
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { RunGuarded(m_operations.value(button)); });
    if (button == SpeedButton4)
        bindOperation(N14, run);
}

void TForm_TradeSearch::bindOperation(QAction *action, std::function<void()> run)
{
    const bool bound = m_operations.contains(action);
    m_operations.insert(action, run);
    action->setEnabled(true);
    if (!bound)
        connect(action, &QAction::triggered, this,
                [this, action] { RunGuarded(m_operations.value(action)); });
}

void TForm_TradeSearch::enableOperation(QObject *control, bool on)
{
    const bool enabled = on && m_operations.contains(control);
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setEnabled(enabled);
    else if (auto *action = qobject_cast<QAction *>(control))
        action->setEnabled(enabled);
}

QString TForm_TradeSearch::statusPanelText(int panel) const
{
    return Pager->panelText(panel);
}

void TForm_TradeSearch::FormCreate()
{
    RunGuarded([this] { SetupColumns(); });
    new QTreeWidgetItem(TreeView1, {QStringLiteral("店铺")});
}

void TForm_TradeSearch::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TForm_TradeSearch::FormShow()
{
    ListView2->Condition = {};
    Edit_Find->setFocus();
    TreeView1->expandAll();
    RunGuarded([this] { LoadTradeMarks(); });
    RunGuarded([this] {
        // Putting back the remembered kind starts no search.
        const QSignalBlocker blocker(ComboBox1);
        const int kind = LoadStyleValue(QStringLiteral("TradeSearch_SelIndex"), 4);
        ComboBox1->setCurrentIndex(kind);
        ComboBox1->setEditText(ComboBox1->itemText(kind));
    });
    RunGuarded([this] { LoadGoodsColumnWidths(); });
    RunGuarded([this] { QueryFirstPage(); });
}

void TForm_TradeSearch::Label7Click()
{
    LoadListRows();
}

void TForm_TradeSearch::Label6Click()
{
    ListView2->rows()->tickAll();
}

void TForm_TradeSearch::Label8Click()
{
    ListView2->rows()->invertTicks();
}

void TForm_TradeSearch::N3Click()
{
    ListView2->tickSelected();
}

void TForm_TradeSearch::N4Click()
{
    ListView2DblClick(ListView2->currentRow() >= 0);
}

void TForm_TradeSearch::N14Click()
{
    if (const auto run = m_operations.value(SpeedButton4))
        run();
}

void TForm_TradeSearch::SpeedButton7Click()
{
    suiEdit3->selectAll();
    suiEdit3->copy();
}

void TForm_TradeSearch::SpeedButton9Click()
{
    suiEdit1->selectAll();
    suiEdit1->copy();
}

void TForm_TradeSearch::SpeedButton6Click()
{
    suiEdit2->selectAll();
    suiEdit2->copy();
}
