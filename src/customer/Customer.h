#pragma once

#include "customer/CustomerFileCommands.h"

#include <QWidget>

class LayoutList;
struct ListRowDeletion;
class PagedListBar;
class QAction;
class QComboBox;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTableView;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class RecordGrid;

// "客户管理": the customer file (a child window with its tab, one at a time). The tree on the
// left (客户分类 with the classes and 未分类, 会员级别 with the grades) or the search bar
// narrows the list, which shows one page of customers at a time, newest first; below it the
// orders (交易) and the remark (备注) of the selected customer.
//
// The list state the customer commands work on lives in ListView1 (a LayoutList): the filter
// (FilterCondition), the page query (PageSql), SelectFields, the configured columns
// (GridColumns, ColumnCount), the pages (PageCount, CurrentPage) and the sort state; each row
// carries the hidden values RecID, customerID, blacklist, flag and Class. Commands on one
// customer take the selected row, commands on several the ticked rows.
class TForm_Customer : public QWidget
{
    Q_OBJECT

public:
    explicit TForm_Customer(QWidget *parent = nullptr);

    // --- the window, its filter and its pages

    void FormCreate();
    void FormShow();
    void TreeView1Click();
    void ComboBox1Change();
    void suitempBitBtn1Click(); // 查询, also Enter in the search box
    void Label7Click();         // 刷新
    void N19Click();            // popup 刷新
    void N9Click();             // 保存表格布局
    void N8Click();             // 配置显示列
    void Splitter1Moved();
    void Splitter2Moved();

    // The list's columns from layout "客户档案", once, when the window is created.
    void SetupCustomerColumns();
    // Counts the customers of the list's FilterCondition and shows page 1.
    void CountCustomerPages();
    // After the window's own changes: counts the filter again and shows the page (PageSql);
    // the first row is selected.
    void LoadCustomerPage();
    // Re-reads the customer `recId` into the selected row, hidden values included; when it is
    // gone the hidden values become empty ("0" for blacklist and flag).
    void RefreshSelectedCustomerRow(const QString &recId);

    // --- the rows

    void ListView1SelectItem(int changedRow);
    void PageControl1Change();
    void Label3Click();        // 全选
    void Label6Click();        // 反选
    void SpeedButton18Click(); // 新建
    void SpeedButton11Click(); // 修改, also 编辑记录 and a double-click on the list
    void PopupMenu2Popup();
    void N13Click(); // 做标记
    void N17Click(); // 撤销标记
    void N5Click();  // 打入黑名单
    void N11Click(); // 撤销黑名单
    // A click on an entry of 类别: the selected customer gets that class.
    void AssignCustomerClass(const QString &className);
    void SpeedButton17Click(); // 删除
    void SpeedButton8Click();  // 发邮件, also 邮件联系
    void SpeedButton3Click();  // QQ
    void SpeedButton15Click(); // 旺旺
    void ListView2DblClick();
    void SpeedButton1Click();  // 导出 the customer list
    void SpeedButton14Click(); // 导出 the order list

    // Deletes every customer of the nickname `id`; when there is none, answers so with the
    // message that says it.
    ListRowDeletion DeleteCustomer(const QString &recId, const QString &id);
    // Fills the order list with the orders of the selected customer.
    void LoadCustomerTrades();
    // Exports `list` of this window as it shows it.
    void ExportListViewToExcel(QTableView *list);

    // The selected row of the customer list, or -1; and its hidden values.
    int selectedCustomerRow() const;
    QString selectedRecId() const;
    QString selectedCustomerId() const;

    // --- controls

    QComboBox *ComboBox1 = nullptr; // search mode
    QComboBox *Edit_Find = nullptr; // search text with its suggestions
    QToolButton *BitBtn1 = nullptr; // 查询
    QToolButton *Label7 = nullptr;  // 刷新
    QToolButton *Label3 = nullptr;  // 全选
    QToolButton *Label6 = nullptr;  // 反选
    QToolButton *SpeedButton18 = nullptr;
    QToolButton *SpeedButton11 = nullptr;
    QToolButton *SpeedButton17 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SeebackButton = nullptr; // 回访设置, hidden
    QToolButton *DetailButton = nullptr;  // 明细, hidden
    QToolButton *ListButton = nullptr;    // 列表, hidden

    QTreeWidget *TreeView1 = nullptr;
    QSplitter *Splitter1 = nullptr; // beside the tree
    QSplitter *Splitter2 = nullptr; // above the tabs

    LayoutList *ListView1 = nullptr;
    PagedListBar *ListBar = nullptr; // Label5, the page links and StatusBar1
    QMenu *PopupMenu2 = nullptr;
    QAction *N22 = nullptr;                     // 邮件联系
    QAction *thisSpeedButton11Click1 = nullptr; // 编辑记录
    QAction *N23 = nullptr;                     // 发送短信
    QAction *N24 = nullptr;                     // 交易统计
    QMenu *PrintMenu = nullptr;                 // 打印, hidden
    QAction *N2 = nullptr;                      // 增减积分
    QAction *N3 = nullptr;                      // 预存款
    QMenu *N7 = nullptr;                        // 类别
    QAction *N5 = nullptr;
    QAction *N11 = nullptr;
    QAction *N13 = nullptr;
    QAction *N17 = nullptr;
    QAction *N19 = nullptr;
    QAction *N8 = nullptr;
    QAction *N9 = nullptr;

    // The button bar under the list.
    QToolButton *SpeedButton16 = nullptr;  // 数据整理
    QToolButton *SpeedButton4 = nullptr;   // 合并客户
    QToolButton *SpeedButton10 = nullptr;  // 统计
    QToolButton *SpeedButton9 = nullptr;   // 增减积分
    QToolButton *SpeedButton13 = nullptr;  // 预存款
    QToolButton *SpeedButton8 = nullptr;   // 发邮件
    QToolButton *SpeedButton12 = nullptr;  // 发短信
    QToolButton *SpeedButton3 = nullptr;   // QQ
    QToolButton *SpeedButton15 = nullptr;  // 旺旺
    QToolButton *BulkMailButton = nullptr; // 邮件群发, hidden
    QToolButton *BulkSmsButton = nullptr;  // 短信群发, hidden

    QTabWidget *PageControl1 = nullptr;
    QToolButton *SpeedButton14 = nullptr; // 导出 the orders
    RecordGrid *ListView2 = nullptr;      // the orders of the selected customer
    QPlainTextEdit *Memo1 = nullptr;      // 备注

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QWidget *buildTopBar();
    QWidget *buildButtonBar();
    QWidget *buildTabs();
    void buildMenus();
    void connectHandlers();
    // Binds a command that comes with its own window to its button and menu item.
    void bindCommand(CustomerFileCommand command, QToolButton *button, QAction *action);
    // 发短信 without a ticked row goes to the SMS window of the messaging subsystem: off until
    // that window is there.
    void updateSmsCommand();
    void restoreSizes();
    void setFlag(bool blacklist, bool on);
    void showRemark();

    bool m_shown = false;
};
