#pragma once

#include "core/DataHelpers.h"
#include "intake/capture/StagedListFrame.h"
#include "ui/PagedList.h"

#include <QWidget>

class PagedListBar;
class QAction;
class QFrame;
class QMenu;
class QProgressBar;
class QStatusBar;

// "API订单": the staged platform orders (qv_TradeLog) a page at a time, oldest first, with the
// goods lines of the selected order below. A child window with its tab, one at a time. From its
// list the seller submits orders, matches goods codes again, cancels orders, downloads the
// orders of the chosen shop and exports the list.
//
// Commands on orders take the ticked rows from the last to the first, else the selected row.
// While such a walk runs, the commands that change the list are disabled and the window does not
// close. The list, search, tree, copy bar and goods lines are the staged list frame's.
class TForm_APIPost : public StagedListFrame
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
    int &SortColumn = m_sortColumn;
    int &SortReversed = m_sortFirst;

    int PageCount() const;
    int CurrentPage() const;
    PagedList &pages() { return m_pages; }

    void FormShow() override;
    // Back to page 1 of ListCondition: rows counted, the notice of orders waiting for payment,
    // the first row selected.
    void FillOrderList();
    // The copy boxes and the goods lines of the selected row.
    void FillOrderLines() { showChosenRow(); }

    void cxListView5SelectItem() { orderRowChosen(); }
    void cxListView5DblClick() { openChosenOrder(); }
    void cxListView5ColumnClick(int column) { titleClicked(column); }
    void suiComboBox1Change(int mode) { modeChanged(mode); }
    void BitBtn1Click() { querySearch(); } // 查询[&S], also Enter in the search box
    void cxTreeView3Click(QTreeWidgetItem *node) { treeClicked(node); }
    void Label7Click() { FillOrderList(); } // 刷新
    void Label6Click() { tickAll(); }       // 全选
    void Label8Click() { invertTicks(); }   // 反选

    // --- the shop and its download

    void ComboBox2Change(int index) { shopChanged(index); } // remembers the chosen shop
    void ComboBox2DropDown() { shopsDropDown(); }           // fills an empty shop box
    // 获取订单: the checks of the chosen shop, its download window (downloadRunner()), then the
    // list again from page 1 of its condition.
    void BitBtn2Click();
    // 导出: the listed rows, every column A to Q as the list shows it, to a new workbook.
    void SpeedButton3Click() { exportList(); }

    // --- commands on orders

    void SpeedButton1Click(); // 递交, also the pop-up item MenuItem4
    // Submits the order of list row `row` (its platform status decides whether it goes alone,
    // as finished); the row leaves the list once its order went into an order.
    void SubmitListRow(int row);
    void SpeedButton5Click();                    // 刷新编号规格, also the pop-up item N4
    void SpeedButton4Click() { cancelOrders(); } // 取消, also the pop-up item N5 "取消该订单"

    // The text of status panel 0 … 3.
    QString panelText(int index) const;

    // --- controls (the frame's, under this window's names, then its own)

    QComboBox *&suiComboBox1 = m_modeBox;   // search mode
    QTreeWidget *&cxTreeView3 = m_tree;     // filter tree, hidden
    RecordGrid *&cxListView5 = m_orderList; // the staged orders
    RecordGrid *&cxListView6 = m_goodsList; // goods lines of the selected order
    QProgressBar *cxProgressBar4 = nullptr;
    QLabel *Label2 = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QAction *MenuItem4 = nullptr; // 递交
    QAction *N4 = nullptr;        // 刷新编号规格
    QAction *N5 = nullptr;        // 取消该订单
    QToolButton *SpeedButton29 = nullptr; // 首页
    QToolButton *SpeedButton30 = nullptr; // 上一页
    QToolButton *SpeedButton31 = nullptr; // 下一页
    QToolButton *SpeedButton32 = nullptr; // 尾页
    QToolButton *SpeedButton33 = nullptr; // 全部

    QFrame *Panel4 = nullptr; // status strip
    PagedListBar *Pager = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QFrame *Panel5 = nullptr; // no order waits for payment
    QFrame *Panel6 = nullptr; // orders wait for payment

protected:
    void listRows(const BoundSql &condition, bool ordered) override;
    void fillList() override { FillOrderList(); }
    void rowChosen(int row) override;
    void showWalkProgress(bool shown) override;
    QList<QObject *> heldByWalk() const override;

private:
    void buildOwnParts();
    void buildPageLinks();
    QWidget *buildStatusStrip();
    void showPageText();
    void showWaitingOrders();
    // Refreshes the goods lines of the order of list row `row`.
    void refreshRow(int row);

    PagedList m_pages;
    QList<QLabel *> m_panels;
};
