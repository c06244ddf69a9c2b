/*
 * Turns a search text or a clicked class node into an SQL condition and hands it to the page bar,
 * which loads the first page of zt_Goods into the grid. Each new condition replaces the one
 * before, so text search and class choice do not combine. The tree starts with the top classes and
 * fetches deeper ones when their node is clicked. Row moves in the grid drive the remark and,
 * while its tab is in front, the picture pane. The constructor only builds and connects the
 * widgets; BuildClassTree and LoadAllGoods fetch the first data.
 */
#include "catalogue/GoodsBrowser.h"

#include "core/AppGlobals.h"
#include "ui/Guarded.h"
#include "ui/PagedListBar.h"
#include "ui/RecordGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace goodsbrowser_detail {

// Captions only: clicks tell the two roots apart by ClassNodeKindRole, so a real class with the
// same name is not mistaken for one of them.
const QString AllText = QStringLiteral("全部");
const QString UnclassifiedText = QStringLiteral("未分类");

// Counts the parents above `node`, which must not be null: a root gives 0, a top class under "全部"
// gives 1, its sub-class 2.
int depthOf(const QTreeWidgetItem *node)
{
    int depth = 0;
    for (const QTreeWidgetItem *p = node->parent(); p; p = p->parent())
        ++depth;
    return depth;
}

// A node counts as its own ancestor, because the walk starts at `node` itself. A null `node` gives
// false.
bool isAncestorOf(const QTreeWidgetItem *ancestor, const QTreeWidgetItem *node)
{
    for (const QTreeWidgetItem *p = node; p; p = p->parent()) {
        if (p == ancestor)
            return true;
    }
    return false;
}

} // namespace goodsbrowser_detail

GoodsBrowser::GoodsBrowser(const Options &options, QWidget *parent)
    : QWidget(parent)
    , m_options(options)
    , m_list(QStringLiteral("zt_Goods"), options.fieldList)
{
    Label1 = new QLabel(QStringLiteral("输入商品名称/编号/名称首拼音字母查询："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    TopBar = new QHBoxLayout;
    TopBar->addWidget(Label1);
    TopBar->addWidget(Edit1, 1);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setSelectionBehavior(QAbstractItemView::SelectRows);

    DBGrid1 = new RecordGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("双击选择货品"));
    // Stock on hand on yellow, reserved by open orders on lime, wherever the layout puts them.
    DBGrid1->useLayout(options.layoutName, m_list.fieldNames());
    DBGrid1->records()->setFieldLook(QStringLiteral("Stock"), RecordColumn::Kind::Text,
                                     QColor(Qt::yellow));
    DBGrid1->records()->setFieldLook(QStringLiteral("OrderCount"), RecordColumn::Kind::Text,
                                     QColor(Qt::green));
    DBGrid1->setWheelMovesRow(true);
    DBGrid1->setTitleSort(options.titleClickSorts ? RecordGrid::TitleSort::ByField
                                                  : RecordGrid::TitleSort::None);

    PageControl2 = new QTabWidget(this);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    // Created without a parent, as is the picture pane below: addTab hands both to the tab widget,
    // which then owns them.
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    QPalette info = Memo1->palette();
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    Memo1->setPalette(info);
    // The order of the two addTab calls matters: picturesShown() knows the picture page by its
    // index 1.
    PageControl2->addTab(Memo1, QStringLiteral("备注"));
    Pictures = new PicturePane(options.pictures);
    Pictures->setObjectName(QStringLiteral("TabSheet4"));
    PageControl2->addTab(Pictures, QStringLiteral("图片"));

    PageBar = new PagedListBar(&m_list, DBGrid1, this);
    PageBar->setObjectName(QStringLiteral("PageBar"));
    PageBar->setPageLabelVisible(options.showPageLabel);

    auto *listSplitter =
        new QSplitter(options.remarkBesideList ? Qt::Horizontal : Qt::Vertical, this);
    listSplitter->addWidget(DBGrid1);
    listSplitter->addWidget(PageControl2);
    listSplitter->setStretchFactor(0, 3);
    listSplitter->setStretchFactor(1, 1);
    auto *treeSplitter = new QSplitter(Qt::Horizontal, this);
    treeSplitter->addWidget(TreeView1);
    treeSplitter->addWidget(listSplitter);
    treeSplitter->setStretchFactor(1, 1);
    treeSplitter->setSizes({150, 600});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(TopBar);
    layout->addWidget(treeSplitter, 1);
    layout->addWidget(PageBar);

    // Connected last: adding the first tab already makes the tab widget emit currentChanged, which
    // must not reach a half-built page.
    connect(Edit1, &QLineEdit::textChanged, this, Guarded(this, &GoodsBrowser::Edit1Change));
    // itemClicked also comes for the node that is already current, so clicking it again reloads
    // its goods.
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            Guarded(this, &GoodsBrowser::TreeView1Click));
    connect(DBGrid1, &RecordGrid::rowMoved, this, Guarded(this, &GoodsBrowser::goodsMoved));
    connect(PageControl2, &QTabWidget::currentChanged, this,
            Guarded(this, &GoodsBrowser::lowerPageChanged));
}

void GoodsBrowser::BuildClassTree()
{
    TreeView1->clear();
    // clear() has deleted the nodes, so the remembered one would dangle and be used by the next
    // click.
    m_lastNode = nullptr;
    auto *all = new QTreeWidgetItem(TreeView1, {goodsbrowser_detail::AllText});
    all->setData(0, ClassNodeKindRole, AllNode);
    addClassNodes(all, Db::select(MainConnStr,
                                  QStringLiteral("SELECT Name, Code, bChild FROM zt_GoodsClass "
                                                 "WHERE \"Level\" = 0 ORDER BY OrderPos, RecID")));
    auto *none = new QTreeWidgetItem(TreeView1, {goodsbrowser_detail::UnclassifiedText});
    none->setData(0, ClassNodeKindRole, UnclassifiedNode);
    TreeView1->expandAll();
}

