/*
 * Turns rows of zt_GoodsClass into tree nodes, one level per query, and refills the goods window
 * trees when classes change. Each node keeps code, level and name in its own data roles; the next
 * level is queried with that code and level, and class paths are put together from the names. A
 * node with child nodes counts as loaded and is not read again. The goods window functions add the
 * two fixed roots and keep a list of trees, which AnnounceGoodsClassChanges walks through.
 */
#include "goods/GoodsClassTree.h"

#include "core/AppGlobals.h"
#include "goods/GoodsClassRecords.h"
#include "platform/db/Database.h"

#include <QPointer>
#include <QSqlRecord>
#include <QTreeWidget>

namespace goodsclasstree_detail {

// These roles hold the plain values whatever the node text shows. A node without LevelRole is no
// class, which is how the fixed roots are told apart.
constexpr int CodeRole = Qt::UserRole + 1;
constexpr int LevelRole = Qt::UserRole + 2;
constexpr int NameRole = Qt::UserRole + 3;

// The columns every level reads; hasSub answers HasSubclasses for each row in the same query.
QString classColumns()
{
    return QStringLiteral(
        "SELECT Code, Name, Code_Name, \"Level\", bChild, EXISTS (SELECT 1 FROM zt_GoodsClass "
        "AS sub WHERE sub.\"Level\" = c.\"Level\" + 1 AND sub.Father = c.Code) AS hasSub "
        "FROM zt_GoodsClass AS c ");
}

} // namespace goodsclasstree_detail

GoodsClassTree::GoodsClassTree(GoodsClassTreeStyle style)
    : m_style(style)
{
}

