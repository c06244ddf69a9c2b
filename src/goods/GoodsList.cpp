/*
 * Builds the goods catalogue window and drives its list from the class tree and the search bar.
 * The constructor creates and connects the controls, and the first show fills the tree, loads the
 * unfiltered list and restores the detail tab. After that a tree click, a search mode or a search
 * text is turned into a condition for ListView2, which holds the current filter and does the
 * paging. The two root nodes are remembered by pointer, because a click on them is handled
 * differently from one on a class. Nearly all handlers run through Guarded or RunGuarded.
 */
#include "goods/GoodsList.h"

#include "catalogue/PicturePane.h"
#include "goods/GoodsClassTree.h"
#include "goods/GoodsWindowParts.h"
#include "goods/GoodsListData.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/Guarded.h"
#include "ui/LayoutList.h"
#include "ui/PagedListBar.h"
#include "ui/DialogParts.h"
#include "ui/SearchBox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace goodslist_detail {

// A double-click counts too, because Qt delivers the second press of a quick pair as
// MouseButtonDblClick and not as another press.
bool isRightPress(QEvent *event)
{
    return (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) &&
           static_cast<QMouseEvent *>(event)->button() == Qt::RightButton;
}

} // namespace goodslist_detail

TForm_GoodsList::TForm_GoodsList(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form_GoodsList"));
    setWindowTitle(QStringLiteral("货品目录"));
    buildUi();
    // Runs after buildUi because it uses StarLabel and ListView2.
    Guarded(this, &TForm_GoodsList::FormCreate)();
}

void TForm_GoodsList::buildUi()
{
    using namespace goodslist_detail;
    // The tree is created first: eventFilter dereferences TreeView1, so it must exist before this
    // window starts filtering events of any control.
    TreeView1 = NewGoodsClassTreeView(this);
    // TreeView1Click compares node pointers, so the remembered roots have to be replaced whenever
    // this callback hands over new ones. With stale pointers, a click on a root would be taken for
    // a click on a class.
    KeepGoodsWindowTreeCurrent(TreeView1, [this](const GoodsWindowTree &roots) {
        m_allNode = roots.all;
        m_unclassifiedNode = roots.unclassified;
    });
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);

    ListView2 = new LayoutList(GoodsListSpec(), this);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView2->setContextMenuPolicy(Qt::CustomContextMenu);
    // The colours depend on the row's hidden values and not on its visible cells, so hiding or
    // moving columns does not affect them.
    ListView2->setColourRule([](const LayoutList &list, int row) {
        return GoodsRowColours({list.hiddenValue(row, QStringLiteral("flag")),
                                list.hiddenValue(row, QStringLiteral("bOutSnd")),
                                list.hiddenValue(row, QStringLiteral("bEdit")),
                                list.hiddenValue(row, QStringLiteral("Status"))});
    });
    ListBar = ListView2->bar();
    MarkLegend = NewColourLegend(QColor(0x00, 0x80, 0x80), QStringLiteral("标记"), ListBar);
    PendingLegend = NewColourLegend(QColor(0xFF, 0x00, 0x00), QStringLiteral("待审核"), ListBar);
    PendingLegend->hide();
    StarLabel = new QLabel(QStringLiteral("*"), ListBar);
    StarLabel->setStyleSheet(QStringLiteral("color: red;"));
    ListBar->extras()->addWidget(MarkLegend);
    ListBar->extras()->addWidget(PendingLegend);
    ListBar->extras()->addWidget(StarLabel);

    QWidget *panel = buildDetailPanel();
    // buildTopBar and buildDetailPanel create the buttons, the combo box and the tabs, so both
    // must have run before the connections below use those pointers.
    LayOutGoodsWindow(this, buildTopBar(), TreeView1, ListView2, ListBar, panel, 2);
    buildMenus();

    // A right click opens the tree menu on the node already selected, as the list shows it.
    TreeView1->viewport()->installEventFilter(this);
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this] { Guarded(this, &TForm_GoodsList::TreeView1Click)(); });
    connect(TreeView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(TreeView1->mapToGlobal(pos)); });
    // activated fires on a choice by the user, even of the entry already shown, and not when code
    // sets the index. Picking the same mode again therefore resets the search.
    connect(ComboBox1, &QComboBox::activated, this,
            [this] { Guarded(this, &TForm_GoodsList::ComboBox1Change)(); });
    const std::pair<QToolButton *, void (TForm_GoodsList::*)()> handlers[] = {
        {SpeedButton1, &TForm_GoodsList::SpeedButton1Click},
        {Label7, &TForm_GoodsList::Label7Click},
        {Label3, &TForm_GoodsList::Label3Click},
        {Label6, &TForm_GoodsList::Label6Click},
        {SpeedButton4, &TForm_GoodsList::SpeedButton4Click},
        {SpeedButton9, &TForm_GoodsList::SpeedButton9Click},
        {SpeedButton2, &TForm_GoodsList::SpeedButton2Click},
        {SpeedButton13, &TForm_GoodsList::SpeedButton13Click},
        {SpeedButton7, &TForm_GoodsList::SpeedButton7Click},
        {SpeedButton6, &TForm_GoodsList::SpeedButton6Click},
        {SpeedButton8, &TForm_GoodsList::SpeedButton8Click},
        {SpeedButton10, &TForm_GoodsList::SpeedButton10Click},
    };
    for (const auto &[button, handler] : handlers)
        connect(button, &QToolButton::clicked, this, Guarded(this, handler));
    // The slot needs the row number, so the call is wrapped in RunGuarded here instead of being
    // bound as a member without arguments.
    connect(ListView2, &LayoutList::selectionMoved, this,
            [this](int row) { RunGuarded([&] { ListView2SelectItem(row); }); });
    connect(ListView2, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &TForm_GoodsList::SpeedButton9Click));
    connect(ListView2, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The preparation runs before popup, so whatever it changes in the menu is in place when
        // the menu appears.
        Guarded(this, &TForm_GoodsList::PopupMenu2Popup)();
        PopupMenu2->popup(ListView2->viewport()->mapToGlobal(pos));
    });
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { Guarded(this, &TForm_GoodsList::PageControl1Change)(); });
}

