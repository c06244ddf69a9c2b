#pragma once

#include "goods/GoodsClassTree.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "选择分类": the modal goods class picker. The opener runs it and reads SelClassPath, the
// chosen class's path (names from the top level down joined by ">>"); it stays empty when the
// dialog closes without a choice. Only a class without subclasses can be chosen.

// How a program's picker differs.
struct SelGoodsClassProfile
{
    // Names, subclasses in stored order; the companion's keeps its top classes in stored order
    // too.
    GoodsClassTreeStyle tree{.codeInText = false, .sortSubclasses = false};
    // 确定[&O] and 关闭[&C] below the tree; without them (the companion's picker) a double click
    // chooses and the frame's close box cancels.
    bool buttons = true;
};

class TForm_selGoodsClass : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_selGoodsClass(QWidget *owner = nullptr, SelGoodsClassProfile profile = {});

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
