/*
 * Builds the dialog in which goods classes are added, renamed and deleted, and carries each change
 * first to the class records and then to the tree on screen. A handler starts from selectedNode,
 * takes the level and code of that node from GoodsClassTree, lets an edit dialog fill in its
 * public fields, and passes them to AddGoodsClass or ModifyGoodsClass. Because the record call
 * comes before the tree call, an exception from it leaves the tree as it was. The tree is filled
 * at the first show, and the closing work hangs on done, which runs it once.
 */
#include "goods/GoodsClass.h"

#include "goods/EditGoodsClass.h"
#include "goods/GoodsClassRecords.h"
#include "goods/GoodsClassTree.h"
#include "goods/ModifyGoodsClass.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/Guarded.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace goodsclass_detail {

QToolButton *newSpeedButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    return button;
}

QLabel *newNoteLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace goodsclass_detail

// The tree is not filled here but in FormShow, when the window first appears.
TForm_GoodsClass::TForm_GoodsClass(QWidget *owner)
    : QDialog(owner)
    , m_tree(GoodsClassTreeStyle{.codeInText = true, .sortSubclasses = true})
{
    setWindowTitle(QStringLiteral("货品分类目录"));
    buildUi();
    resize(420, 520);
}

void TForm_GoodsClass::buildUi()
{
    using namespace goodsclass_detail;
    SpeedButton2 = newSpeedButton(QStringLiteral("新建分类"), QStringLiteral("SpeedButton2"), this);
    SpeedButton7 = newSpeedButton(QStringLiteral("新建子类"), QStringLiteral("SpeedButton7"), this);
    SpeedButton8 = newSpeedButton(QStringLiteral("修改"), QStringLiteral("SpeedButton8"), this);
    SpeedButton9 = newSpeedButton(QStringLiteral("删除"), QStringLiteral("SpeedButton9"), this);
    SpeedButton1 = newSpeedButton(QStringLiteral("关闭"), QStringLiteral("SpeedButton1"), this);
    auto *toolbar = new QHBoxLayout;
    for (QToolButton *button : {SpeedButton2, SpeedButton7, SpeedButton8, SpeedButton9, SpeedButton1})
        toolbar->addWidget(button);
    toolbar->addStretch();

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // Label1 and Label2 hold one sentence broken across two lines, so they must stay next to each
    // other and in this order; Label3 and Label4 continue each other in the same way.
    Label1 = newNoteLabel(
        QStringLiteral("支持多级分类，为了提高效率，不建议设置超过3级的目录，分级越深，加载"),
        QStringLiteral("Label1"), this);
    Label2 = newNoteLabel(QStringLiteral("速度越慢。"), QStringLiteral("Label2"), this);
    Label3 = newNoteLabel(QStringLiteral("每个分类会自动编号以便区别，"), QStringLiteral("Label3"),
                          this);
    Label4 = newNoteLabel(QStringLiteral("分类下的商品将以分类编号为编号前缀。"),
                          QStringLiteral("Label4"), this);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    // The layout installs itself on the dialog and takes ownership of the toolbar layout, which
    // was created without a parent. Only the tree has a stretch factor, so it takes the extra
    // height when the window grows.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addWidget(TreeView1, 1);
    for (QLabel *label : {Label1, Label2, Label3, Label4})
        layout->addWidget(label);
    layout->addWidget(StatusBar1);

    // Loading follows clicks, not the selection: a node reached with the keyboard is selected
    // without its subclasses being loaded or its path shown.
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            Guarded(this, &TForm_GoodsClass::TreeView1Click));
    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &TForm_GoodsClass::SpeedButton1Click));
    connect(SpeedButton2, &QToolButton::clicked, this,
            Guarded(this, &TForm_GoodsClass::SpeedButton2Click));
    connect(SpeedButton7, &QToolButton::clicked, this,
            Guarded(this, &TForm_GoodsClass::SpeedButton7Click));
    connect(SpeedButton8, &QToolButton::clicked, this,
            Guarded(this, &TForm_GoodsClass::SpeedButton8Click));
    connect(SpeedButton9, &QToolButton::clicked, this,
            Guarded(this, &TForm_GoodsClass::SpeedButton9Click));
}

