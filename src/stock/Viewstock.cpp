/*
 * Runs the current stock window, which narrows a paged list of goods and shows the details of the
 * selected one. The class tree, the listing modes and the search button each produce a BoundSql
 * condition for OpenStockPage; ShowStockTotals reads the value and quantity separately, so slow
 * figures do not hold up the rows. Selecting a row fills the info grid, the memos and, when their
 * tab is in front, the pictures. The controls are built first, FormCreate then restores the tab
 * and sets up the columns, and FormShow loads the tree and the first data when the window is first
 * shown.
 */
#include "stock/Viewstock.h"

#include "catalogue/PicturePane.h"
#include "goods/GoodsClassTree.h"
#include "goods/GoodsWindowParts.h"
#include "goods/GoodsListData.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "stock/ViewstockData.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/LayoutList.h"
#include "ui/ListFigures.h"
#include "ui/PagedListBar.h"
#include "ui/RecordTableModel.h"
#include "ui/SearchBox.h"
#include "ui/ShowMemo.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace viewstock_detail {

const QString Caption = QStringLiteral("当前库存");
// Must match the order of the addTab calls in buildGoodsPanel: 描述 is 0, 图片 is 1 and 备注 is 2.
// Moving a tab without changing this would load pictures for the wrong page, and a tab index saved
// earlier would then open a different page.
constexpr int PictureTab = 1;

QLabel *statusPanel(QStatusBar *bar, const char *name, int width)
{
    auto *panel = new QLabel(bar);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setMinimumWidth(width);
    bar->addWidget(panel);
    return panel;
}

// The type is tested first because the cast to QMouseEvent is valid only for mouse events; the
// short circuit keeps other events away from it.
bool isDoubleClick(QEvent *event)
{
    return event->type() == QEvent::MouseButtonDblClick &&
           static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
}

// Modal, and nothing is read back after exec, so the memo in the window keeps its text whatever is
// done in the viewer.
void showMemo(QWidget *owner, const QString &text)
{
    TForm_ShowMemo viewer(owner);
    viewer.MemoText = text;
    viewer.exec();
}

} // namespace viewstock_detail

TForm_viewstock::TForm_viewstock(QWidget *parent)
    : QWidget(parent)
    , m_figures(new ListFigures(this))
{
    setObjectName(QStringLiteral("Form_viewstock"));
    setWindowTitle(viewstock_detail::Caption);
    resize(944, 543);
    buildUi();
    // Has to follow buildUi, since FormCreate uses the tab control, the list and the mode box.
    // Guarded returns a callable, hence the second pair of parentheses.
    Guarded(this, &TForm_viewstock::FormCreate)();
}

