#pragma once

#include "core/ProgramKind.h"
#include "goods/GoodsClassTree.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "选择分类": the modal goods class picker. The opener runs it and reads SelClassPath, the
// chosen class's path (names from the top level down joined by ">>"); it stays empty when the
// dialog closes without a choice. Only a class without subclasses can be chosen. The
// companion's picker holds only the tree, its top classes in stored order: a double click
// chooses, the frame's close box cancels.
class TForm_selGoodsClass : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_selGoodsClass(QWidget *owner = nullptr,
                                 ProgramKind program = ProgramKind::Kelvo);

    QString SelClassPath;

    void FormShow();
    void TreeView1Click();
    void TreeView1DblClick();
    void BitBtn1Click(); // 确定[&O]
    void BitBtn4Click(); // 关闭[&C]

    // Loads the subclasses of `node` once and expands it with its loaded descendants.
    void OpenClassNode(QTreeWidgetItem *node);
    // The class path of `node`, from the node texts of the node and its ancestors.
    static QString GetClassPath(const QTreeWidgetItem *node);

    QTreeWidget *TreeView1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // none in the companion
    QPushButton *BitBtn4 = nullptr; // none in the companion

protected:
    void showEvent(QShowEvent *event) override;

private:
    void choose();

    GoodsClassTree m_tree;
    bool m_shown = false;
};
