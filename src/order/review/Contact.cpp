#include "order/review/Contact.h"

#include "core/DataHelpers.h"
#include "order/review/OrderGoodsList.h"
#include "order/review/OrderListData.h"
#include "order/review/OrderSearchConditions.h"
#include "order/review/OrderWindowParts.h"
#include "order/review/SoldItemsWebTab.h"
#include "ui/Guarded.h"
#include "ui/Openers.h"
#include "ui/ShowMemo.h"
#include "ui/DialogParts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace contact_detail {

const QString Caption = QStringLiteral("订单审核");
const QString LeftKey = QStringLiteral("Contact_Left");
const QString BottomKey = QStringLiteral("Contact_Bottom");
const QString MemoKey = QStringLiteral("Contact_Memo");

QLabel *colouredLabel(QWidget *parent, const QString &text, const QString &colour)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    return label;
}

} // namespace contact_detail

TForm_contact::TForm_contact(QWidget *owner)
    : QWidget(owner)
{
    setObjectName(QStringLiteral("Form_contact"));
    setWindowTitle(contact_detail::Caption);
    resize(990, 464);
    buildUi();
    connectHandlers();
    bindMergeAndSplit();
    bindExports();
    bindSettleAndCancel();
    bindOrderEdits();
    bindContact();
    FormCreate();
}

TForm_contact::~TForm_contact() = default;

void TForm_contact::buildUi()
{
    buildTopBar();
    buildTree();
    buildSideButtons();
    buildCentre();
    buildMenus();
}

void TForm_contact::buildTopBar()
{
    using namespace contact_detail;
    ComboBox1 = NewTypingBox("ComboBox1", this);
    ComboBox1->setCompleter(nullptr);
    ComboBox1->setMaxVisibleItems(20);
    ComboBox1->setToolTip(QStringLiteral("选择查询条件"));
    ComboBox1->addItems(QuickSearchKinds(OrderListProfile::Review));
    ComboBox1->setMinimumWidth(140);
    Edit_Find = NewTypingBox("Edit_Find", this);
    Edit_Find->setCompleter(nullptr);
    Edit_Find->setMinimumWidth(160);
    BitBtn7 = NewNamedButton(QStringLiteral("查询"), "BitBtn7", this);
    Label7 = NewLinkButton(QStringLiteral("刷新"), "Label7", this);
    Label5 = NewLinkButton(QStringLiteral("全选"), "Label5", this);
    Label6 = NewLinkButton(QStringLiteral("反选"), "Label6", this);
    SpeedButton18 = NewFlatButton(QStringLiteral("无效货品汇总"), "SpeedButton18", this);
    SpeedButton11 = NewFlatButton(QStringLiteral("短信"), "SpeedButton11", this,
                                  QStringLiteral("手机短信联系客户"));
    SpeedButton6 =
        NewFlatButton(QStringLiteral("QQ"), "SpeedButton6", this, QStringLiteral("用QQ和客户交谈"));
    SpeedButton9 = NewFlatButton(QStringLiteral("旺旺"), "SpeedButton9", this,
                                 QStringLiteral("用旺旺和客户交谈"));
    SpeedButton19 = NewFlatButton(QStringLiteral("导出"), "SpeedButton19", this);
    for (QToolButton *pending :
         {SpeedButton18, SpeedButton11, SpeedButton6, SpeedButton9, SpeedButton19})
        pending->setEnabled(false);
}

void TForm_contact::buildTree()
{
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setRootIsDecorated(false);
    TreeView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setStyleSheet(QStringLiteral("QTreeWidget { background: rgb(216, 244, 245); }"));
    const auto node = [this](const QString &text, const QStringList &children) {
        auto *item = new QTreeWidgetItem(TreeView1, {text});
        for (const QString &child : children)
            new QTreeWidgetItem(item, {child});
    };
    node(QStringLiteral("全部"),
         {QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("本周"),
          QStringLiteral("本月"), QStringLiteral("更早")});
    node(QStringLiteral("异常"), {QStringLiteral("库存不足"), QStringLiteral("关联套餐"),
                                  QStringLiteral("货运方式误"), QStringLiteral("同名未合并")});
}