QWidget *TForm_GoodsList::buildTopBar()
{
    using namespace goodslist_detail;
    auto *bar = new QWidget(this);
    ComboBox1 = new QComboBox(bar);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The position in this list is the search mode itself: currentIndex is compared with
    // GoodsShowAll and GoodsFuzzy and passed to GoodsSearchCondition. The order of the entries
    // must therefore match those constants.
    ComboBox1->addItems(GoodsSearchModes());
    ComboBox1->setMaxVisibleItems(12);
    Edit_Find = NewSearchBox(this, bar);
    Edit_Find->setMinimumWidth(180);
    SpeedButton1 = NewFlatButton(QStringLiteral("查询"), "SpeedButton1", bar);
    Label7 = NewLinkButton(QStringLiteral("刷新"), "Label7", bar);
    Label3 = NewLinkButton(QStringLiteral("全选"), "Label3", bar);
    Label6 = NewLinkButton(QStringLiteral("反选"), "Label6", bar);
    SpeedButton4 = NewFlatButton(QStringLiteral("新建"), "SpeedButton4", bar);
    SpeedButton9 = NewFlatButton(QStringLiteral("修改"), "SpeedButton9", bar);
    SpeedButton13 = NewFlatButton(QStringLiteral("删除"), "SpeedButton13", bar);
    SpeedButton0 = NewFlatButton(QStringLiteral("批量处理"), "SpeedButton0", bar);
    SpeedButton2 = NewFlatButton(QStringLiteral("导出"), "SpeedButton2", bar);
    SpeedButton2->setToolTip(QStringLiteral("导出到Excel格式"));
    SpeedButton7 = NewFlatButton(QStringLiteral("标签"), "SpeedButton7", bar);
    SpeedButton7->setToolTip(QStringLiteral("打印条码（商品标签）"));
    // Hidden but still connected in buildUi; LayOutListTopBar below also still receives it.
    SpeedButton7->hide();

    LayOutListTopBar(
        bar, ComboBox1, Edit_Find, SpeedButton1, {Label7, Label3, Label6},
        {SpeedButton4, SpeedButton9, SpeedButton13, SpeedButton0, SpeedButton2, SpeedButton7});
    return bar;
}