void GoodsBrowser::LoadAllGoods()
{
    // An empty condition restricts nothing.
    PageBar->loadFirstPage(BoundSql());
}

void GoodsBrowser::addClassNodes(QTreeWidgetItem *parent, const Db::Rows &classes)
{
    for (const QSqlRecord &row : classes) {
        auto *node = new QTreeWidgetItem(parent, {row.value("Name").toString()});
        node->setData(0, ClassNodeKindRole, ClassNode);
        node->setData(0, ClassCodeRole, row.value("Code").toString());
        // The expand mark is shown before the children exist; they are fetched when the node is
        // clicked.
        if (row.value("bChild").toInt() != 0)
            node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
}

void GoodsBrowser::Edit1Change()
{
    // Only the visible page searches.
    if (!isVisibleTo(window()))
        return;
    PageBar->loadFirstPage(ContainsAnyCondition(m_options.searchColumns, Edit1->text()));
}

void GoodsBrowser::TreeView1Click()
{
    // The kind of the node picks the condition: "全部" leaves it empty, "未分类" asks for goods without
    // a class, and a class node asks by its path.
    QTreeWidgetItem *node = TreeView1->currentItem();
    if (!node)
        return;
    BoundSql condition;
    switch (node->data(0, ClassNodeKindRole).toInt()) {
    case AllNode:
        // No class existed when the tree was built: look again.
        if (node->childCount() == 0)
            addClassNodes(
                node, Db::select(MainConnStr, QStringLiteral("SELECT Name, Code, bChild FROM "
                                                             "zt_GoodsClass WHERE \"Level\" = 0")));
        break;
    case UnclassifiedNode:
        condition = NoClassCondition(QStringLiteral("Class"));
        break;
    default:
        LoadSubclasses(node);
        // Goods are matched by the path of class names, not by the class code, which serves only
        // to find sub-classes.
        condition = ClassPathCondition(QStringLiteral("Class"), GetClassPath(node));
        break;
    }
    node->setExpanded(true);
    // The previous node stays open when the new one lies below it, since closing it would hide the
    // new node. With A open, clicking its child A1 keeps A open; clicking its sibling B closes A.
    if (m_options.collapsePreviousNode && m_lastNode && m_lastNode != node &&
        !goodsbrowser_detail::isAncestorOf(m_lastNode, node))
        m_lastNode->setExpanded(false);
    m_lastNode = node;
    PageBar->loadFirstPage(condition);
}

void GoodsBrowser::LoadSubclasses(QTreeWidgetItem *node)
{
    // Children once loaded are kept until the tree is rebuilt. A class without sub-classes has
    // none to keep, so each click on it asks the database again.
    if (node->childCount() > 0)
        return;
    // Level counts from 0 at the top classes, while these sit at depth 1 under "全部". A node's own
    // depth is therefore the Level of its children: for a top class, depth 1 selects Level 1 rows
    // whose Father is its Code.
    addClassNodes(node, Db::select(MainConnStr,
                                   QStringLiteral("SELECT Name, Code, bChild FROM zt_GoodsClass "
                                                  "WHERE \"Level\" = ? AND Father = ? "
                                                  "ORDER BY OrderPos, RecID"),
                                   {goodsbrowser_detail::depthOf(node),
                                    node->data(0, ClassCodeRole).toString()}));
    node->setExpanded(true);
}

QString GoodsBrowser::GetClassPath(const QTreeWidgetItem *node)
{
    QStringList names;
    // Stops before the root, which has no parent, so "全部" stays out of the path: 全部 / A / B gives
    // "A>>B". For a root itself the path is empty.
    for (const QTreeWidgetItem *p = node; p && p->parent(); p = p->parent())
        names.prepend(p->text(0));
    return names.join(QStringLiteral(">>"));
}

void GoodsBrowser::TabSheet4Show()
{
    Pictures->LoadGoodsPictures(DBGrid1->currentValue(QStringLiteral("GoodsNO")).toString());
}

QSqlRecord GoodsBrowser::currentGoods() const
{
    return DBGrid1->currentRecord();
}

void GoodsBrowser::goodsMoved()
{
    Memo1->setPlainText(DBGrid1->currentValue(QStringLiteral("Remark")).toString());
    // Pictures cost a query and a page written to disk, so they are loaded only while visible;
    // lowerPageChanged() catches up when the user switches to them later.
    if (picturesShown())
        TabSheet4Show();
}

void GoodsBrowser::lowerPageChanged()
{
    // The row may have changed while the remark was in front, so the pictures are loaded for the
    // current goods on each switch.
    if (picturesShown())
        TabSheet4Show();
}

bool GoodsBrowser::picturesShown() const
{
    return PageControl2->currentIndex() == 1;
}

QList<RecordColumn> BundleGoodsColumns()
{
    return {
        {QStringLiteral("编号"), QStringLiteral("GoodsNO"), 90},
        {QStringLiteral("名称"), QStringLiteral("Name"), 160},
        {QStringLiteral("交易名"), QStringLiteral("TradeName"), 160},
        {QStringLiteral("单位"), QStringLiteral("Unit"), 40},
        {QStringLiteral("规格"), QStringLiteral("Spec"), 80},
        {QStringLiteral("零售价"), QStringLiteral("Price_detail"), 60},
        {QStringLiteral("备注"), QStringLiteral("Remark"), 160},
    };
}