void TForm_contact::buildSideButtons()
{
    using namespace contact_detail;
    SpeedButton3 = NewNamedButton(QStringLiteral("修改订单"), "SpeedButton3", this);
    suiButton4 = NewNamedButton(QStringLiteral("修改物流"), "suiButton4", this);
    suiButton1 = NewNamedButton(QStringLiteral("合并定单"), "suiButton1", this);
    SpeedButton25 = NewFlatButton(QStringLiteral("自动合并"), "SpeedButton25", this);
    suiButton3 = NewNamedButton(QStringLiteral("拆分订单"), "suiButton3", this);
    SpeedButton5 = NewNamedButton(QStringLiteral("交易取消"), "SpeedButton5", this);
    suiButton2 = NewNamedButton(QStringLiteral("审核结算"), "suiButton2", this,
                                QStringLiteral("转到下个阶段:发货出库"));
    for (QAbstractButton *pending : std::initializer_list<QAbstractButton *>{
             SpeedButton3, suiButton4, suiButton1, SpeedButton25, suiButton3, SpeedButton5,
             suiButton2})
        pending->setEnabled(false);
}

void TForm_contact::buildCentre()
{
    using namespace contact_detail;
    ListView2 = new OrderList(OrderListProfile::Review, this);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->Stage = QStringLiteral("确认订单");

    suiEdit1 = new QLineEdit(this);
    suiEdit1->setObjectName(QStringLiteral("suiEdit1"));
    suiEdit2 = new QLineEdit(this);
    suiEdit2->setObjectName(QStringLiteral("suiEdit2"));
    suiEdit3 = new QLineEdit(this);
    suiEdit3->setObjectName(QStringLiteral("suiEdit3"));
    SpeedButton14 = NewFlatButton(QStringLiteral("<<复制"), "SpeedButton14", this);
    SpeedButton15 = NewFlatButton(QStringLiteral("<<复制"), "SpeedButton15", this);
    auto *strip = new QWidget(this);
    strip->setStyleSheet(QStringLiteral("QWidget { background: rgb(255, 255, 225); }"));
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(2, 2, 2, 2);
    stripLayout->addWidget(new QLabel(QStringLiteral("网名："), strip));
    stripLayout->addWidget(suiEdit1, 2);
    stripLayout->addWidget(SpeedButton14);
    stripLayout->addWidget(new QLabel(QStringLiteral("原始单号："), strip));
    stripLayout->addWidget(suiEdit2, 2);
    stripLayout->addWidget(SpeedButton15);
    auto *bundleLabel = new QLabel(QStringLiteral("关联套餐："), strip);
    bundleLabel->setStyleSheet(QStringLiteral("background: red;"));
    stripLayout->addWidget(bundleLabel);
    stripLayout->addWidget(suiEdit3, 1);

    suiComboBox1 = NewTypingBox("suiComboBox1", this);
    suiComboBox1->setMinimumWidth(120);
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
    auto *markRow = new QHBoxLayout;
    markRow->addWidget(new QLabel(QStringLiteral("标记："), this));
    markRow->addWidget(suiComboBox1);
    markRow->addWidget(suiCheckBox2);
    markRow->addWidget(colouredLabel(this, QStringLiteral("未人工确认"), QStringLiteral("blue")));
    markRow->addWidget(suiCheckBox4);
    markRow->addWidget(colouredLabel(this, QStringLiteral("已收款"), QStringLiteral("green")));
    markRow->addStretch();
    markRow->addWidget(SpeedButton20);
    markRow->addWidget(SpeedButton12);

    auto *upper = new QWidget(this);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(ListView2, 1);
    upperLayout->addWidget(strip);
    upperLayout->addLayout(markRow);

    // Lower panel: the goods and web tabs, the status bar under them.
    ListView1 = new OrderGoodsList(OrderListProfile::Review, this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setToolTip(
        QStringLiteral("红字：售价低于成本价，握手：代销货品，灯泡：库存不足，红叉 ：无效货品"));
    const RemarksPane remarks = NewRemarksPane(this, "SpeedButton7", "SpeedButton22");
    Memo1 = remarks.memo;
    Memo1->setLineWrapMode(QTextEdit::NoWrap);
    SpeedButton7 = remarks.moreButton;
    SpeedButton7->setEnabled(false);
    SpeedButton22 = remarks.enlargeButton;
    RemarksPanel = remarks.pane;
    Splitter2 = NewPaneSplitter(Qt::Horizontal, ListView1, RemarksPanel, 0, {600, 185}, this);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));

    TabSheet1 = NewTabPage("TabSheet1", Splitter2, this);
    TabSheet2 = NewTabPage("TabSheet2", nullptr, this);
    PageControl1 = NewGoodsTabs(TabSheet1, TabSheet2, QStringLiteral("订单检视"), this);

    StatusBar1 = NewPanelStatusBar({120, 120}, -1, m_panels, this);
    LowerPanel = NewStackedPane(PageControl1, StatusBar1, this);

    Splitter1 = NewPaneSplitter(Qt::Vertical, upper, LowerPanel, 0, {280, 177}, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));

    // Right: the operation buttons, cancel and settle at the foot.
    auto *side = new QWidget(this);
    side->setFixedWidth(136);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(2, 2, 2, 2);
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             SpeedButton3, suiButton4, suiButton1, SpeedButton25, suiButton3})
        sideLayout->addWidget(button);
    sideLayout->addStretch();
    sideLayout->addWidget(SpeedButton5);
    sideLayout->addWidget(suiButton2);

    auto *centre = new QWidget(this);
    auto *centreLayout = new QHBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->addWidget(Splitter1, 1);
    centreLayout->addWidget(side);

    Splitter3 = NewPaneSplitter(Qt::Horizontal, TreeView1, centre, 1, {121, 860}, this);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));

    auto *bar = new QHBoxLayout;
    bar->addWidget(ComboBox1);
    bar->addWidget(Edit_Find);
    bar->addWidget(BitBtn7);
    bar->addWidget(Label7);
    bar->addWidget(Label5);
    bar->addWidget(Label6);
    bar->addStretch();
    for (QToolButton *button :
         {SpeedButton18, SpeedButton11, SpeedButton6, SpeedButton9, SpeedButton19})
        bar->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(bar);
    layout->addWidget(Splitter3, 1);
}

