#pragma once

#include "order/review/OrderList.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>

class EmbeddedBrowser;
class OrderGoodsList;
class SoldItemsWebTab;
class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QTreeWidget;

// "订单审核": the orders of stage "确认订单", the second step of the order workflow. The order
// list (ListView2, the shared OrderList) with the goods lines, remarks and marks of the current
// order under it, a filter tree on the left and the operation buttons on the right; the tab
// "订单检视" looks the buyer up on the platform's sold-items page. A child window of the main
// window, opened by 第②步.订单审核 (F2); at most one.
//
// Buttons and menu entries of operations not built yet stay disabled; an operation is
// switched on by bindOperation().
class TForm_contact : public QWidget
{
    Q_OBJECT

public:
    explicit TForm_contact(QWidget *owner = nullptr);
    ~TForm_contact() override;

    // The order list holds the list members: Stage, Condition, FieldList, PageSql, Columns,
    // ColumnCount (OrderList).
    QString RemarkText;        // Remark of the current order
    QString CustomerNeedsText; // the buyer's message of the current order

    // Top bar.
    QComboBox *ComboBox1 = nullptr; // search kind
    QComboBox *Edit_Find = nullptr;
    QPushButton *BitBtn7 = nullptr;       // 查询
    QToolButton *Label7 = nullptr;        // 刷新
    QToolButton *Label5 = nullptr;        // 全选
    QToolButton *Label6 = nullptr;        // 反选
    QToolButton *SpeedButton18 = nullptr; // 无效货品汇总
    QToolButton *SpeedButton11 = nullptr; // 短信
    QToolButton *SpeedButton6 = nullptr;  // QQ
    QToolButton *SpeedButton9 = nullptr;  // 旺旺
    QToolButton *SpeedButton19 = nullptr; // 导出
    // Left and right.
    QTreeWidget *TreeView1 = nullptr;
    QSplitter *Splitter3 = nullptr;       // right of the tree
    QPushButton *SpeedButton3 = nullptr;  // 修改订单
    QPushButton *suiButton4 = nullptr;    // 修改物流
    QPushButton *suiButton1 = nullptr;    // 合并定单
    QToolButton *SpeedButton25 = nullptr; // 自动合并
    QPushButton *suiButton3 = nullptr;    // 拆分订单
    QPushButton *SpeedButton5 = nullptr;  // 交易取消
    QPushButton *suiButton2 = nullptr;    // 审核结算
    // Centre.
    OrderList *ListView2 = nullptr;
    QLineEdit *suiEdit1 = nullptr;        // 网名
    QLineEdit *suiEdit2 = nullptr;        // 原始单号
    QLineEdit *suiEdit3 = nullptr;        // 关联套餐
    QToolButton *SpeedButton14 = nullptr; // <<复制 (网名)
    QToolButton *SpeedButton15 = nullptr; // <<复制 (原始单号)
    QComboBox *suiComboBox1 = nullptr;    // 标记
    QCheckBox *suiCheckBox2 = nullptr;    // 未人工确认
    QCheckBox *suiCheckBox4 = nullptr;    // 已收款 (shows only)
    QToolButton *SpeedButton20 = nullptr; // 预估毛利
    QToolButton *SpeedButton12 = nullptr; // 批量取消
    QSplitter *Splitter1 = nullptr;       // above the lower panel
    QWidget *LowerPanel = nullptr;        // tabs and status bar
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr; // 货品
    QWidget *TabSheet2 = nullptr; // 订单检视
    OrderGoodsList *ListView1 = nullptr;
    QSplitter *Splitter2 = nullptr; // left of the remarks panel
    QWidget *RemarksPanel = nullptr;
    QTextEdit *Memo1 = nullptr;
    QToolButton *SpeedButton7 = nullptr;  // 补充>>
    QToolButton *SpeedButton22 = nullptr; // 放大>>
    QStatusBar *StatusBar1 = nullptr;
    // Menus of the two lists.
    QMenu *PopupMenu1 = nullptr;
    QAction *N14 = nullptr; // 选择
    QAction *N4 = nullptr;  // 交易明细
    QAction *N22 = nullptr; // 预估毛利
    QAction *N31 = nullptr; // 刷新重量
    QAction *N01 = nullptr; // n笔历史业务
    QAction *N6 = nullptr;  // 发送短信
    QAction *N7 = nullptr;  // 成交通知
    QAction *N8 = nullptr;  // 修改订单
    QAction *N9 = nullptr;  // 交易提醒
    QAction *N10 = nullptr; // 取消交易
    QAction *N1 = nullptr;  // 配置显示列
    QAction *N2 = nullptr;  // 保存表格布局
    QMenu *PopupMenu2 = nullptr;
    QAction *N33 = nullptr;    // 上移
    QAction *N34 = nullptr;    // 下移
    QAction *N39 = nullptr;    // 货品资料
    QAction *Excel1 = nullptr; // 导出到Excel
    QAction *N40 = nullptr;    // 保存表格布局

