#include "intake/staged/APIPost.h"

#include "core/AppGlobals.h"
#include "core/TableRows.h"
#include "intake/api/SkuText.h"
#include "intake/capture/Orderedit.h"
#include "intake/capture/StagedGoodsRefresh.h"
#include "intake/capture/StagedListCancel.h"
#include "intake/capture/StagedListQueries.h"
#include "intake/capture/StagedListParts.h"
#include "intake/staged/DownloadLaunch.h"
#include "intake/staged/StagedOrderSubmission.h"
#include "operations/Staging.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/DropDownComboBox.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/HeldControls.h"
#include "ui/PagedListBar.h"
#include "ui/RecordGrid.h"
#include "ui/RowColours.h"
#include "ui/SearchBox.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace apipost_detail {

const QString ShopIndexKey = QStringLiteral("DownShop_Index");
const QString ShopIndexRemark = QStringLiteral("订单下载导入-默认店铺");
const QString OrderListHint = QStringLiteral("双击查看明细");

// The order list: the titles of StagedListRow, then the staging key in a zero-width column
// titled "sFlag" (the class itself is read by name, never shown).
QList<RecordColumn> orderColumns()
{
    static const int widths[] = {130, 100, 100, 70, 70, 100, 120, 120, 70, 0, 70, 70, 80, 200,
                                 100, 100};
    const QStringList &fields = StagedListRow::fields();
    const QStringList &titles = StagedListRow::titles();
    QList<RecordColumn> columns;
    for (int i = 0; i < titles.size(); ++i)
        columns.append({titles.at(i), fields.at(i + 1), widths[i]});
    columns.append({QStringLiteral("sFlag"), QStringLiteral("OrderID"), 0});
    return columns;
}

const QStringList HiddenOrderTitles = {QStringLiteral("货品摘要"), QStringLiteral("sFlag")};

// The goods lines; 备注 stays empty.
QList<RecordColumn> goodsColumns()
{
    return {{QStringLiteral("序"), QStringLiteral("RecNO"), 30},
            {QStringLiteral("编号"), QStringLiteral("GoodsNO"), 70},
            {QStringLiteral("名称"), QStringLiteral("GoodsName"), 200},
            {QStringLiteral("规格"), QStringLiteral("Spec"), 70},
            {QStringLiteral("单位"), QStringLiteral("Unit"), 70},
            {QStringLiteral("数量"), QStringLiteral("GoodsCount"), 70},
            {QStringLiteral("单价"), QStringLiteral("Price"), 80},
            {QStringLiteral("折扣"), QStringLiteral("Dis"), 70},
            {QStringLiteral("合计"), QStringLiteral("TotalPrice"), 80},
            {QStringLiteral("备注"), QString(), 200}};
}

// A notice panel of the status strip: a lamp and "等待未付款订单".
QFrame *noticePanel(const char *name, const QColor &lamp, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *disc = new QLabel(panel);
    disc->setFixedSize(12, 12);
    disc->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 6px;").arg(lamp.name()));
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(disc);
    layout->addWidget(new QLabel(QStringLiteral("等待未付款订单"), panel), 1);
    panel->hide();
    return panel;
}

// The nodes of the filter tree and the classes they list.
const QHash<QString, StagedClassNode> &treeNodes()
{
    static const QHash<QString, StagedClassNode> nodes = {
        {QStringLiteral("全部"), StagedClassNode::All},
        {QStringLiteral("建议递交"), StagedClassNode::Ready},
        {QStringLiteral("历史订单"), StagedClassNode::History},
        {QStringLiteral("延迟等待"), StagedClassNode::Held},
        {QStringLiteral("分销订单"), StagedClassNode::Distribution}};
    return nodes;
}

} // namespace apipost_detail

