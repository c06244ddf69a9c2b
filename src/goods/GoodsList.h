#pragma once

#include <QWidget>

class LayoutList;
struct ListRowDeletion;
class PagedListBar;
class PicturePane;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// "货品目录": the goods catalogue (a child window with its tab). The class tree on the left
// ("全部" with the classes, "未分类") or the search bar narrows the list, which shows one page
// of goods at a time by goods number; on the right the details, pictures, remark and
// description of the selected goods.
//
// The list state the goods commands work on lives in ListView2 (a LayoutList): the filter
// (FilterCondition), the page query (PageSql, which a command may replace before
// LoadGoodsPage), SelectFields, the configured columns (GridColumns, ColumnCount), the pages
// (PageCount, CurrentPage) and the sort state; each row carries the hidden values RecID,
// GoodsNO, flag, Status, bOutSnd and bEdit.
class TForm_GoodsList : public QWidget
{
    Q_OBJECT

public:
    explicit TForm_GoodsList(QWidget *parent = nullptr);

    // --- the window, its filter and its pages

    void FormCreate();
    void FormShow();
    void TreeView1Click();
    void ComboBox1Change();
    void SpeedButton1Click(); // 查询, also Enter in the search box
    void Label7Click();       // 刷新
    void N16Click();          // 保存表格布局
    void N10Click();          // 配置显示列
    void PageControl1Change();

    // After the window's own changes: counts the filter again and shows the page (PageSql);
    // the first row is selected.
    void LoadGoodsPage();
    // Counts the goods of the list's FilterCondition and shows page 1.
    void ApplyGoodsFilter();
    // The class path of a class node ("A>>B>>C"); a root node's path is its own text.
    QString GetNodeClassPath(QTreeWidgetItem *node) const;
    // Loads the subclasses of a class node once and expands it with them.
    void OpenClassNode(QTreeWidgetItem *node);

    // --- the rows

    void ListView2SelectItem(int changedRow);
    void SpeedButton4Click(); // 新建
    void SpeedButton9Click(); // 修改, also a double-click on the list
    void PopupMenu2Popup();
    void N3Click();           // 做标记
    void N7Click();           // 撤销标记
    void N18Click();          // 复制
    void N28Click();          // 销售明细
    void N29Click();          // 出入明细
    void SpeedButton2Click(); // 导出
    void Label3Click();       // 全选
    void Label6Click();       // 反选

    // --- deleting goods, moving the goods of a class, labels

    void SpeedButton13Click(); // 删除
    void N4Click();            // 删除分类下的商品
    void N15Click();           // 转移分类下的商品
    void SpeedButton7Click();  // 标签, also 打印条码 of the list menu

    void ShowGoodsDetail(const QString &goodsNo);
    void ShowGoodsMemos();
    // Rewrites the configured cells of the selected row from the goods `recId`; the hidden
    // values stay. Nothing when the goods is gone.
    void RefreshGoodsRow(const QString &recId);

    // --- the batch commands of 批量处理 (over FilterCondition, all pages)

    void SpeedButton0Click(); // opens PopupMenu3
    void N1Click();           // 批量调价
    void N11Click();          // 自动编号
    void N25Click();          // 生成警戒库存
    void N13Click();          // 修改品名
    void N2Click();           // 复制货品编号
    void N5Click();           // 重新生成条码
    void N26Click();          // 检查重复条码
    void N14Click();          // 生成交易名
    void N31Click();          // 重复编号检测, does nothing

    // --- the pictures of the selected goods

    void LoadGoodsPictures(const QString &goodsNo);
    void ClearPictureView();
    void ShowPictureFile(const QString &path);
    // Yes when pictures may be added for `goodsNo`; otherwise the user was told why.
    bool CheckPictureGoodsNo(const QString &goodsNo);
    void SpeedButton6Click();  // 导入
    void SpeedButton8Click();  // 打开
    void SpeedButton10Click(); // 删除

    // --- controls

    QComboBox *ComboBox1 = nullptr; // search mode
    QComboBox *Edit_Find = nullptr; // search text with its suggestions
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *Label7 = nullptr; // 刷新
    QToolButton *Label3 = nullptr; // 全选
    QToolButton *Label6 = nullptr; // 反选
    QToolButton *SpeedButton4 = nullptr;
    QToolButton *SpeedButton9 = nullptr;
    QToolButton *SpeedButton13 = nullptr; // 删除
    QToolButton *SpeedButton0 = nullptr;  // 批量处理
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton7 = nullptr; // 标签, hidden
    QMenu *PopupMenu3 = nullptr;         // 批量处理

    QTreeWidget *TreeView1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N4 = nullptr;  // 删除分类下的商品
    QAction *N15 = nullptr; // 转移分类下的商品

    LayoutList *ListView2 = nullptr;
    PagedListBar *ListBar = nullptr; // Label5, the page links and StatusBar1
    QMenu *PopupMenu2 = nullptr;
    QAction *N3 = nullptr;
    QAction *N7 = nullptr;
    QAction *N18 = nullptr;
    QAction *N21 = nullptr; // 打印条码, hidden
    QAction *N28 = nullptr;
    QAction *N29 = nullptr;
    QAction *N10 = nullptr;
    QAction *N16 = nullptr;
    QLabel *MarkLegend = nullptr;
    QLabel *PendingLegend = nullptr; // 待审核, hidden
    QLabel *StarLabel = nullptr;     // the red "*", hidden

    QTableWidget *StringGrid1 = nullptr; // 商品信息
    QTabWidget *PageControl1 = nullptr;
    PicturePane *Pictures = nullptr;
    QLabel *Label15 = nullptr;            // position and size of the picture shown
    QToolButton *SpeedButton6 = nullptr;  // 导入
    QToolButton *SpeedButton8 = nullptr;  // 打开
    QToolButton *SpeedButton10 = nullptr; // 删除
    QPlainTextEdit *Memo1 = nullptr;      // 备注
    QPlainTextEdit *Memo2 = nullptr;      // 描述

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QWidget *buildTopBar();
    QWidget *buildDetailPanel();
    void buildMenus();
    void buildBatchMenu();
    void runEditor(const QString &goodsNo, const QString &recId, const QString &copyRecId,
                   const QString &presetClass);
    void setMark(bool marked);
    // Deletes the goods of list row `row` unless refused, with the message of the refusal.
    ListRowDeletion deleteGoodsRow(int row);
    // The selected node of the class tree, or null.
    QTreeWidgetItem *selectedClassNode() const;

    QTreeWidgetItem *m_allNode = nullptr;
    QTreeWidgetItem *m_unclassifiedNode = nullptr;
    bool m_shown = false;
};
