#pragma once

#include "core/DataHelpers.h"
#include "stock/ViewstockData.h"

#include <QWidget>

class LayoutList;
class ListFigures;
class PagedListBar;
class PicturePane;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// "当前库存": the stock of every goods (a child window with its tab). The class tree on the
// left ("全部", the classes, "未分类") or one of fourteen query modes narrows the list, which
// shows one page of goods at a time by goods number, coloured by its stock state, with the
// value and quantity of the goods listed; on the right the data, description, remark and
// pictures of the selected goods.
//
// The list (ListView1, a LayoutList) keeps the filter, the page query and the pages; each row
// carries the hidden values RecID, GoodsNO, flag, Status, bOutSnd, bEdit, Stock, OrderCount,
// Stocks_warning, bMultiSpec and Price_aver.
class TForm_viewstock : public QWidget
{
    Q_OBJECT

public:
    explicit TForm_viewstock(QWidget *parent = nullptr);

    // --- the list, its filter and its pages

    void FormCreate();
    void FormShow();
    void TreeView1Click();
    void ComboBox1Change();
    void SpeedButton1Click(); // 查询, also Enter in the search box
    void ListView1SelectItem(int row);

    // Builds the list's columns from the layout "库存查询" (the user's own, else the built-in).
    void LoadStockColumns();
    // Loads the sub-classes of a class node once and expands it with them.
    void OpenClassNode(QTreeWidgetItem *node);
    // The class path of a class node ("服装>>T恤"); a root node has none.
    QString ClassPathOfNode(QTreeWidgetItem *node) const;
    // Makes `condition` the filter and shows page 1; its count follows (at once when it is
    // quick, else from the background).
    void OpenStockPage(const BoundSql &condition);
    // Panels 3 and 4: the value and quantity of the goods of `condition`, read after the page
    // is on show, at once when quick, else in the background ("…" until they are in). A newer
    // call drops the figures an older one still waits for.
    void ShowStockTotals(const BoundSql &condition);
    // The figures ShowStockTotals reads (their in() tells when background figures are shown).
    ListFigures *stockFigures() const { return m_figures; }

    // --- the goods panel

    void FillGoodsInfoGrid(const QString &goodsNo);
    void LoadGoodsMemos();
    void OpenGoodsPictures(const QString &goodsNo);
    void BlankPictureBrowser();
    void PageControl1Change();
    void Splitter2Moved();
    void SpeedButton8Click(); // 打开
    void Memo1DblClick();
    void Memo2DblClick();

    // --- actions on a goods

    void PopupMenu2Popup();
    void ListView1DblClick();
    void N3Click();  // 货品明细
    void N6Click();  // 销售明细
    void N1Click();  // 出入明细
    void N5Click();  // 盘点此货品
    void N18Click(); // 做标记
    void N19Click(); // 撤销标记
    void N22Click(); // 刷新
    void N9Click();  // 配置显示列
    void N10Click(); // 保存表格布局
    void SpeedButton5Click(); // 刷新订货量
    void SpeedButton2Click(); // 导出
    // Reads the selected row of the goods numbered `goodsNo` again, its hidden values too.
    void RefreshStockRow(const QString &goodsNo);

    // The text of status panel `index` (0 to 4).
    QString panelText(int index) const;

    // --- controls

    QComboBox *ComboBox1 = nullptr; // query mode
    QComboBox *Edit_Find = nullptr; // search text with its suggestions
    QToolButton *SpeedButton1 = nullptr; // 查询
    QToolButton *SpeedButton5 = nullptr; // 刷新订货量
    QToolButton *SpeedButton2 = nullptr; // 导出

    QTreeWidget *TreeView1 = nullptr;
    LayoutList *ListView1 = nullptr;
    PagedListBar *ListBar = nullptr; // Label5, the page links and StatusBar1 (panels 0 and 1)
    QLabel *StatusPanel2 = nullptr;   // 当前货品价值
    QLabel *StatusPanel3 = nullptr;   // 库存总价值
    QLabel *StatusPanel4 = nullptr;   // 库存总量
    QMenu *PopupMenu2 = nullptr;
    QAction *N3 = nullptr;
    QAction *N6 = nullptr;
    QAction *N1 = nullptr;
    QAction *N5 = nullptr;
    QAction *N18 = nullptr;
    QAction *N19 = nullptr;
    QAction *N22 = nullptr;
    QAction *N9 = nullptr;
    QAction *N10 = nullptr;

    QWidget *Panel2 = nullptr; // 商品信息
    QTableWidget *StringGrid1 = nullptr;
    QSplitter *Splitter2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QPlainTextEdit *Memo2 = nullptr; // 描述
    PicturePane *Pictures = nullptr;
    QLabel *Label15 = nullptr;
    QToolButton *SpeedButton8 = nullptr; // 打开
    QPlainTextEdit *Memo1 = nullptr;     // 备注

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QWidget *buildTopBar();
    QWidget *buildGoodsPanel();
    void buildPopupMenu();
    // The goods number of the selected row; empty when none is selected.
    QString selectedGoodsNo() const;

    // Panels 3 and 4 from the figures in.
    void showTotals();

    ListFigures *m_figures = nullptr;
    QTreeWidgetItem *m_allNode = nullptr;
    QTreeWidgetItem *m_unclassifiedNode = nullptr;
    bool m_shown = false;
};