void TForm_viewstock::buildUi()
{
    using namespace viewstock_detail;
    TreeView1 = NewGoodsClassTreeView(this);
    // TreeView1Click recognises the two special nodes by pointer. This callback takes over the
    // root nodes it is handed, so that the comparison is not made with nodes the tree no longer
    // holds.
    KeepGoodsWindowTreeCurrent(TreeView1, [this](const GoodsWindowTree &roots) {
        m_allNode = roots.all;
        m_unclassifiedNode = roots.unclassified;
    });
    TreeView1->setMinimumWidth(150);

    ListView1 = new LayoutList(StockListSpec(), this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The rule works from the hidden values, so a row keeps its colour even when the user's layout
    // leaves out the stock or status column. Changing such a value, as the mark actions do with
    // flag, can therefore change the colour.
    ListView1->setColourRule([](const LayoutList &list, int row) {
        return StockRowColours({list.hiddenValue(row, QStringLiteral("Stock")),
                                list.hiddenValue(row, QStringLiteral("OrderCount")),
                                list.hiddenValue(row, QStringLiteral("Stocks_warning")),
                                list.hiddenValue(row, QStringLiteral("Status")),
                                list.hiddenValue(row, QStringLiteral("flag"))});
    });
    ListBar = ListView1->bar();
    // The values of the stock take a row of their own under the page links: beside them the
    // window would be wider than the screen.
    auto *foot = new QWidget(this);
    auto *values = new QStatusBar(foot);
    values->setObjectName(QStringLiteral("StatusBar2"));
    values->setSizeGripEnabled(false);
    StatusPanel2 = statusPanel(values, "StatusPanel2", 180);
    StatusPanel3 = statusPanel(values, "StatusPanel3", 180);
    StatusPanel4 = statusPanel(values, "StatusPanel4", 120);
    auto *footLayout = new QVBoxLayout(foot);
    footLayout->setContentsMargins(0, 0, 0, 0);
    footLayout->setSpacing(0);
    footLayout->addWidget(ListBar);
    footLayout->addWidget(values);
    // These colours are written out here, while the rows get theirs from StockRowColours; a change
    // to one has to be matched in the other or the legend will mislead.
    const std::pair<QColor, QString> legends[] = {
        {QColor(253, 253, 219), QStringLiteral("库存＜警戒")},
        {QColor(213, 237, 251), QStringLiteral("库存＜订购")},
        {QColor(0xC0, 0xC0, 0xC0), QStringLiteral("缺货")},
        {QColor(0x00, 0x80, 0x80), QStringLiteral("标记")},
    };
    for (const auto &[colour, text] : legends)
        ListBar->extras()->addWidget(NewColourLegend(colour, text, ListBar));

    // The goods panel comes before the top bar: eventFilter dereferences Memo1 and Memo2 for
    // whatever object is watched, so both have to exist before the search box can send events
    // through it. The connections further down also need the controls made in these calls.
    QWidget *panel = buildGoodsPanel();
    LayOutGoodsWindow(this, buildTopBar(), TreeView1, ListView1, foot, panel, 0);
    buildPopupMenu();

    // itemClicked rather than a change of the current item: clicking the node that is already
    // current runs its query again, which reloads the list.
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this] { Guarded(this, &TForm_viewstock::TreeView1Click)(); });
    // activated comes only from a choice by the user, also when the same mode is chosen again, so
    // a listing mode can be repeated by picking it once more.
    connect(ComboBox1, &QComboBox::activated, this,
            [this] { Guarded(this, &TForm_viewstock::ComboBox1Change)(); });
    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &TForm_viewstock::SpeedButton1Click));
    connect(SpeedButton8, &QToolButton::clicked, this,
            Guarded(this, &TForm_viewstock::SpeedButton8Click));
    connect(ListView1, &LayoutList::selectionMoved, this,
            [this](int row) { RunGuarded([&] { ListView1SelectItem(row); }); });
    connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        PopupMenu2->popup(ListView1->viewport()->mapToGlobal(pos));
    });
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { Guarded(this, &TForm_viewstock::PageControl1Change)(); });
    connect(Splitter2, &QSplitter::splitterMoved, this,
            [this] { Guarded(this, &TForm_viewstock::Splitter2Moved)(); });
    // The mouse events of a QPlainTextEdit arrive at its viewport, not at the edit itself, so the
    // filter is installed there and eventFilter compares with the viewports.
    Memo1->viewport()->installEventFilter(this);
    Memo2->viewport()->installEventFilter(this);
    // Brings in the figures that were not ready when ShowStockTotals returned; until this signal
    // comes, panels 3 and 4 show dots.
    connect(m_figures, &ListFigures::in, this, [this] { RunGuarded([this] { showTotals(); }); });
}

QWidget *TForm_viewstock::buildTopBar()
{
    auto *bar = new QWidget(this);
    ComboBox1 = new QComboBox(bar);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(StockQueryModes());
    ComboBox1->setMaxVisibleItems(30);
    Edit_Find = NewSearchBox(this, bar);
    Edit_Find->setMinimumWidth(180);
    SpeedButton1 = NewFlatButton(QStringLiteral("查询"), "SpeedButton1", bar);
    SpeedButton5 = NewFlatButton(QStringLiteral("刷新订货量"), "SpeedButton5", bar);
    SpeedButton2 = NewFlatButton(QStringLiteral("导出"), "SpeedButton2", bar);
    SpeedButton2->setToolTip(QStringLiteral("导出到Excel格式"));
    LayOutListTopBar(bar, ComboBox1, Edit_Find, SpeedButton1, {}, {SpeedButton5, SpeedButton2});
    return bar;
}