void TForm_contact::buildMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N14 = NewNamedAction(PopupMenu1, QStringLiteral("选择"), "N14");
    PopupMenu1->addSeparator();
    N4 = NewNamedAction(PopupMenu1, QStringLiteral("交易明细"), "N4");
    N22 = NewNamedAction(PopupMenu1, QStringLiteral("预估毛利"), "N22");
    N31 = NewNamedAction(PopupMenu1, QStringLiteral("刷新重量"), "N31");
    N01 = NewNamedAction(PopupMenu1, QStringLiteral("0笔历史业务"), "N01");
    PopupMenu1->addSeparator();
    N6 = NewNamedAction(PopupMenu1, QStringLiteral("发送短信"), "N6");
    N7 = NewNamedAction(PopupMenu1, QStringLiteral("成交通知"), "N7");
    N8 = NewNamedAction(PopupMenu1, QStringLiteral("修改订单"), "N8");
    N9 = NewNamedAction(PopupMenu1, QStringLiteral("交易提醒"), "N9");
    N10 = NewNamedAction(PopupMenu1, QStringLiteral("取消交易"), "N10");
    PopupMenu1->addSeparator();
    N1 = NewNamedAction(PopupMenu1, QStringLiteral("配置显示列"), "N1");
    N2 = NewNamedAction(PopupMenu1, QStringLiteral("保存表格布局"), "N2");
    for (QAction *pending : {N22, N31, N01, N6, N7, N8, N9, N10})
        pending->setEnabled(false);
    N4->setEnabled(Openers::tradeDetail().installed());

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    N33 = NewNamedAction(PopupMenu2, QStringLiteral("上移"), "N33");
    N34 = NewNamedAction(PopupMenu2, QStringLiteral("下移"), "N34");
    N39 = NewNamedAction(PopupMenu2, QStringLiteral("货品资料"), "N39");
    PopupMenu2->addSeparator();
    Excel1 = NewNamedAction(PopupMenu2, QStringLiteral("导出到Excel"), "Excel1");
    PopupMenu2->addSeparator();
    N40 = NewNamedAction(PopupMenu2, QStringLiteral("保存表格布局"), "N40");
    for (QAction *pending : {N33, N34, Excel1})
        pending->setEnabled(false);

}

