#pragma once

#include "catalogue/PicturePane.h"
#include "ui/PagedList.h"
#include "ui/RecordTableModel.h"

#include <QWidget>

class PagedListBar;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class RecordGrid;

// The page "普通商品" of the goods pickers: the goods of zt_Goods page by page, newest first,
// with a search box, the goods class tree, the goods' remark and pictures, and the page bar.
class GoodsBrowser : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        QString fieldList = QStringLiteral("*");
        QString layoutName = QStringLiteral("选择商品"); // column layout of the goods list
        QStringList searchColumns;
        bool collapsePreviousNode = false; // selecting a class collapses the one before
        bool titleClickSorts = false;
        bool showPageLabel = true;
        bool remarkBesideList = false; // remark and pictures right of the list, not under it
        PicturePane::Options pictures;
    };

    // Kinds of class tree nodes (kept under ClassNodeKindRole).
    enum NodeKind { AllNode, UnclassifiedNode, ClassNode };
    static constexpr int ClassNodeKindRole = Qt::UserRole + 1;
    static constexpr int ClassCodeRole = Qt::UserRole + 2;

    explicit GoodsBrowser(const Options &options, QWidget *parent = nullptr);

    // Builds the class tree: the root "全部" with the top classes under it, then the root
    // "未分类".
    void BuildClassTree();
    // Every goods, page 1.
    void LoadAllGoods();

    void Edit1Change();
    void TreeView1Click();
    // Loads the sub-classes of a class node once it has none.
    void LoadSubclasses(QTreeWidgetItem *node);
    // The class path of a class node: the class names from the top class down, joined by ">>".
    static QString GetClassPath(const QTreeWidgetItem *node);
    // Shows the pictures of the current goods (the page "图片" became visible).
    void TabSheet4Show();

    // The goods row under the cursor; empty when the list is empty.
    QSqlRecord currentGoods() const;
    PagedList &list() { return m_list; }

    QHBoxLayout *TopBar = nullptr; // the windows add their own buttons here
    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    RecordGrid *DBGrid1 = nullptr;
    QTabWidget *PageControl2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr; // the goods' remark
    PicturePane *Pictures = nullptr;
    PagedListBar *PageBar = nullptr;

private:
    void addClassNodes(QTreeWidgetItem *parent, const Db::Rows &classes);
    void goodsMoved();
    void lowerPageChanged();
    bool picturesShown() const;

    Options m_options;
    PagedList m_list;
    QTreeWidgetItem *m_lastNode = nullptr;
};

// The columns of the bundle list (zt_GoodsFit) the goods pickers show beside the browser.
QList<RecordColumn> BundleGoodsColumns();