// Disables the commands that change the list for as long as it lives and, for a walk, shows
// the bar and its label; the window stays open meanwhile.
class TForm_APIPost::BusyScope
{
public:
    BusyScope(TForm_APIPost *window, bool showBar)
        : m_window(window)
        , m_showBar(showBar)
        , m_held({window->BitBtn2,       window->suiComboBox1,  window->Edit_Find,
                  window->BitBtn1,       window->Label7,        window->Label6,
                  window->Label8,        window->SpeedButton5,  window->SpeedButton1,
                  window->SpeedButton4,  window->SpeedButton3,  window->cxTreeView3,
                  window->cxListView5,   window->SpeedButton29, window->SpeedButton30,
                  window->SpeedButton31, window->SpeedButton32, window->SpeedButton33,
                  window->MenuItem4,     window->N4,            window->N5})
    {
        ++m_window->m_busy;
        if (m_showBar) {
            m_window->cxProgressBar4->setRange(0, 100);
            m_window->cxProgressBar4->setValue(0);
            m_window->Label2->clear();
            m_window->cxProgressBar4->show();
            m_window->Label2->show();
        }
    }
    ~BusyScope()
    {
        if (m_showBar) {
            m_window->cxProgressBar4->hide();
            m_window->Label2->hide();
            m_window->Label2->clear();
            m_window->cxProgressBar4->setValue(0);
        }
        --m_window->m_busy;
    }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    TForm_APIPost *m_window;
    bool m_showBar;
    HeldControls m_held;
};

TForm_APIPost::TForm_APIPost(QWidget *parent)
    : QWidget(parent)
    , m_pages(QStringLiteral("qv_TradeLog"), StagedListRow::fields().join(u','),
              QStringLiteral("TradeTime"))
{
    setObjectName(QStringLiteral("Form_APIPost"));
    setWindowTitle(QStringLiteral("API订单"));
    // Pages run oldest first; "全部" shows the newest first.
    m_pages.setKeyOrder(false, QStringLiteral("RecID"));
    m_pages.setShowAllNewestFirst(true);
    ListCondition = ListableStagedRows(StagedClassCondition(StagedClassNode::Ready));
    buildUi();
    connectHandlers();
}

TForm_APIPost::~TForm_APIPost() = default;

int TForm_APIPost::PageCount() const
{
    return m_pages.pageCount();
}

int TForm_APIPost::CurrentPage() const
{
    return m_pages.currentPage();
}

void TForm_APIPost::buildUi()
{
    using namespace apipost_detail;
    cxTreeView3 = new QTreeWidget(this);
    cxTreeView3->setObjectName(QStringLiteral("cxTreeView3"));
    cxTreeView3->setHeaderHidden(true);
    cxTreeView3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *all = new QTreeWidgetItem(cxTreeView3, {QStringLiteral("全部")});
    for (const char *name : {"建议递交", "历史订单", "延迟等待", "分销订单"})
        new QTreeWidgetItem(all, {QString::fromUtf8(name)});
    // Nothing shows the tree; its classes are reached through its click alone.
    cxTreeView3->hide();

    cxListView5 = new RecordGrid(this);
    cxListView5->setObjectName(QStringLiteral("cxListView5"));
    cxListView5->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cxListView5->setShowGrid(true);
    cxListView5->setToolTip(OrderListHint);
    cxListView5->records()->setTickable(true);
    cxListView5->setColumns(orderColumns());
    for (int i = 0; i < cxListView5->records()->columns().size(); ++i) {
        if (HiddenOrderTitles.contains(cxListView5->records()->columns().at(i).title))
            cxListView5->setColumnHidden(i, true);
    }
    DrawRowsInColours(cxListView5, [this](int row) {
        LayoutRowColours colours;
        colours.background = rowBackground(row);
        return colours;
    });
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    MenuItem4 = NewNamedAction(PopupMenu3, QStringLiteral("递交"), "MenuItem4");
    N4 = NewNamedAction(PopupMenu3, QStringLiteral("刷新编号规格"), "N4");
    N5 = NewNamedAction(PopupMenu3, QStringLiteral("取消该订单"), "N5");
    PopUpOnRightClick(cxListView5, PopupMenu3);

    auto *listPane = new QWidget(this);
    auto *listLayout = new QHBoxLayout(listPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(cxTreeView3);
    listLayout->addWidget(cxListView5, 1);

    auto *upper = new QWidget(this);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(listPane, 1);
    upperLayout->addWidget(buildCopyBar());

    cxListView6 = new RecordGrid(this);
    cxListView6->setObjectName(QStringLiteral("cxListView6"));
    cxListView6->setColumns(goodsColumns());

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(upper);
    splitter->addWidget(cxListView6);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({400, 160});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildTopBar());
    layout->addWidget(splitter, 1);
    layout->addWidget(buildStatusStrip());
}