QTreeWidgetItem *GoodsClassTree::newNode(const QString &code, const QString &name,
                                         const QString &codeName, int level,
                                         bool hasSubclasses) const
{
    using namespace goodsclasstree_detail;
    auto *node = new QTreeWidgetItem({m_style.codeInText ? codeName : name});
    node->setData(0, CodeRole, code);
    node->setData(0, LevelRole, level);
    node->setData(0, NameRole, name);
    node->setChildIndicatorPolicy(hasSubclasses
                                      ? QTreeWidgetItem::ShowIndicator
                                      : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return node;
}

QList<QTreeWidgetItem *> GoodsClassTree::readTopClasses() const
{
    // The nodes have no owner yet; both addTopClasses overloads hand them to the tree or root at
    // once, which then deletes them.
    QList<QTreeWidgetItem *> nodes;
    const QString flag = m_style.childFlagFromTable ? QStringLiteral("bChild")
                                                    : QStringLiteral("hasSub");
    const QString order = m_style.topClassesByPosition
                              ? QStringLiteral("ORDER BY c.OrderPos, c.RecID")
                              : QStringLiteral("ORDER BY c.RecID");
    for (const QSqlRecord &row :
         Db::select(MainConnStr, goodsclasstree_detail::classColumns() +
                                     QStringLiteral("WHERE c.\"Level\" = 0 ") + order))
        nodes << newNode(row.value(QStringLiteral("Code")).toString(),
                         row.value(QStringLiteral("Name")).toString(),
                         row.value(QStringLiteral("Code_Name")).toString(), 0,
                         row.value(flag).toInt() != 0);
    return nodes;
}

QList<QTreeWidgetItem *> GoodsClassTree::addTopClasses(QTreeWidget *tree) const
{
    const QList<QTreeWidgetItem *> nodes = readTopClasses();
    tree->addTopLevelItems(nodes);
    return nodes;
}

QList<QTreeWidgetItem *> GoodsClassTree::addTopClasses(QTreeWidgetItem *root) const
{
    const QList<QTreeWidgetItem *> nodes = readTopClasses();
    root->addChildren(nodes);
    return nodes;
}

void GoodsClassTree::fill(QTreeWidget *tree) const
{
    tree->clear();
    for (QTreeWidgetItem *node : addTopClasses(tree))
        openClassNode(node);
    // Expanding comes last because a node can only be expanded once it is in the tree and its
    // children are there.
    tree->expandAll();
}

bool GoodsClassTree::openClassNode(QTreeWidgetItem *node) const
{
    // Refusing a node that has children keeps a second opening from adding its subclasses twice. A
    // root such as "全部" is refused as well; its level of -1 would otherwise turn into a query for
    // level 0. A class found without subclasses still answers true and is queried again next time.
    if (!node || !isClassNode(node) || node->childCount() > 0)
        return false;
    const int level = classLevel(node) + 1;
    const QString flag = m_style.childFlagFromTable ? QStringLiteral("bChild")
                                                    : QStringLiteral("hasSub");
    const QString order = m_style.sortSubclasses ? QStringLiteral("ORDER BY c.OrderPos, c.RecID")
                                                 : QStringLiteral("ORDER BY c.RecID");
    QList<QTreeWidgetItem *> children;
    for (const QSqlRecord &row :
         Db::select(MainConnStr,
                    goodsclasstree_detail::classColumns() +
                        QStringLiteral("WHERE c.\"Level\" = ? AND c.Father = ? ") + order,
                    {level, classCode(node)}))
        children << newNode(row.value(QStringLiteral("Code")).toString(),
                            row.value(QStringLiteral("Name")).toString(),
                            row.value(QStringLiteral("Code_Name")).toString(), level,
                            row.value(flag).toInt() != 0);
    node->addChildren(children);
    // Loaded: the indicator now shows the nodes that are there.
    node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return true;
}

QTreeWidgetItem *GoodsClassTree::addClassNode(QTreeWidget *tree, QTreeWidgetItem *parent,
                                              const QString &code, const QString &name,
                                              int level) const
{
    // An unopened parent should be opened before the new row is written. Opened after that, it has
    // already read the class and this node shows it twice; not opened at all, it counts as loaded
    // because of this one child, and its other subclasses are not read. The node goes last
    // whatever the style sorts by, until the tree is filled again.
    QTreeWidgetItem *node = newNode(code, name, ClassCodeName(code, name), level, false);
    if (parent)
        parent->addChild(node);
    else
        tree->addTopLevelItem(node);
    return node;
}

void GoodsClassTree::renameClassNode(QTreeWidgetItem *node, const QString &name) const
{
    // classPath reads this role, so take the old path of the class and its descendants before
    // renaming.
    node->setData(0, goodsclasstree_detail::NameRole, name);
    node->setText(0, m_style.codeInText ? ClassCodeName(classCode(node), name) : name);
}

bool GoodsClassTree::isClassNode(const QTreeWidgetItem *node)
{
    // The test is for the presence of a level, not its value, since level 0 is a real class.
    return node && node->data(0, goodsclasstree_detail::LevelRole).isValid();
}

QString GoodsClassTree::classCode(const QTreeWidgetItem *node)
{
    return node ? node->data(0, goodsclasstree_detail::CodeRole).toString() : QString();
}

int GoodsClassTree::classLevel(const QTreeWidgetItem *node)
{
    return isClassNode(node) ? node->data(0, goodsclasstree_detail::LevelRole).toInt() : -1;
}

QString GoodsClassTree::className(const QTreeWidgetItem *node)
{
    return node ? node->data(0, goodsclasstree_detail::NameRole).toString() : QString();
}

bool GoodsClassTree::showsSubclasses(const QTreeWidgetItem *node)
{
    return node && (node->childCount() > 0 ||
                    node->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator);
}

QString GoodsClassTree::classPath(const QTreeWidgetItem *node)
{
    // Walks from the node up to the root, putting each name in front: "全部" > "Tea" > "Green" gives
    // "Tea>>Green". Null or a fixed root alone gives an empty path.
    QStringList names;
    for (const QTreeWidgetItem *p = node; p; p = p->parent()) {
        if (isClassNode(p))
            names.prepend(className(p));
    }
    return names.join(QStringLiteral(">>"));
}

void GoodsClassTree::expandWithDescendants(QTreeWidgetItem *node)
{
    if (!node)
        return;
    node->setExpanded(true);
    for (int i = 0; i < node->childCount(); ++i)
        expandWithDescendants(node->child(i));
}

void GoodsClassTree::expandLoaded(QTreeWidgetItem *node)
{
    if (!node || node->childCount() == 0)
        return;
    node->setExpanded(true);
    for (int i = 0; i < node->childCount(); ++i)
        expandLoaded(node->child(i));
}

namespace goodsclasstree_detail {

GoodsClassTreeStyle goodsWindowStyle()
{
    // Filling and opening share this style, so every level takes its indicator from bChild. The
    // flags therefore have to be refreshed before a refill, or a first subclass stays without an
    // expand button on its father.
    GoodsClassTreeStyle style;
    style.childFlagFromTable = true;
    return style;
}

struct KeptTree
{
    // The tree is not owned; the pointer turns null when the tree is destroyed.
    QPointer<QTreeWidget> tree;
    std::function<void(const GoodsWindowTree &)> refilled;
};

QList<KeptTree> &keptTrees()
{
    static QList<KeptTree> trees;
    return trees;
}

} // namespace goodsclasstree_detail

void KeepGoodsWindowTreeCurrent(QTreeWidget *tree,
                                std::function<void(const GoodsWindowTree &)> refilled)
{
    // Only registers: the tree is neither filled nor reported until the next announcement. A tree
    // registered twice is refilled twice.
    goodsclasstree_detail::keptTrees().append({tree, std::move(refilled)});
}

void AnnounceGoodsClassChanges()
{
    QList<goodsclasstree_detail::KeptTree> &trees = goodsclasstree_detail::keptTrees();
    // Entries of destroyed trees go first, so that none is filled through a null pointer. A
    // callback must not register another tree, as that would change the list while it is being
    // walked.
    trees.removeIf([](const goodsclasstree_detail::KeptTree &kept) { return !kept.tree; });
    for (const goodsclasstree_detail::KeptTree &kept : std::as_const(trees))
        kept.refilled(FillGoodsWindowTree(kept.tree));
}

GoodsWindowTree FillGoodsWindowTree(QTreeWidget *tree)
{
    // This deletes all former nodes, the old roots included, so pointers kept from an earlier fill
    // must be replaced by the returned ones.
    tree->clear();
    GoodsWindowTree roots;
    roots.all = new QTreeWidgetItem({QStringLiteral("全部")});
    tree->addTopLevelItem(roots.all);
    GoodsClassTree(goodsclasstree_detail::goodsWindowStyle()).addTopClasses(roots.all);
    roots.unclassified = new QTreeWidgetItem({QStringLiteral("未分类")});
    tree->addTopLevelItem(roots.unclassified);
    GoodsClassTree::expandLoaded(roots.all);
    return roots;
}

void OpenGoodsWindowClassNode(QTreeWidgetItem *node)
{
    // Only a fresh read expands the node, so one that is already loaded keeps the state the user
    // gave it.
    if (GoodsClassTree(goodsclasstree_detail::goodsWindowStyle()).openClassNode(node))
        GoodsClassTree::expandLoaded(node);
}