QWidget *TForm_GoodsList::buildDetailPanel()
{
    using namespace goodslist_detail;
    auto *panel = new QWidget(this);
    auto *caption = new QLabel(QStringLiteral("商品信息"), panel);
    StringGrid1 = new QTableWidget(GoodsDetailRows, 2, panel);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    PageControl1 = new QTabWidget(panel);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const GoodsPicturePage picture = NewGoodsPicturePage();
    QWidget *picturePage = picture.page;
    Pictures = picture.pictures;
    Label15 = Pictures->PictureLabel;
    SpeedButton6 = NewFlatButton(QStringLiteral("导入"), "SpeedButton6", picturePage);
    SpeedButton8 = NewFlatButton(QStringLiteral("打开"), "SpeedButton8", picturePage);
    SpeedButton10 = NewFlatButton(QStringLiteral("删除"), "SpeedButton10", picturePage);
    for (QToolButton *button : {SpeedButton6, SpeedButton8, SpeedButton10})
        picture.buttons->addWidget(button);
    picture.buttons->addStretch();
    // Created without a parent; addTab below hands the memos to the tab widget, which then owns
    // them.
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo2 = new QPlainTextEdit;
    Memo2->setObjectName(QStringLiteral("Memo2"));
    PageControl1->addTab(picturePage, QStringLiteral("图片"));
    PageControl1->addTab(Memo1, QStringLiteral("备注"));
    PageControl1->addTab(Memo2, QStringLiteral("描述"));

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    // The stretch factors divide the spare height 3 to 2 between the data grid and the tabs.
    layout->addWidget(StringGrid1, 3);
    layout->addWidget(PageControl1, 2);
    return panel;
}

void TForm_GoodsList::buildMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N4 = PopupMenu1->addAction(QStringLiteral("删除分类下的商品"));
    N4->setObjectName(QStringLiteral("N4"));
    N15 = PopupMenu1->addAction(QStringLiteral("转移分类下的商品"));
    N15->setObjectName(QStringLiteral("N15"));

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // Gives each action the object name of the member that holds it, so the actions can be found
    // by name.
    auto add = [this](const char *name, const QString &caption) {
        QAction *action = PopupMenu2->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    N3 = add("N3", QStringLiteral("做标记"));
    N7 = add("N7", QStringLiteral("撤销标记"));
    PopupMenu2->addSeparator();
    N18 = add("N18", QStringLiteral("复制"));
    // This separator belongs to the hidden entry N21 and is hidden with it; otherwise the menu
    // would have a separator around nothing. Showing N21 again means showing both.
    PopupMenu2->addSeparator()->setVisible(false);
    N21 = add("N21", QStringLiteral("打印条码"));
    N21->setVisible(false);
    PopupMenu2->addSeparator();
    N28 = add("N28", QStringLiteral("销售明细"));
    N29 = add("N29", QStringLiteral("出入明细"));
    PopupMenu2->addSeparator();
    N10 = add("N10", QStringLiteral("配置显示列"));
    N16 = add("N16", QStringLiteral("保存表格布局"));
    // The table covers both context menus. N21 shares its handler with the label button, so the
    // two entry points cannot drift apart.
    const std::pair<QAction *, void (TForm_GoodsList::*)()> handlers[] = {
        {N3, &TForm_GoodsList::N3Click},   {N7, &TForm_GoodsList::N7Click},
        {N18, &TForm_GoodsList::N18Click}, {N28, &TForm_GoodsList::N28Click},
        {N29, &TForm_GoodsList::N29Click}, {N10, &TForm_GoodsList::N10Click},
        {N16, &TForm_GoodsList::N16Click}, {N4, &TForm_GoodsList::N4Click},
        {N15, &TForm_GoodsList::N15Click}, {N21, &TForm_GoodsList::SpeedButton7Click},
    };
    for (const auto &[action, handler] : handlers)
        connect(action, &QAction::triggered, this, Guarded(this, handler));

    buildBatchMenu();
}

void TForm_GoodsList::FormCreate()
{
    StarLabel->hide();
    ListView2->SetupColumns();
}

void TForm_GoodsList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_shown limits FormShow to the first show. Hiding the window and showing it again keeps the
    // filter, the page and the tree as the user left them.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_GoodsList::FormShow()
{
    // The roots are stored before the user can click the tree, as TreeView1Click depends on them.
    const GoodsWindowTree roots = FillGoodsWindowTree(TreeView1);
    m_allNode = roots.all;
    m_unclassifiedNode = roots.unclassified;

    // An empty condition means no restriction, the same call as for a click on the "all" root.
    ListView2->ApplyFilter({});

    FillGoodsDetailCaptions(StringGrid1, GoodsDetailCaptions());
    Edit_Find->setFocus();

    const int tab = LoadGoodsListTab();
    // The stored index may not fit the present tabs. With three tabs 0 to 2 are accepted, while -1
    // or 3 leaves the current tab alone.
    if (tab >= 0 && tab < PageControl1->count()) {
        // Without the blocker, restoring the tab would trigger PageControl1Change and write the
        // value just read straight back.
        const QSignalBlocker blocker(PageControl1);
        PageControl1->setCurrentIndex(tab);
    }
    const QSignalBlocker blocker(ComboBox1);
    ComboBox1->setCurrentIndex(GoodsFuzzy);
}