QWidget *TForm_APIPost::buildTopBar()
{
    auto *bar = new QWidget(this);
    Label1 = new QLabel(QStringLiteral("选择店铺："), bar);
    ComboBox2 = new DropDownComboBox(QStringLiteral("ComboBox2"), bar);
    ComboBox2->setEditable(false);
    ComboBox2->setMinimumWidth(120);
    Label1->setBuddy(ComboBox2);
    BitBtn2 = NewFlatButton(QStringLiteral("获取订单"), "BitBtn2", bar);

    suiComboBox1 = NewFuzzyModeBox(StagedSearchModes(), bar);
    suiComboBox1->setObjectName(QStringLiteral("suiComboBox1"));
    suiComboBox1->setMaxVisibleItems(30);
    Edit_Find = NewSearchBox(this, bar);
    Edit_Find->setCompleter(nullptr);
    Edit_Find->setMinimumWidth(160);
    BitBtn1 = NewFlatButton(QStringLiteral("查询[&S]"), "BitBtn1", bar);
    Label7 = NewLinkButton(QStringLiteral("刷新"), "Label7", bar);
    Label6 = NewLinkButton(QStringLiteral("全选"), "Label6", bar);
    Label8 = NewLinkButton(QStringLiteral("反选"), "Label8", bar);

    cxProgressBar4 = new QProgressBar(bar);
    cxProgressBar4->setObjectName(QStringLiteral("cxProgressBar4"));
    cxProgressBar4->setValue(0);
    cxProgressBar4->hide();
    Label2 = new QLabel(bar);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();

    SpeedButton5 = NewFlatButton(QStringLiteral("刷新编号规格"), "SpeedButton5", bar);
    SpeedButton1 = NewFlatButton(QStringLiteral("递交"), "SpeedButton1", bar);
    SpeedButton4 = NewFlatButton(QStringLiteral("取消"), "SpeedButton4", bar);
    SpeedButton3 = NewFlatButton(QStringLiteral("导出"), "SpeedButton3", bar);

    QHBoxLayout *layout =
        LayOutListTopBar(bar, suiComboBox1, Edit_Find, BitBtn1, {Label7, Label6, Label8},
                         {SpeedButton5, SpeedButton1, SpeedButton4, SpeedButton3});
    layout->insertWidget(0, Label1);
    layout->insertWidget(1, ComboBox2);
    layout->insertWidget(2, BitBtn2);
    // After the shop, the mode, search and query boxes and the three links.
    layout->insertWidget(9, cxProgressBar4);
    layout->insertWidget(10, Label2);
    return bar;
}

QWidget *TForm_APIPost::buildCopyBar()
{
    auto *bar = new QWidget(this);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each box follows a flat button that only names it.
    const auto addField = [bar, layout](const QString &caption, const char *buttonName,
                                        const QString &hint, const char *fieldName,
                                        QToolButton *&button, QLineEdit *&field, int stretch) {
        button = NewFlatButton(caption, buttonName, bar, hint);
        field = new QLineEdit(bar);
        field->setObjectName(QString::fromLatin1(fieldName));
        layout->addWidget(button);
        layout->addWidget(field, stretch);
    };
    addField(QStringLiteral("单号"), "SpeedButton6", QStringLiteral("复制单号"), "Edit1",
             SpeedButton6, Edit1, 1);
    addField(QStringLiteral("网名"), "SpeedButton7", QStringLiteral("复制网名"), "Edit2",
             SpeedButton7, Edit2, 1);
    addField(QStringLiteral("备注"), "SpeedButton8", QStringLiteral("复制备注"), "Edit3",
             SpeedButton8, Edit3, 2);
    addField(QStringLiteral("地址"), "SpeedButton9", QStringLiteral("复制地址"), "Edit4",
             SpeedButton9, Edit4, 3);

    // The page links of the pager, under their names here.
    Pager = new PagedListBar(&m_pages, cxListView5, this);
    Pager->setObjectName(QStringLiteral("Pager"));
    Pager->setPageLabelVisible(false);
    SpeedButton29 = Pager->SpeedButton15;
    SpeedButton30 = Pager->SpeedButton16;
    SpeedButton31 = Pager->SpeedButton20;
    SpeedButton32 = Pager->SpeedButton21;
    SpeedButton33 = Pager->SpeedButton22;
    const std::pair<QToolButton *, const char *> links[] = {{SpeedButton29, "SpeedButton29"},
                                                            {SpeedButton30, "SpeedButton30"},
                                                            {SpeedButton31, "SpeedButton31"},
                                                            {SpeedButton32, "SpeedButton32"},
                                                            {SpeedButton33, "SpeedButton33"}};
    for (const auto &[link, name] : links) {
        link->setObjectName(QString::fromLatin1(name));
        link->setParent(bar);
        layout->addWidget(link);
    }
    SpeedButton33->setStyleSheet(QStringLiteral("color: blue;"));
    return bar;
}

