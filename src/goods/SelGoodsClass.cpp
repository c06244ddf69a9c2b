/*
 * Shows the goods classes as a tree and returns the path of the chosen one. The first show fills
 * the tree, a click loads and opens the subclasses of a node, and a double click or the confirm
 * button tries to choose the selected node. A refused choice leaves the dialog open. BitBtn1 and
 * BitBtn4 stay null when the profile asks for no buttons.
 */
#include "goods/SelGoodsClass.h"

#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TForm_selGoodsClass::TForm_selGoodsClass(QWidget *owner, SelGoodsClassProfile profile)
    : QDialog(owner)
    , m_tree(profile.tree)
{
    setWindowTitle(QStringLiteral("选择分类"));
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click chooses; it does not fold the node.
    TreeView1->setExpandsOnDoubleClick(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TreeView1, 1);
    resize(300, 420);

    connect(TreeView1, &QTreeWidget::itemClicked, this,
            Guarded(this, &TForm_selGoodsClass::TreeView1Click));
    // Qt sends itemClicked for the first press of a double click, so the node's subclasses have
    // been asked for before choose() tests for them.
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this,
            Guarded(this, &TForm_selGoodsClass::TreeView1DblClick));
    if (!profile.buttons)
        return;
    BitBtn1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("BitBtn1"), this);
    BitBtn4 = NewNamedButton(QStringLiteral("关闭[&C]"), QStringLiteral("BitBtn4"), this);
    layout->addLayout(NewRightAlignedRow({BitBtn1, BitBtn4}));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm_selGoodsClass::BitBtn1Click));
    connect(BitBtn4, &QPushButton::clicked, this, &TForm_selGoodsClass::BitBtn4Click);
}

void TForm_selGoodsClass::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_selGoodsClass::FormShow()
{
    m_tree.fill(TreeView1);
}

void TForm_selGoodsClass::OpenClassNode(QTreeWidgetItem *node)
{
    if (m_tree.openClassNode(node))
        GoodsClassTree::expandWithDescendants(node);
}

QString TForm_selGoodsClass::GetClassPath(const QTreeWidgetItem *node)
{
    QStringList texts;
    // The walk goes upwards and prepends, so a node C under B under A gives "A>>B>>C".
    for (const QTreeWidgetItem *p = node; p; p = p->parent())
        texts.prepend(p->text(0));
    return texts.join(QStringLiteral(">>"));
}

void TForm_selGoodsClass::TreeView1Click()
{
    if (QTreeWidgetItem *node = TreeView1->currentItem())
        OpenClassNode(node);
}

void TForm_selGoodsClass::TreeView1DblClick()
{
    choose();
}

void TForm_selGoodsClass::BitBtn1Click()
{
    choose();
}

void TForm_selGoodsClass::BitBtn4Click()
{
    // The path of an earlier run may still be here; emptying it makes closing read as no choice.
    SelClassPath.clear();
    reject();
}

void TForm_selGoodsClass::choose()
{
    // The selection decides and not the current item, because an item can be current without being
    // selected.
    const QList<QTreeWidgetItem *> selected = TreeView1->selectedItems();
    QTreeWidgetItem *node = selected.isEmpty() ? nullptr : selected.first();
    if (!node || GoodsClassTree::showsSubclasses(node)) {
        dialogs().message(QStringLiteral("请选择有效的分类"));
        return;
    }
    SelClassPath = GetClassPath(node);
    accept();
}