    // The browser of the tab 订单检视; null where the program has no browser engine.
    EmbeddedBrowser *CppWebBrowser1 = nullptr;

    // The two status panels' texts.
    QString statusPanelText(int panel) const;
    // What the remarks box holds, as it was set.
    const QString &remarkBoxText() const { return m_remarkBoxText; }

    // Switches on the button (or menu entry) of an operation that has been built: it then
    // follows the list's enabling rules and runs `run` through a guard.
    void bindOperation(QAbstractButton *button, std::function<void()> run);
    void bindOperation(QAction *action, std::function<void()> run);

    void FormShow();
    void Label7Click();
    void Label5Click();
    void Label6Click();
    void N14Click();
    void SpeedButton14Click();
    void SpeedButton15Click();
    void SpeedButton22Click();
    void PageControl1Change();
    void Splitter3Moved();
    void Splitter1Moved();
    void Splitter2Moved();
    void PopupMenu1Popup();
    void PopupMenu2Popup();
    // Colours the remarks box: bracketed notes grey, the buyer's message green.
    void ColourRemarkBox(const QString &buyerMessage);
    // Sets the remarks box's text, in the window-text colour.
    void setRemarkBox(const QString &text);
    // Puts the current order's buyer on the web tab: queries the sold-items page when it is on
    // show, else goes there.
    void ShowOrderInWebTab();
    void SubmitBuyerQuery(const QString &nickname);

    // The list machinery.
    void SetupColumns();
    void QueryStagePage();
    void LoadListRows();
    void RefreshRow(const QString &key);
    void RefreshOrderPanel();
    void LoadGoodsLines();
    void ListView2SelectItem(int changedRow);

    // Display, marks and double clicks.
    void LoadTradeMarks();
    void ListView2DblClick(bool onRow);
    void ListView1DblClick();
    void N39Click();
    void suiComboBox1Change(const QString &text);
    void suiCheckBox2Click(bool checked);

    // Quick search and filter tree.
    void ComboBox1Change();
    void BitBtn7Click();
    void TreeView1Click();

    // Column configuration and layouts.
    void N1Click();
    void N2Click();
    void N40Click();
    void LoadGoodsColumnWidths();

    // Merging and splitting.
    void suiButton1Click();    // 合并定单: the ticked orders into one
    void SpeedButton25Click(); // 自动合并: every group of one customer, receiver and address
    void suiButton3Click();    // 拆分订单: the current order in two

    // The exports of the order list and of the goods lines.
    void SpeedButton19Click();
    void Excel1Click();
    // Settling and cancelling.
    void suiButton2Click();    // 审核结算: the ticked orders in a batch, else the current one
    void SpeedButton5Click();  // 交易取消 (and N10): the ticked orders, else the current one
    void CancelOrder(int row); // cancels the order of list row `row` and removes the row
    void SpeedButton12Click(); // 批量取消: the waiting orders older than some days

    // Order edits.
    void SpeedButton3Click();  // 修改订单 (and N8): the current order, still in the stage
    void suiButton4Click();    // 修改物流: the ticked orders, else the current one
    void SetOrderShippingStyle(int row, const QString &style);
    void N31Click();           // 刷新重量
    void N33Click();           // 上移: the selected goods line
    void N34Click();           // 下移
    void N01Click();           // the buyer's orders
    void N22Click();           // 预估毛利 (and SpeedButton20)
    void SpeedButton18Click(); // 无效货品汇总
    void SpeedButton7Click();  // 补充>>: a dated remark in front of the stored one

    // Customer contact.
    void SpeedButton11Click(); // 短信 (and N6): the ticked orders in bulk, else the current one
    void SpeedButton6Click();  // QQ
    void SpeedButton9Click();  // 旺旺
    void N9Click();            // 交易提醒
    void N7Click();            // 成交通知

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildUi();
    void buildTopBar();
    void buildTree();
    void buildSideButtons();
    void buildCentre();
    void buildMenus();
    void connectHandlers();
    void FormCreate();
    void restoreSizes();
    void enableOperation(QObject *control, bool on);
    void listLoaded(int count);
    void bindMergeAndSplit();
    void bindExports();
    void bindSettleAndCancel();
    void bindOrderEdits();
    void bindContact();
    void moveGoodsLine(int step);

    QList<QLabel *> m_panels;
    QString m_remarkBoxText;
    QSet<QObject *> m_builtOperations;
    SoldItemsWebTab *m_webTab = nullptr;
    bool m_shown = false;
};