QWidget *TForm_APIPost::buildStatusStrip()
{
    using namespace apipost_detail;
    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    StatusBar1 = Pager->StatusBar1;
    StatusBar1->setParent(Panel4);
    // The pager's two panels, then the page and the waiting count.
    for (int i = 0; i < 2; ++i) {
        auto *panel = StatusBar1->findChild<QLabel *>(QStringLiteral("StatusPanel%1").arg(i));
        panel->setMinimumWidth(150);
        m_panels.append(panel);
    }
    for (int width : {150, 50}) {
        auto *panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(m_panels.size()));
        panel->setMinimumWidth(width);
        StatusBar1->addWidget(panel);
        m_panels.append(panel);
    }
    // The pager only drives the list; its links live in the copy bar, its panels here.
    Pager->hide();

    Panel5 = noticePanel("Panel5", Qt::red, Panel4);
    Panel6 = noticePanel("Panel6", Qt::blue, Panel4);
    Panel6->setFixedWidth(129);
    auto *layout = new QHBoxLayout(Panel4);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(StatusBar1);
    layout->addWidget(Panel5, 1);
    layout->addStretch();
    layout->addWidget(Panel6);
    return Panel4;
}

void TForm_APIPost::connectHandlers()
{
    using W = TForm_APIPost;
    connect(suiComboBox1, &QComboBox::activated, this, Guarded(this, &W::suiComboBox1Change));
    connect(BitBtn1, &QToolButton::clicked, this, Guarded(this, &W::BitBtn1Click));
    connect(Label7, &QToolButton::clicked, this, Guarded(this, &W::Label7Click));
    connect(Label6, &QToolButton::clicked, this, Guarded(this, &W::Label6Click));
    connect(Label8, &QToolButton::clicked, this, Guarded(this, &W::Label8Click));
    connect(ComboBox2, &QComboBox::activated, this, Guarded(this, &W::ComboBox2Change));
    connect(ComboBox2, &DropDownComboBox::aboutToDropDown, this,
            Guarded(this, &W::ComboBox2DropDown));
    connect(BitBtn2, &QToolButton::clicked, this, Guarded(this, &W::BitBtn2Click));
    connect(SpeedButton3, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton3Click));
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton1Click));
    connect(SpeedButton5, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton5Click));
    connect(SpeedButton4, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton4Click));
    connect(MenuItem4, &QAction::triggered, this, Guarded(this, &W::SpeedButton1Click));
    connect(N4, &QAction::triggered, this, Guarded(this, &W::SpeedButton5Click));
    connect(N5, &QAction::triggered, this, Guarded(this, &W::SpeedButton4Click));
    connect(cxTreeView3, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *node) { RunGuarded([&] { cxTreeView3Click(node); }); });
    connect(cxListView5, &RecordGrid::rowMoved, this, Guarded(this, &W::cxListView5SelectItem));
    connect(cxListView5->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            Guarded(this, &W::cxListView5SelectItem));
    connect(cxListView5, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &W::cxListView5DblClick));
    connect(cxListView5->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { cxListView5ColumnClick(column); });
    // "全部" enables every link once its rows are in (the pager's own handler runs first).
    connect(SpeedButton33, &QToolButton::clicked, this, [this] { Pager->enablePageButtons(); });
    connect(Pager, &PagedListBar::pageLoaded, this, &W::showPageText);
    connect(&m_pages, &PagedList::counted, this, &W::showPageText);
    // The pager counts the rows a submission or a cancel took out; the page label here follows.
    connect(cxListView5->records(), &ListRowsModel::listRowsChanged, this, &W::showPageText);
    LetGoOfLeftRows(cxListView5, {Edit1, Edit2, Edit3, Edit4}, cxListView6);
}

void TForm_APIPost::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    RunGuarded([this] { FormShow(); });
}