void TForm_contact::connectHandlers()
{
    connect(Label7, &QToolButton::clicked, this, Guarded(this, &TForm_contact::Label7Click));
    connect(Label5, &QToolButton::clicked, this, &TForm_contact::Label5Click);
    connect(Label6, &QToolButton::clicked, this, &TForm_contact::Label6Click);
    connect(N14, &QAction::triggered, this, &TForm_contact::N14Click);
    connect(SpeedButton14, &QToolButton::clicked, this, &TForm_contact::SpeedButton14Click);
    connect(SpeedButton15, &QToolButton::clicked, this, &TForm_contact::SpeedButton15Click);
    connect(SpeedButton22, &QToolButton::clicked, this, &TForm_contact::SpeedButton22Click);
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { RunGuarded([this] { PageControl1Change(); }); });
    connect(Splitter3, &QSplitter::splitterMoved, this,
            [this] { RunGuarded([this] { Splitter3Moved(); }); });
    connect(Splitter1, &QSplitter::splitterMoved, this,
            [this] { RunGuarded([this] { Splitter1Moved(); }); });
    connect(Splitter2, &QSplitter::splitterMoved, this,
            [this] { RunGuarded([this] { Splitter2Moved(); }); });
    PopUpOnRightClick(ListView2, PopupMenu1);
    PopUpOnRightClick(ListView1, PopupMenu2);
    connect(PopupMenu1, &QMenu::aboutToShow, this, Guarded(this, &TForm_contact::PopupMenu1Popup));
    connect(PopupMenu2, &QMenu::aboutToShow, this, &TForm_contact::PopupMenu2Popup);

    connect(ListView2, &OrderList::rowsLoaded, this, &TForm_contact::listLoaded);
    connect(ListView2, &OrderList::currentOrderChanged, this,
            Guarded(this, &TForm_contact::ListView2SelectItem));
    connect(ListView2, &OrderList::listDoubleClicked, this,
            Guarded(this, &TForm_contact::ListView2DblClick));
    connect(N4, &QAction::triggered, this,
            [this] { RunGuarded([this] { ListView2DblClick(true); }); });
    connect(ListView1, &OrderGoodsList::listDoubleClicked, this,
            [this] { RunGuarded([this] { ListView1DblClick(); }); });
    connect(N39, &QAction::triggered, this, Guarded(this, &TForm_contact::N39Click));
    connect(suiComboBox1, &QComboBox::currentTextChanged, this,
            Guarded(this, &TForm_contact::suiComboBox1Change));
    connect(suiCheckBox2, &QCheckBox::clicked, this,
            Guarded(this, &TForm_contact::suiCheckBox2Click));
    connect(N1, &QAction::triggered, this, Guarded(this, &TForm_contact::N1Click));
    connect(N2, &QAction::triggered, this, Guarded(this, &TForm_contact::N2Click));
    connect(N40, &QAction::triggered, this, Guarded(this, &TForm_contact::N40Click));

    OnSearchKindChange(ComboBox1, [this] { ComboBox1Change(); });
    connect(BitBtn7, &QPushButton::clicked, this, Guarded(this, &TForm_contact::BitBtn7Click));
    connect(Edit_Find->lineEdit(), &QLineEdit::returnPressed, BitBtn7, &QPushButton::click);
    OnTreeClick(TreeView1, [this] { TreeView1Click(); });
}

void TForm_contact::bindOperation(QAbstractButton *button, std::function<void()> run)
{
    m_builtOperations.insert(button);
    button->setEnabled(true);
    connect(button, &QAbstractButton::clicked, this, [run] { RunGuarded(run); });
}

void TForm_contact::bindOperation(QAction *action, std::function<void()> run)
{
    m_builtOperations.insert(action);
    action->setEnabled(true);
    connect(action, &QAction::triggered, this, [run] { RunGuarded(run); });
}