QWidget *TForm_viewstock::buildGoodsPanel()
{
    using namespace viewstock_detail;
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *caption = new QLabel(QStringLiteral("商品信息"), Panel2);
    caption->setFrameShape(QFrame::Panel);
    caption->setFrameShadow(QFrame::Raised);
    caption->setAlignment(Qt::AlignCenter);
    StringGrid1 = new QTableWidget(GoodsDetailRows, 2, Panel2);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(18);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette info = StringGrid1->palette();
    info.setColor(QPalette::Base, palette().color(QPalette::ToolTipBase));
    StringGrid1->setPalette(info);
    auto *panelLayout = new QVBoxLayout(Panel2);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(caption);
    panelLayout->addWidget(StringGrid1, 1);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Memo2 = new QPlainTextEdit;
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    const GoodsPicturePage picture = NewGoodsPicturePage();
    QWidget *picturePage = picture.page;
    Pictures = picture.pictures;
    // Another pointer to the label inside the picture pane, not a second label.
    Label15 = Pictures->PictureLabel;
    SpeedButton8 = NewFlatButton(QStringLiteral("打开"), "SpeedButton8", picturePage);
    picture.buttons->addStretch();
    picture.buttons->addWidget(SpeedButton8);
    PageControl1->addTab(Memo2, QStringLiteral("描述"));
    PageControl1->addTab(picturePage, QStringLiteral("图片"));
    PageControl1->addTab(Memo1, QStringLiteral("备注"));

    Splitter2 = new QSplitter(Qt::Vertical, this);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->addWidget(Panel2);
    Splitter2->addWidget(PageControl1);
    // Neither pane can be dragged down to nothing, so the height Splitter2Moved stores stays above
    // 0, which is what FormShow needs to accept it.
    Splitter2->setChildrenCollapsible(false);
    Splitter2->setFixedWidth(248);
    return Splitter2;
}

void TForm_viewstock::buildPopupMenu()
{
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // Each entry hands over the address of the member that receives its action; the empty braces
    // stand for separators.
    AddMenuEntries(PopupMenu2, {{&N3, "N3", "货品明细"},
                                {},
                                {&N6, "N6", "销售明细"},
                                {&N1, "N1", "出入明细"},
                                {},
                                {&N5, "N5", "盘点此货品"},
                                {},
                                {&N18, "N18", "做标记"},
                                {&N19, "N19", "撤销标记"},
                                {},
                                {&N22, "N22", "刷新"},
                                {},
                                {&N9, "N9", "配置显示列"},
                                {&N10, "N10", "保存表格布局"}});
    // The table copies the action pointers, so it must come after AddMenuEntries has set them;
    // built earlier it would hold only nulls and no entry would be connected.
    const std::pair<QAction *, void (TForm_viewstock::*)()> handlers[] = {
        {N3, &TForm_viewstock::N3Click},   {N6, &TForm_viewstock::N6Click},
        {N1, &TForm_viewstock::N1Click},   {N5, &TForm_viewstock::N5Click},
        {N18, &TForm_viewstock::N18Click}, {N19, &TForm_viewstock::N19Click},
        {N22, &TForm_viewstock::N22Click}, {N9, &TForm_viewstock::N9Click},
        {N10, &TForm_viewstock::N10Click},
    };
    for (const auto &[action, handler] : handlers)
        connect(action, &QAction::triggered, this, Guarded(this, handler));
    connect(PopupMenu2, &QMenu::aboutToShow, this,
            Guarded(this, &TForm_viewstock::PopupMenu2Popup));
    connect(ListView1, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &TForm_viewstock::ListView1DblClick));
    connect(SpeedButton5, &QToolButton::clicked, this,
            Guarded(this, &TForm_viewstock::SpeedButton5Click));
    connect(SpeedButton2, &QToolButton::clicked, this,
            Guarded(this, &TForm_viewstock::SpeedButton2Click));
}

void TForm_viewstock::FormCreate()
{
    // The stored index is used only if such a tab exists: with three tabs 0 to 2 are accepted,
    // while -1 or 3 leaves the first tab in front. The blocker keeps the restored tab from
    // reaching PageControl1Change as if the user had switched.
    const int tab = LoadStockPanelTab();
    if (tab >= 0 && tab < PageControl1->count()) {
        const QSignalBlocker blocker(PageControl1);
        PageControl1->setCurrentIndex(tab);
    }
    LoadStockColumns();
    // Set without signals, so choosing the starting mode runs nothing; the first data is read in
    // FormShow.
    const QSignalBlocker blocker(ComboBox1);
    ComboBox1->setCurrentIndex(StockFuzzy);
}

void TForm_viewstock::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show loads data. When the window is hidden and shown again, its filter, page
    // and selection stay.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_viewstock::FormShow()
{
    const GoodsWindowTree roots = FillGoodsWindowTree(TreeView1);
    m_allNode = roots.all;
    m_unclassifiedNode = roots.unclassified;

    // The stored height is that of the upper pane. Activating the layout first gives the splitter
    // its real size, without which sizes() could still hold values from before the window was laid
    // out. With 500 in total and 200 stored the panes get 200 and 300; with 600 stored the lower
    // one is given 1, as a negative size must not be passed, and QSplitter fits both into the room
    // it has.
    const int height = LoadStockPanelHeight();
    if (height > 0) {
        layout()->activate();
        const QList<int> sizes = Splitter2->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        const QSignalBlocker blocker(Splitter2);
        Splitter2->setSizes({height, qMax(total - height, 1)});
    }

    // An empty condition sets no restriction, the same as a click on m_allNode. The page is opened
    // before the totals are asked for.
    OpenStockPage({});
    ShowStockTotals({});

    FillGoodsDetailCaptions(StringGrid1, StockPanelCaptions());
    Edit_Find->setFocus();
}

