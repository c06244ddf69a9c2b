#pragma once

#include <QList>
#include <QString>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

// How a tree shows the goods classes. The class window shows "[code]-name" and sorts every
// level; the class picker shows names and keeps subclasses in stored order; the goods list
// shows names, sorts, and takes the expand indicator from the stored bChild flag.
struct GoodsClassTreeStyle
{
    bool codeInText = false;         // node text Code_Name instead of Name
    bool sortSubclasses = true;      // below the top level by OrderPos, RecID; else stored order
    bool childFlagFromTable = false; // expand indicator from bChild instead of asking the table
    bool topClassesByPosition = true; // top classes by OrderPos, RecID; else in stored order
};

// The one loader of goods class trees: classes load level by level, a node's subclasses when
// it is first opened. Each class node carries its class code, level and name, so nothing else
// needs to remember the codes. Top classes are ordered by OrderPos, then RecID (an empty
// OrderPos first), unless the style keeps them in stored order.
class GoodsClassTree
{
public:
    explicit GoodsClassTree(GoodsClassTreeStyle style = {});

    // Adds the top classes as top-level nodes of `tree`, or as children of `root` (a node that
    // is not a class, such as the goods list's "全部"). Their subclasses are not loaded.
    QList<QTreeWidgetItem *> addTopClasses(QTreeWidget *tree) const;
    QList<QTreeWidgetItem *> addTopClasses(QTreeWidgetItem *root) const;

    // Clears `tree`, adds the top classes with their subclasses loaded and expands them all.
    void fill(QTreeWidget *tree) const;

    // Loads the subclasses of class node `node` unless it has child nodes already; answers
    // whether it read them. The expand indicator then follows the loaded nodes.
    bool openClassNode(QTreeWidgetItem *node) const;

    // A node for a class created while the tree is shown: the last child of `parent`, or the
    // last top-level node of `tree` when `parent` is null.
    QTreeWidgetItem *addClassNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &code,
                                  const QString &name, int level) const;
    // Shows a class's new name.
    void renameClassNode(QTreeWidgetItem *node, const QString &name) const;

    // What a node carries; a node that is no class has no code and level -1.
    static bool isClassNode(const QTreeWidgetItem *node);
    static QString classCode(const QTreeWidgetItem *node);
    static int classLevel(const QTreeWidgetItem *node);
    static QString className(const QTreeWidgetItem *node);

    // True when the node shows that its class has subclasses: loaded child nodes, or the expand
    // indicator of subclasses not yet loaded.
    static bool showsSubclasses(const QTreeWidgetItem *node);

    // The class path of a class node: the names of its class ancestors and its own, from the top
    // level down, joined by ">>". Nodes that are no class (a root such as "全部") are left out.
    static QString classPath(const QTreeWidgetItem *node);

    // Expands `node` and every loaded node below it.
    static void expandWithDescendants(QTreeWidgetItem *node);
    // The same, leaving closed every node without loaded child nodes, so a class whose
    // subclasses are not read yet keeps its expand button.
    static void expandLoaded(QTreeWidgetItem *node);

private:
    QTreeWidgetItem *newNode(const QString &code, const QString &name, const QString &codeName,
                             int level, bool hasSubclasses) const;
    QList<QTreeWidgetItem *> readTopClasses() const;

    GoodsClassTreeStyle m_style;
};

// The class tree of the goods windows (the goods catalogue, current stock): class names,
// sorted, the expand indicator from bChild. "全部" holds the top classes and is opened;
// "未分类" follows it. Subclasses are read when their class is first opened.
struct GoodsWindowTree
{
    QTreeWidgetItem *all = nullptr;
    QTreeWidgetItem *unclassified = nullptr;
};
// Clears `tree` and fills it so.
GoodsWindowTree FillGoodsWindowTree(QTreeWidget *tree);
// Fills `tree` again, and tells `refilled` its new roots, whenever the classes were changed
// (AnnounceGoodsClassChanges), for as long as the tree lives; so an open goods window shows
// a class added in the class window at once.
void KeepGoodsWindowTreeCurrent(QTreeWidget *tree,
                                std::function<void(const GoodsWindowTree &)> refilled);
void AnnounceGoodsClassChanges();
// Reads the subclasses of class node `node` at its first opening and opens them.
void OpenGoodsWindowClassNode(QTreeWidgetItem *node);