void TForm_APIPost::closeEvent(QCloseEvent *event)
{
    // A walk over the rows lets events run; the window stays until it is done.
    if (isBusy()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool TForm_APIPost::eventFilter(QObject *watched, QEvent *event)
{
    if (IsEnterInSearchBox(Edit_Find, watched, event)) {
        if (BitBtn1->isEnabled())
            RunGuarded([this] { BitBtn1Click(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm_APIPost::FormShow()
{
    ListCondition = ListableStagedRows(StagedClassCondition(StagedClassNode::Ready));
    FillOrderList();
    Edit_Find->setFocus();
    cxTreeView3->expandAll();
    fillShops();
    const int index = LoadStyleValue(apipost_detail::ShopIndexKey, 0);
    ComboBox2->setCurrentIndex(index < ComboBox2->count() ? index : -1);
}

void TForm_APIPost::fillShops()
{
    ComboBox2->clear();
    ComboBox2->addItems(PlatformShopNames());
}

void TForm_APIPost::FillOrderList()
{
    cxListView6->setRows({});
    Pager->enablePageButtons();
    Pager->loadFirstPage(ListCondition);
    showWaitingOrders();
}

void TForm_APIPost::showPageText()
{
    m_panels.at(2)->setText(m_pages.pageText());
}

void TForm_APIPost::showWaitingOrders()
{
    // Every staged order waiting for payment counts, whatever the list shows.
    const int waiting = CountStagedAwaitingPayment();
    Panel4->show();
    Panel5->setVisible(waiting == 0);
    Panel6->setVisible(waiting > 0);
    m_panels.at(3)->setText(QStringLiteral("等待付款订单：%1条").arg(waiting));
}

QString TForm_APIPost::panelText(int index) const
{
    return index >= 0 && index < m_panels.size() ? m_panels.at(index)->text() : QString();
}

int TForm_APIPost::selectedOrderRow() const
{
    return FirstSelectedRow(cxListView5);
}

QColor TForm_APIPost::rowBackground(int row) const
{
    return StagedRowBackground(cxListView5, row);
}

void TForm_APIPost::cxListView5SelectItem()
{
    const int row = selectedOrderRow();
    if (row < 0)
        return;
    cxListView5->setToolTip(cxListView5->records()->text(row, QStringLiteral("GoodsList")));
    FillOrderLines();
    Pager->showPosition(row);
}

void TForm_APIPost::FillOrderLines()
{
    const int row = selectedOrderRow();
    if (row < 0)
        return;
    ShowStagedRowDetails(cxListView5, row, {Edit1, Edit2, Edit3, Edit4}, cxListView6);
}

void TForm_APIPost::cxListView5DblClick()
{
    const int row = selectedOrderRow();
    if (row < 0)
        return;
    TForm_OrderEdit editor(this);
    editor.OrderID = cxListView5->records()->value(row, QStringLiteral("OrderID")).toString();
    editor.exec();
}

void TForm_APIPost::cxListView5ColumnClick(int column)
{
    // A column's first click is in force until the same column is clicked again. The time
    // column sorts newest first at its first click, every other column from the smallest text;
    // the next click turns the order round. Every column compares as text.
    SortReversed = column == SortColumn && SortReversed == 1 ? 0 : 1;
    SortColumn = column;
    const bool ascending = (column == 0) != (SortReversed == 1);
    SortStagedListByText(cxListView5, column, ascending);
}

void TForm_APIPost::suiComboBox1Change(int mode)
{
    ResetSearchBox(Edit_Find);
    if (mode == ShowAllStaged) {
        ListCondition = ListableStagedRows({});
        FillOrderList();
    } else if (mode == StatusSearch) {
        OfferSearchValues(Edit_Find, StagedStatusChoices());
    } else if (mode == ShopSearch) {
        QStringList shops = PlatformShopNames();
        shops.removeAll(QString());
        OfferSearchValues(Edit_Find, shops);
    }
}

void TForm_APIPost::BitBtn1Click()
{
    const QString text = TakeSearchText(Edit_Find);
    if (text.isEmpty())
        return;
    const int mode =
        suiComboBox1->currentIndex() < 0 ? FuzzyStagedSearch : suiComboBox1->currentIndex();
    if (mode == ShowAllStaged)
        return;
    ListCondition = ListableStagedRows(StagedSearchCondition(mode, text));
    FillOrderList();
    Edit_Find->setFocus();
}

void TForm_APIPost::cxTreeView3Click(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const auto &nodes = apipost_detail::treeNodes();
    const auto found = nodes.constFind(node->text(0));
    if (found == nodes.constEnd())
        return;
    ListCondition = ListableStagedRows(StagedClassCondition(*found));
    FillOrderList();
}

void TForm_APIPost::Label7Click()
{
    FillOrderList();
}

void TForm_APIPost::Label6Click()
{
    cxListView5->records()->tickAll();
}

void TForm_APIPost::Label8Click()
{
    cxListView5->records()->invertTicks();
}

void TForm_APIPost::refreshRow(int row)
{
    RefreshStagedOrderGoods(cxListView5->records()->value(row, QStringLiteral("OrderID")).toString(),
                            ExtractSkuValues);
}

void TForm_APIPost::SpeedButton1Click()
{
    RecordTableModel *rows = cxListView5->records();
    const int ticked = rows->tickedRows().size();
    if (ticked == 0) {
        if (selectedOrderRow() < 0)
            return;
        BusyScope busy(this, false);
        SubmitListRow(selectedOrderRow());
        return;
    }
    // From the last row up, so that a row leaving the list moves none still to come. A
    // failure stops the walk; the orders written before it stay.
    BusyScope busy(this, true);
    int done = 0;
    for (int row = rows->rowCount() - 1; row >= 0; --row) {
        QCoreApplication::processEvents();
        if (rows->isTicked(row)) {
            SubmitListRow(row);
            ++done;
            cxProgressBar4->setValue(done * 100 / ticked);
        }
        Label2->setText(QString::number(row));
    }
}

void TForm_APIPost::SubmitListRow(int row)
{
    RecordTableModel *rows = cxListView5->records();
    const QString orderId = rows->text(row, QStringLiteral("OrderID"));
    const bool finished = IsFinishedPlatformStatus(rows->text(row, QStringLiteral("TradeStatus")));
    const StagedSubmission submitted =
        SubmitStagedOrder(orderId, finished, ApiWindowSubmitPolicy());
    if (submitted.written() && submitted.selectedPosted)
        rows->removeRecord(row);
}

void TForm_APIPost::SpeedButton5Click()
{
    RecordTableModel *rows = cxListView5->records();
    if (rows->tickedRows().isEmpty()) {
        if (selectedOrderRow() < 0) {
            dialogs().message(QStringLiteral("请选择要刷新的订单！"));
            return;
        }
        refreshRow(selectedOrderRow());
        return;
    }
    BusyScope busy(this, true);
    const int total = rows->rowCount();
    for (int row = total - 1; row >= 0; --row) {
        if (rows->isTicked(row))
            refreshRow(row);
        cxProgressBar4->setValue((total - row) * 100 / total);
        Label2->setText(QString::number(row));
        QCoreApplication::processEvents();
    }
}

void TForm_APIPost::SpeedButton4Click()
{
    BusyScope busy(this, false);
    CancelTickedOrSelectedOrders(cxListView5, selectedOrderRow());
}

void TForm_APIPost::ComboBox2Change(int index)
{
    SaveStyleValue(apipost_detail::ShopIndexKey, index, apipost_detail::ShopIndexRemark);
}

void TForm_APIPost::ComboBox2DropDown()
{
    if (ComboBox2->count() == 0)
        fillShops();
}

void TForm_APIPost::BitBtn2Click()
{
    const DownloadLaunchCheck check = CheckDownloadLaunch(ComboBox2->currentText());
    for (const QString &message : check.messages)
        dialogs().message(message);
    if (check.noShop) {
        ComboBox2->setFocus();
        return;
    }
    if (!check.helpPage.isEmpty())
        QDesktopServices::openUrl(QUrl(check.helpPage));
    if (!check.launch)
        return;
    {
        BusyScope busy(this, false);
        downloadRunner()(this, check.values);
    }
    FillOrderList();
}

void TForm_APIPost::SpeedButton3Click()
{
    QCoreApplication::processEvents();
    ListExportStyle style;
    style.fontSize = 9;
    style.listWidths = false;
    style.tidyTexts = false;
    // Every cell is the text the list shows, order numbers included.
    style.textColumn = [](int) { return true; };
    style.numbersAsText = true;
    ExportListViewToExcel(cxListView5, style);
}