void TForm_contact::enableOperation(QObject *control, bool on)
{
    const bool enabled = on && m_builtOperations.contains(control);
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setEnabled(enabled);
    else if (auto *action = qobject_cast<QAction *>(control))
        action->setEnabled(enabled);
}

QString TForm_contact::statusPanelText(int panel) const
{
    return panel >= 0 && panel < m_panels.size() ? m_panels.at(panel)->text() : QString();
}

void TForm_contact::FormCreate()
{
    ListView1->GridName = ListView2->Stage;
    RunGuarded([this] { LoadGoodsColumnWidths(); });
    new QTreeWidgetItem(TreeView1, {QStringLiteral("店铺")});
    new QTreeWidgetItem(TreeView1, {QStringLiteral("订单标记")});
    m_webTab = new SoldItemsWebTab(TabSheet2);
    CppWebBrowser1 = m_webTab->browser();
}

void TForm_contact::restoreSizes()
{
    using namespace contact_detail;
    RestorePaneSize(Splitter3, LeftKey, 0);
    RestorePaneSize(Splitter1, BottomKey, 1);
    RestorePaneSize(Splitter2, MemoKey, 1);
}

void TForm_contact::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The remembered sizes apply to the window as laid out.
    RunGuarded([this] { restoreSizes(); });
    FormShow();
}

void TForm_contact::FormShow()
{
    RunGuarded([this] { LoadTradeMarks(); });
    Edit_Find->setFocus();
    TreeView1->expandAll();
    RunGuarded([this] {
        const QSignalBlocker blocker(ComboBox1);
        ComboBox1->setCurrentIndex(LoadStyleValue(QStringLiteral("Contact_SelIndex"), 4));
    });
    RunGuarded([this] {
        SetupColumns();
        ListView2->Condition = {QStringLiteral("TradeStatus=?"), {ListView2->Stage}};
        QueryStagePage();
    });
}

void TForm_contact::keyPressEvent(QKeyEvent *event)
{
    // A first press of F8 lists the whole stage again; the key goes on to the main window.
    if (event->key() == Qt::Key_F8 && !event->isAutoRepeat()) {
        RunGuarded([this] {
            ListView2->Condition = {QStringLiteral("TradeStatus=?"), {ListView2->Stage}};
            QueryStagePage();
        });
        Edit_Find->setFocus();
    }
    QWidget::keyPressEvent(event);
}

void TForm_contact::Label7Click()
{
    LoadListRows();
}

void TForm_contact::Label5Click()
{
    ListView2->rows()->tickAll();
}

void TForm_contact::Label6Click()
{
    ListView2->rows()->invertTicks();
}

void TForm_contact::N14Click()
{
    ListView2->tickSelected();
}

void TForm_contact::SpeedButton14Click()
{
    suiEdit1->selectAll();
    suiEdit1->copy();
}

void TForm_contact::SpeedButton15Click()
{
    suiEdit2->selectAll();
    suiEdit2->copy();
}

void TForm_contact::SpeedButton22Click()
{
    TForm_ShowMemo viewer(this);
    viewer.MemoText = m_remarkBoxText;
    viewer.exec();
}

void TForm_contact::Splitter3Moved()
{
    StorePaneSize(Splitter3, contact_detail::LeftKey, 0);
}

void TForm_contact::Splitter1Moved()
{
    StorePaneSize(Splitter1, contact_detail::BottomKey, 1);
}

void TForm_contact::Splitter2Moved()
{
    StorePaneSize(Splitter2, contact_detail::MemoKey, 1);
}

void TForm_contact::PopupMenu1Popup()
{
    N4->setEnabled(Openers::tradeDetail().installed());
    const QString key = ListView2->currentKey();
    if (ListView2->currentRow() < 0)
        return;
    N01->setText(QString::number(CustomerHistoryCount(key)) + QStringLiteral("笔历史业务"));
}

void TForm_contact::PopupMenu2Popup()
{
    const bool onLine = ListView1->selectedLine() >= 0;
    enableOperation(N33, onLine);
    enableOperation(N34, onLine);
}