void TForm_viewstock::LoadStockColumns()
{
    ListView1->SetupColumns();
}

void TForm_viewstock::OpenClassNode(QTreeWidgetItem *node)
{
    OpenGoodsWindowClassNode(node);
}

QString TForm_viewstock::ClassPathOfNode(QTreeWidgetItem *node) const
{
    // Covers a null node as well as the roots that are no class; both give an empty path, so
    // callers need no check of their own.
    return node && GoodsClassTree::isClassNode(node) ? GoodsClassTree::classPath(node)
                                                     : QString();
}

void TForm_viewstock::OpenStockPage(const BoundSql &condition)
{
    ListView1->ApplyFilter(condition);
}

void TForm_viewstock::ShowStockTotals(const BoundSql &condition)
{
    // Figures that are ready at once are shown here; otherwise the in signal calls showTotals
    // later. The dots replace the old numbers meanwhile, so the totals of the previous condition
    // do not stand beside the new list.
    m_figures->start(StockFiguresSql(condition));
    if (m_figures->isIn()) {
        showTotals();
        return;
    }
    StatusPanel3->setText(QStringLiteral("库存总价值：…"));
    StatusPanel4->setText(QStringLiteral("库存总量：…"));
}

void TForm_viewstock::showTotals()
{
    const StockTotals totals = StockFiguresOf(m_figures->values()).totals;
    StatusPanel3->setText(QStringLiteral("库存总价值：") +
                          QVariant::fromValue(totals.value).toString());
    StatusPanel4->setText(QStringLiteral("库存总量：") + Text::generalNumber(totals.quantity));
}

void TForm_viewstock::TreeView1Click()
{
    QTreeWidgetItem *node = TreeView1->currentItem();
    // In Qt the current item and the selection are separate, so a node can be current without
    // being selected; such a click leaves the list as it is.
    if (!node || !node->isSelected())
        return;
    // The special nodes are known by themselves, so a class that happens to be named "全部"
    // or "未分类" still lists its own goods.
    BoundSql condition;
    // m_allNode takes neither branch, so its condition stays empty and both the list and the
    // totals cover all goods.
    if (node == m_unclassifiedNode) {
        condition = UnclassifiedGoodsFilter();
    } else if (node != m_allNode) {
        OpenClassNode(node);
        condition = GoodsClassFilter(ClassPathOfNode(node));
    }
    OpenStockPage(condition);
    ShowStockTotals(condition);
}

// Modes come in two kinds. A listing mode needs no text: StockModeListing returns its condition
// and the list is filled at once. For the others it returns nothing, and the search box is offered
// suggestions and waits for SpeedButton1Click. The box is reset first in both cases, so that a
// text typed for one mode is not searched in another.
void TForm_viewstock::ComboBox1Change()
{
    ResetSearchBox(Edit_Find);
    const int mode = ComboBox1->currentIndex();
    if (const std::optional<BoundSql> listing = StockModeListing(mode)) {
        OpenStockPage(*listing);
        return;
    }
    OfferSearchValues(Edit_Find, StockModeSuggestions(mode));
}

// Only the outcome List goes on to the query. After EmptyText the box is emptied, which also
// removes an input that counted as empty; after NotNumber the text stays so that it can be
// corrected. Nothing ends without a message.
void TForm_viewstock::SpeedButton1Click()
{
    const StockQuery query = BuildStockQuery(ComboBox1->currentIndex(), Edit_Find->currentText());
    switch (query.outcome) {
    case StockQuery::Outcome::EmptyText:
        dialogs().message(StockQueryMessage(query.outcome));
        Edit_Find->setFocus();
        Edit_Find->setEditText(QString());
        return;
    case StockQuery::Outcome::NotNumber:
        dialogs().message(StockQueryMessage(query.outcome));
        Edit_Find->setFocus();
        return;
    case StockQuery::Outcome::Nothing:
        return;
    case StockQuery::Outcome::List:
        break;
    }
    // The new condition becomes the filter even when it finds nothing, so the list is already
    // empty when the message appears. The totals are read only when there are rows.
    OpenStockPage(query.condition);
    if (!ListView1->isEmpty())
        ShowStockTotals(query.condition);
    else
        dialogs().message(QStringLiteral("无此记录，请重新输入！"));
    Edit_Find->setFocus();
}

