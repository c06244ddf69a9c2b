#pragma once

#include "goods/GoodsClassTree.h"

#include <QDialog>

class QLabel;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// "货品分类目录": the modal window that keeps the goods class tree. Classes load level by level
// as nodes are clicked; new, changed and deleted classes change the tree in place. When the
// window closes the classes' child flags are brought up to date.
class TForm_GoodsClass : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_GoodsClass(QWidget *owner = nullptr);

    void FormShow();
    void FormClose();
    void TreeView1Click();
    void SpeedButton1Click(); // 关闭
    void SpeedButton2Click(); // 新建分类
    void SpeedButton7Click(); // 新建子类
    void SpeedButton8Click(); // 修改
    void SpeedButton9Click(); // 删除

    // Loads the subclasses of `node` once.
    void OpenClassNode(QTreeWidgetItem *node);
    // The class path of `node`, each level's name read from the class table.
    QString GetNodeClassPath(const QTreeWidgetItem *node) const;

    QTreeWidget *TreeView1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton7 = nullptr;
    QToolButton *SpeedButton8 = nullptr;
    QToolButton *SpeedButton9 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    QTreeWidgetItem *selectedNode() const;

    GoodsClassTree m_tree;
    bool m_shown = false;
    bool m_closed = false;
};