void TForm_GoodsList::LoadGoodsPage()
{
    ListView2->ReloadCounted();
}

void TForm_GoodsList::ApplyGoodsFilter()
{
    // Applies the list's own condition again, which returns to page 1. LoadGoodsPage is the one to
    // use when the filter has not changed and just the rows have.
    ListView2->ApplyFilter(ListView2->FilterCondition());
}

QString TForm_GoodsList::GetNodeClassPath(QTreeWidgetItem *node) const
{
    if (!node)
        return QString();
    // Root nodes are not part of a class path, so they answer with their caption. A null node
    // gives an empty string.
    if (!GoodsClassTree::isClassNode(node))
        return node->text(0);
    return GoodsClassTree::classPath(node);
}

void TForm_GoodsList::OpenClassNode(QTreeWidgetItem *node)
{
    OpenGoodsWindowClassNode(node);
}

void TForm_GoodsList::TreeView1Click()
{
    QTreeWidgetItem *node = TreeView1->currentItem();
    // The current item can be unselected, for example after a Ctrl+click that clears the
    // selection, and then the list keeps its filter.
    if (!node || !node->isSelected())
        return;
    if (node == m_allNode) {
        ListView2->ApplyFilter({});
    } else if (node == m_unclassifiedNode) {
        ListView2->ApplyFilter(UnclassifiedGoodsFilter());
    } else {
        // Subclasses are loaded and expanded before the list is filtered by the path of the
        // clicked class.
        OpenClassNode(node);
        ListView2->ApplyFilter(GoodsClassFilter(GetNodeClassPath(node)));
    }
}

void TForm_GoodsList::ComboBox1Change()
{
    // The old text and suggestions belong to the previous mode, so they are cleared whichever mode
    // was chosen.
    ResetSearchBox(Edit_Find);
    const int mode = ComboBox1->currentIndex();
    // Show-all, fuzzy search and no selection have no suggestions to offer; they go back to the
    // full list at once. The other modes leave the list as it is and just fill the suggestions, so
    // the filter changes when the search is run.
    if (mode < 0 || mode == GoodsShowAll || mode == GoodsFuzzy) {
        ListView2->ApplyFilter({});
        return;
    }
    OfferSearchValues(Edit_Find, GoodsSearchSuggestions(mode));
}

void TForm_GoodsList::SpeedButton1Click()
{
    const QString text = TakeSearchText(Edit_Find);
    // An empty search leaves the current filter in place; it does not show all goods.
    if (text.isEmpty())
        return;
    // The search condition replaces a class filter set from the tree; the two are not combined.
    ListView2->ApplyFilter(GoodsSearchCondition(ComboBox1->currentIndex(), text));
    // Focus returns to the box so that the next search can be typed straight away.
    Edit_Find->setFocus();
}

void TForm_GoodsList::Label7Click()
{
    LoadGoodsPage();
}

void TForm_GoodsList::N16Click()
{
    ListView2->SaveLayout();
}

void TForm_GoodsList::N10Click()
{
    ListView2->ConfigureColumns();
}

void TForm_GoodsList::PageControl1Change()
{
    // Saved on each change of tab, so nothing has to be written when the window closes.
    SaveGoodsListTab(PageControl1->currentIndex());
}

bool TForm_GoodsList::eventFilter(QObject *watched, QEvent *event)
{
    // Swallowing the press stops the tree from selecting the node under the pointer. The context
    // menu request is a separate event and still arrives, so PopupMenu1 opens for the earlier
    // selection.
    if (watched == TreeView1->viewport() && goodslist_detail::isRightPress(event))
        return true;
    if (IsEnterInSearchBox(Edit_Find, watched, event)) {
        Guarded(this, &TForm_GoodsList::SpeedButton1Click)();
        // The key is consumed here, so Enter starts one search and is not handled again by the
        // box.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