QString TForm_viewstock::selectedGoodsNo() const
{
    // With several rows selected the first one counts. The number comes from the hidden values, so
    // it is found even if its column is not displayed.
    const int row = ListView1->firstSelectedRow();
    return row < 0 ? QString() : ListView1->hiddenValue(row, QStringLiteral("GoodsNO"));
}

// Uses the first selected row rather than the row passed in, as the popup actions do, so that the
// panels and the actions speak of the same goods. When nothing is selected the panels keep what
// they last showed.
void TForm_viewstock::ListView1SelectItem(int changedRow)
{
    Q_UNUSED(changedRow)
    const int row = ListView1->firstSelectedRow();
    if (row < 0)
        return;
    // The row's own values, not the texts the list shows of them.
    const QSqlRecord record = ListView1->records()->record(row);
    StatusPanel2->setText(
        QStringLiteral("当前货品价值：") +
        QVariant::fromValue(StockRowValue(record.value(QStringLiteral("Stock")),
                                          record.value(QStringLiteral("Price_aver"))))
            .toString());
    const QString goodsNo = ListView1->hiddenValue(row, QStringLiteral("GoodsNO"));
    // Pictures are loaded only while their tab is in front; PageControl1Change catches up when the
    // user turns to it later. The view is blanked first so that the picture of the previous goods
    // does not remain if the new one has none.
    if (PageControl1->currentIndex() == viewstock_detail::PictureTab) {
        BlankPictureBrowser();
        OpenGoodsPictures(goodsNo);
    }
    LoadGoodsMemos();
    FillGoodsInfoGrid(goodsNo);
}

void TForm_viewstock::FillGoodsInfoGrid(const QString &goodsNo)
{
    FillGoodsDetailValues(StringGrid1, goodsNo);
}

void TForm_viewstock::LoadGoodsMemos()
{
    FillGoodsMemos(*ListView1, Memo1, Memo2);
}

void TForm_viewstock::OpenGoodsPictures(const QString &goodsNo)
{
    Pictures->LoadGoodsPictures(goodsNo);
}

void TForm_viewstock::BlankPictureBrowser()
{
    Pictures->ClearPictureView();
}

void TForm_viewstock::PageControl1Change()
{
    // Without a selected row there is nothing to load, and the new tab is not stored either.
    if (ListView1->firstSelectedRow() < 0)
        return;
    LoadGoodsMemos();
    if (PageControl1->currentIndex() == viewstock_detail::PictureTab) {
        BlankPictureBrowser();
        OpenGoodsPictures(selectedGoodsNo());
    }
    SaveStockPanelTab(PageControl1->currentIndex());
}

void TForm_viewstock::Splitter2Moved()
{
    // Only the upper height is stored; FormShow gives the lower pane whatever remains of the
    // total.
    SaveStockPanelHeight(Splitter2->sizes().value(0));
}

void TForm_viewstock::SpeedButton8Click()
{
    const QString path = Pictures->currentPicturePath();
    // An empty path means there is nothing to open. fromLocalFile builds a proper file URL, which
    // a plain path with spaces or a drive letter would not give.
    if (!path.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TForm_viewstock::Memo1DblClick()
{
    viewstock_detail::showMemo(this, Memo1->toPlainText());
}

void TForm_viewstock::Memo2DblClick()
{
    viewstock_detail::showMemo(this, Memo2->toPlainText());
}

QString TForm_viewstock::panelText(int index) const
{
    // Panels 0 and 1 belong to the list bar and 2 to 4 to this window's own status row; other
    // indexes give an empty text.
    switch (index) {
    case 0:
    case 1:
        return ListBar->panelText(index);
    case 2:
        return StatusPanel2->text();
    case 3:
        return StatusPanel3->text();
    case 4:
        return StatusPanel4->text();
    default:
        return QString();
    }
}

// Returning true ends the event here: the double click no longer selects a word in the memo, and
// Enter is not handled a second time by the search box. Everything else goes on to QWidget. The
// handlers are called through Guarded because no connection wraps them.
bool TForm_viewstock::eventFilter(QObject *watched, QEvent *event)
{
    using namespace viewstock_detail;
    if (watched == Memo1->viewport() && isDoubleClick(event)) {
        Guarded(this, &TForm_viewstock::Memo1DblClick)();
        return true;
    }
    if (watched == Memo2->viewport() && isDoubleClick(event)) {
        Guarded(this, &TForm_viewstock::Memo2DblClick)();
        return true;
    }
    if (IsEnterInSearchBox(Edit_Find, watched, event)) {
        Guarded(this, &TForm_viewstock::SpeedButton1Click)();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