// A window can receive several show events in its life; m_shown keeps FormShow to the first.
void TForm_GoodsClass::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

// The close button, Esc and the window frame all end in done, so the closing work sits here and
// not in a single handler. m_closed is set before FormClose runs, so a nested call to done cannot
// start it a second time.
void TForm_GoodsClass::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        Guarded(this, &TForm_GoodsClass::FormClose)();
    }
    QDialog::done(result);
}

void TForm_GoodsClass::FormShow()
{
    m_tree.fill(TreeView1);
}

void TForm_GoodsClass::FormClose()
{
    RefreshClassChildFlags();
    AnnounceGoodsClassChanges();
}

// Returns null when nothing is selected, which every caller has to handle. The tree keeps Qt's
// default single selection, so the first item is the only one.
QTreeWidgetItem *TForm_GoodsClass::selectedNode() const
{
    const QList<QTreeWidgetItem *> selected = TreeView1->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void TForm_GoodsClass::OpenClassNode(QTreeWidgetItem *node)
{
    m_tree.openClassNode(node);
}

// Climbs from the node to its top-level ancestor and puts each name in front, so the path reads
// from the top down: C under B under A gives "A>>B>>C". A null node gives an empty path.
QString TForm_GoodsClass::GetNodeClassPath(const QTreeWidgetItem *node) const
{
    QStringList names;
    for (const QTreeWidgetItem *p = node; p; p = p->parent())
        names.prepend(GetNodeClassName(GoodsClassTree::classLevel(p), p->text(0)));
    return names.join(QStringLiteral(">>"));
}

void TForm_GoodsClass::TreeView1Click()
{
    QTreeWidgetItem *node = selectedNode();
    if (!node)
        return;
    OpenClassNode(node);
    StatusBar1->showMessage(GetNodeClassPath(node));
}

void TForm_GoodsClass::SpeedButton1Click()
{
    close();
}

// Adds a class beside the selected one: same level, same parent. With a top-level node selected,
// or none, parent is null and the father code empty; with none the level is 0.
void TForm_GoodsClass::SpeedButton2Click()
{
    QTreeWidgetItem *node = selectedNode();
    QTreeWidgetItem *parent = node ? node->parent() : nullptr;
    TForm_EditGoodsClass dialog(this);
    dialog.ClassLevel = node ? GoodsClassTree::classLevel(node) : 0;
    dialog.FatherCode = parent ? GoodsClassTree::classCode(parent) : QString();
    dialog.exec();
    // The result of exec is not looked at; an empty NewClassCode is what says that nothing is to
    // be added.
    if (dialog.NewClassCode.isEmpty())
        return;
    AddGoodsClass({dialog.NewClassCode, dialog.NewClassName, dialog.FatherCode, dialog.ClassLevel,
                   {dialog.DefineNO, dialog.DefinePre, dialog.DefineLen, dialog.DefinePos,
                    dialog.OrderPos}});
    m_tree.addClassNode(TreeView1, parent, dialog.NewClassCode, dialog.NewClassName,
                        dialog.ClassLevel);
}

void TForm_GoodsClass::SpeedButton7Click()
{
    QTreeWidgetItem *node = selectedNode();
    if (!node) {
        dialogs().message(QStringLiteral("请选择有效的父类！"));
        return;
    }
    // The new node must not stand in for subclasses not loaded yet.
    OpenClassNode(node);
    TForm_EditGoodsClass dialog(this);
    // A subclass lies one level below its parent, so under a class of level 1 the new one gets
    // level 2.
    dialog.ClassLevel = GoodsClassTree::classLevel(node) + 1;
    dialog.FatherCode = GoodsClassTree::classCode(node);
    dialog.exec();
    if (dialog.NewClassCode.isEmpty())
        return;
    AddGoodsClass({dialog.NewClassCode, dialog.NewClassName, dialog.FatherCode, dialog.ClassLevel,
                   {dialog.DefineNO, dialog.DefinePre, dialog.DefineLen, dialog.DefinePos,
                    dialog.OrderPos}});
    QTreeWidgetItem *added = m_tree.addClassNode(TreeView1, node, dialog.NewClassCode,
                                                 dialog.NewClassName, dialog.ClassLevel);
    // Expanding the parent brings the new node into view, and making it current selects it. The
    // next SpeedButton2Click therefore adds a sibling of the new class, and the next
    // SpeedButton7Click a child of it.
    node->setExpanded(true);
    TreeView1->setCurrentItem(added);
}

void TForm_GoodsClass::SpeedButton8Click()
{
    QTreeWidgetItem *node = selectedNode();
    if (!node) {
        dialogs().message(QStringLiteral("请选择有效的类别！"));
        return;
    }
    const int level = GoodsClassTree::classLevel(node);
    const QString code = GoodsClassTree::classCode(node);
    // The settings are read afresh from the records, not from the tree; when none come back for
    // this level and code, the change is refused before the dialog opens.
    const std::optional<TGoodsClassSettings> settings = ReadGoodsClassSettings(level, code);
    if (!settings) {
        dialogs().message(QStringLiteral("无效的节点，无法被修改！"));
        return;
    }
    // Must be taken before ModifyGoodsClass, because the path is put together from the stored
    // names and would afterwards already contain the new one.
    const QString oldPath = GetNodeClassPath(node);

    TForm_ModifyGoodsClass dialog(this);
    dialog.ClassLevel = level;
    dialog.OldClassName = GetNodeClassName(level, node->text(0));
    dialog.DefineNO = settings->DefineNO;
    dialog.DefinePre = settings->DefinePre;
    dialog.DefineLen = settings->DefineLen;
    dialog.DefinePos = settings->DefinePos;
    dialog.OrderPos = settings->OrderPos;
    dialog.exec();
    if (dialog.NewClassName.isEmpty())
        return;

    // Only the last part of the path changes: renaming B to C in "A>>B" gives "A>>C", while a
    // top-level class has no parent path and its new path is just the new name.
    const QString parentPath = node->parent() ? GetNodeClassPath(node->parent()) : QString();
    const QString newPath = parentPath.isEmpty()
                                ? dialog.NewClassName
                                : parentPath + QStringLiteral(">>") + dialog.NewClassName;
    ModifyGoodsClass(level, code, dialog.NewClassName,
                     {dialog.DefineNO, dialog.DefinePre, dialog.DefineLen, dialog.DefinePos,
                      dialog.OrderPos},
                     oldPath, newPath);
    m_tree.renameClassNode(node, dialog.NewClassName);
}

void TForm_GoodsClass::SpeedButton9Click()
{
    QTreeWidgetItem *node = selectedNode();
    if (!node) {
        dialogs().message(QStringLiteral("请选择要删除的类别！"));
        return;
    }
    if (!dialogs().confirm(QStringLiteral("确定删除吗？"), QStringLiteral("请确认")))
        return;
    // A class goes only once its node shows no subclasses, so they have to be deleted from the
    // bottom up.
    if (GoodsClassTree::showsSubclasses(node)) {
        dialogs().message(QStringLiteral("请先删除该分类下的所有子分类！"));
        return;
    }
    DeleteGoodsClass(GoodsClassTree::classLevel(node), GoodsClassTree::classCode(node));
    // Deleting the item also takes it out of the tree widget. It comes last because the level and
    // code for DeleteGoodsClass are read from the node; the pointer must not be used after this.
    delete node;
}
