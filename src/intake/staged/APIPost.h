#pragma once

#include "core/DataHelpers.h"
#include "ui/PagedList.h"

#include <QColor>
#include <QWidget>

class DropDownComboBox;
class PagedListBar;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class RecordGrid;

// "API订单": the staged platform orders (qv_TradeLog) a page at a time, oldest first, with the
// goods lines of the selected order below. A child window with its tab, one at a time. From its
// list the seller submits orders, matches goods codes again, cancels orders, downloads the
// orders of the chosen shop and exports the list.
//
// Commands on orders take the ticked rows from the last to the first, else the selected row.
// While such a walk runs, the commands that change the list are disabled and the window does not
// close.
class TForm_APIPost : public QWidget
{
    Q_OBJECT

public:
    explicit TForm_APIPost(QWidget *parent = nullptr);
    ~TForm_APIPost() override;

    // --- the list

    // The rows shown (without their page order); every refresh and page step uses it.
    BoundSql ListCondition;
    // The last clicked title (from 0) and whether its first click is in force (1) or its
    // second (0).
    int SortColumn = 0;
    int SortReversed = 0;

    int PageCount() const;
    int CurrentPage() const;
    PagedList &pages() { return m_pages; }

    void FormShow();
    // Back to page 1 of ListCondition: rows counted, the notice of orders waiting for payment,
    // the first row selected.
    void FillOrderList();
    // The copy boxes and the goods lines of the selected row.
    void FillOrderLines();

    void cxListView5SelectItem();
    void cxListView5DblClick();
    void cxListView5ColumnClick(int column);
    void suiComboBox1Change(int mode);
    void BitBtn1Click(); // 查询[&S], also Enter in the search box
    void cxTreeView3Click(QTreeWidgetItem *node);
    void Label7Click(); // 刷新
    void Label6Click(); // 全选
    void Label8Click(); // 反选

    // --- the shop and its download

    void ComboBox2Change(int index); // remembers the chosen shop
    void ComboBox2DropDown();        // fills an empty shop box
    // 获取订单: the checks of the chosen shop, its download window (downloadRunner()), then the
    // list again from page 1 of its condition.
    void BitBtn2Click();
    // 导出: the listed rows, every column A to Q as the list shows it, to a new workbook.
    void SpeedButton3Click();

    // --- commands on orders

    void SpeedButton1Click(); // 递交, also the pop-up item MenuItem4
    // Submits the order of list row `row` (its platform status decides whether it goes alone,
    // as finished); the row leaves the list once its order went into an order.
    void SubmitListRow(int row);
    void SpeedButton5Click(); // 刷新编号规格, also the pop-up item N4
    void SpeedButton4Click(); // 取消, also the pop-up item N5 "取消该订单"

    // The first selected row of the order list, or -1.
    int selectedOrderRow() const;
    QColor rowBackground(int row) const;
    bool isBusy() const { return m_busy > 0; }
    // The text of status panel 0 … 3.
    QString panelText(int index) const;

    // --- controls

    QLabel *Label1 = nullptr;              // 选择店铺：
    DropDownComboBox *ComboBox2 = nullptr; // shops of type 淘宝网 or 拍拍网
    QToolButton *BitBtn2 = nullptr;        // 获取订单
    QComboBox *suiComboBox1 = nullptr;     // search mode
    QComboBox *Edit_Find = nullptr;        // search text
    QToolButton *BitBtn1 = nullptr;        // 查询[&S]
    QToolButton *Label7 = nullptr;         // 刷新
    QToolButton *Label6 = nullptr;         // 全选
    QToolButton *Label8 = nullptr;         // 反选
    QProgressBar *cxProgressBar4 = nullptr;
    QLabel *Label2 = nullptr;
    QToolButton *SpeedButton5 = nullptr; // 刷新编号规格
    QToolButton *SpeedButton1 = nullptr; // 递交
    QToolButton *SpeedButton4 = nullptr; // 取消
    QToolButton *SpeedButton3 = nullptr; // 导出

    QTreeWidget *cxTreeView3 = nullptr; // filter tree, hidden
    RecordGrid *cxListView5 = nullptr;  // the staged orders
    QMenu *PopupMenu3 = nullptr;
    QAction *MenuItem4 = nullptr; // 递交
    QAction *N4 = nullptr;        // 刷新编号规格
    QAction *N5 = nullptr;        // 取消该订单
    QToolButton *SpeedButton6 = nullptr;
    QLineEdit *Edit1 = nullptr; // 单号
    QToolButton *SpeedButton7 = nullptr;
    QLineEdit *Edit2 = nullptr; // 网名
    QToolButton *SpeedButton8 = nullptr;
    QLineEdit *Edit3 = nullptr; // 备注
    QToolButton *SpeedButton9 = nullptr;
    QLineEdit *Edit4 = nullptr; // 地址
    QToolButton *SpeedButton29 = nullptr; // 首页
    QToolButton *SpeedButton30 = nullptr; // 上一页
    QToolButton *SpeedButton31 = nullptr; // 下一页
    QToolButton *SpeedButton32 = nullptr; // 尾页
    QToolButton *SpeedButton33 = nullptr; // 全部
    RecordGrid *cxListView6 = nullptr;    // goods lines of the selected order

    QFrame *Panel4 = nullptr; // status strip
    PagedListBar *Pager = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QFrame *Panel5 = nullptr; // no order waits for payment
    QFrame *Panel6 = nullptr; // orders wait for payment

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class BusyScope;

    void buildUi();
    QWidget *buildTopBar();
    QWidget *buildCopyBar();
    QWidget *buildStatusStrip();
    void connectHandlers();
    void fillShops();
    void showPageText();
    void showWaitingOrders();
    // Refreshes the goods lines of the order of list row `row`.
    void refreshRow(int row);

    PagedList m_pages;
    QList<QLabel *> m_panels;
    int m_busy = 0;
    bool m_shown = false;
};
