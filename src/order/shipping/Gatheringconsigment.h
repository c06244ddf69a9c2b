#pragma once

#include "core/DataHelpers.h"
#include "order/review/OrderStageFrame.h"

class QAbstractButton;
class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolButton;

// "发货出库": the orders of stage "收款发货", the third step of the order workflow. The order
// frame (OrderStageFrame: the order list ListView2 in its shipping profile with the selected
// order's information bar, mark bar, goods lines, note pane and web tab under it, the filter
// tree on the left, the search bar above) with the shipping buttons on the right. A child
// window of the main window, opened by 第③步.发货出库 (F3); at most one.
//
// The actions of the later shipping steps (ship confirmation, printing, waybill numbers, the
// menus' tools) find their orders through the list: the ticked rows from the last to the
// first, else the selected row (actionRows()); the key of a row is rowKey(). Their buttons and
// menu entries stay disabled until bindOperation() switches them on.
class TForm_gatheringconsigment : public OrderStageFrame
{
    Q_OBJECT

public:
    explicit TForm_gatheringconsigment(QWidget *owner = nullptr);
    ~TForm_gatheringconsigment() override;

    // The statement LoadOrderList runs; kept between reloads (the tree, search, locate and
    // column configuration replace it). The list holds FieldList, Columns and ColumnCount.
    BoundSql ListSql;
    // Remark and customer note of the selected order as last read; after "补充>>" the remark
    // as it stored it, with what others added meanwhile.
    QString &OrderRemark = RemarkText;
    QString &CustomerNote = CustomerNeedsText;

    // The frame's controls by this window's names.
    QPushButton *&BitBtn7 = m_queryButton;          // 查询
    QToolButton *&Label6 = m_tickAllLink;           // 全选
    QToolButton *&Label8 = m_invertLink;            // 反选
    QSplitter *&Splitter4 = m_treeSplitter;         // right of the tree
    QWidget *&Panel9 = m_infoPanel;                 // the information bar
    QLineEdit *&suiEdit3 = m_infoBoxes[0];          // 网名
    QLineEdit *&suiEdit1 = m_infoBoxes[1];          // 发货情况
    QLineEdit *&suiEdit5 = m_infoBoxes[2];          // 货运单号
    QLineEdit *&suiEdit4 = m_infoBoxes[3];          // 关联套餐
    QToolButton *&SpeedButton14 = m_copyButtons[0]; // <<复制 (网名)
    QToolButton *&SpeedButton15 = m_copyButtons[1]; // <<复制 (发货情况)
    QToolButton *&SpeedButton3 = m_copyButtons[2];  // <<复制 (货运单号)
    QWidget *&Panel7 = m_markPanel;                 // the mark bar
    QWidget *&Panel4 = m_remarksPanel;              // the note pane
    QToolButton *&SpeedButton7 = m_moreButton;      // 补充>>
    QToolButton *&SpeedButton22 = m_enlargeButton;  // 放大>>

    // Top bar.
    QToolButton *SpeedButton4 = nullptr;  // 修改物流
    QToolButton *SpeedButton8 = nullptr;  // 配货汇总单
    QToolButton *SpeedButton19 = nullptr; // 导出
    // Right: the action column (Panel2) with its tab 发货.
    QWidget *Panel2 = nullptr;
    QTabWidget *PageControl2 = nullptr;
    QPushButton *BitBtn4 = nullptr;    // 货运单套打
    QPushButton *suiButton1 = nullptr; // 填写单号
    QLineEdit *suiEdit2 = nullptr;     // 订单/货运单号定位
    QPushButton *BitBtn5 = nullptr;    // 打单配货
    QPushButton *BitBtn2 = nullptr;    // 发货确认
    // The mark bar.
    QCheckBox *suiCheckBox1 = nullptr; // 已收款 (shows only)
    QCheckBox *suiCheckBox2 = nullptr; // 已配货
    QCheckBox *suiCheckBox3 = nullptr; // 已出库
    QCheckBox *suiCheckBox4 = nullptr; // 快递代收
    QStatusBar *StatusBar1 = nullptr;
    // The order list's menu.
    QAction *N11 = nullptr; // 选择
    QAction *N4 = nullptr;  // 交易明细
    QAction *N31 = nullptr; // 预估毛利
    QAction *N01 = nullptr; // n笔历史业务
    QAction *N58 = nullptr; // 刷新毛利
    QAction *N46 = nullptr; // 刷新重量
    QMenu *N18 = nullptr;   // 打印
    QAction *N21 = nullptr; // 发货单
    QAction *N23 = nullptr; // 打印货运单
    QMenu *N19 = nullptr;   // 联系
    QAction *N25 = nullptr; // 交易提醒
    QAction *N26 = nullptr; // 收款通知
    QAction *N27 = nullptr; // 发货通知
    QAction *QQ1 = nullptr; // QQ交谈
    QAction *N28 = nullptr; // 旺旺交谈
    QAction *N6 = nullptr;  // 发送短信
    QAction *N34 = nullptr; // 订单源码
    QAction *N1 = nullptr;  // 返回上一阶段
    QAction *N12 = nullptr; // 代销发货
    QAction *N48 = nullptr; // 退款记账
    QAction *N7 = nullptr;  // 配置显示列
    QAction *N8 = nullptr;  // 保存表格布局
    // The goods list's menu.
    QAction *N51 = nullptr;    // 上移
    QAction *N52 = nullptr;    // 下移
    QAction *N45 = nullptr;    // 货品资料
    QAction *Excel1 = nullptr; // 导出到Excel
    QAction *N56 = nullptr;    // 保存表格布局

    // --- rows

    // The selected row (the first highlighted one), or -1; the order key of a row.
    int selectedRow() const;
    QString rowKey(int row) const;
    // Takes `row` out of the list (an order that left the stage).
    void removeOrderRow(int row);

    // --- operations of the list and the pane

    // Reloads every row from ListSql under the progress window; the first row is selected.
    void LoadOrderList();
    // Rewrites the cells and the image of `row` from its order; its place, tick and
    // selection stay (nothing when the order is gone).
    void RefreshOrderRow(int row);
    // Shows the selected order in the pane and rewrites its row's hidden cells.
    void ShowSelectedOrderInfo();
    // Rebuilds the columns and FieldList from the layout "收款发货".
    void BuildOrderColumns();
    // The web view: the page text (an engine answers later) and the buyer search.
    void GetWebPageText(std::function<void(const QString &text)> done);
    void SearchBuyerOnSoldPage(const QString &nickname);
    // Whether the buyer search has been placed on the page now loaded.
    bool webSearchDone() const;

    // The note pane as it was set.
    const QString &notePaneText() const { return remarkBoxText(); }

    // --- handlers

    void Label7Click() override;
    void ListView2DblClick();
    void N4Click();
    void N7Click();
    void N8Click();
    void SpeedButton4Click();
    // The filter tree and the search.
    void TreeView1Click() override;
    void ComboBox1Change() override;
    void BitBtn7Click();
    void suiEdit2KeyPress();
    // The selected-order pane.
    void ListView2SelectItem();
    void SpeedButton7Click();
    void N56Click();

    // Printing, the picking summary and the waybill numbers (ShippingWaybills.cpp).
    void bindPrintingOperations();
    void BitBtn4Click();
    void BitBtn5Click();
    void SpeedButton8Click();
    void suiButton1Click();

    // --- the menus' order tools, notices, line moves and exports (GatheringconsigmentMenus.cpp,
    // GatheringconsigmentContact.cpp)

    // Binds those items and the button 导出; an item whose window belongs to a subsystem that
    // has not installed its opener stays disabled.
    void bindMenuTools();
    // The 联系 sub-menu's part of it.
    void bindContactTools();
    // The order menu opens: the buyer's count of completed orders in N01, 退款记账 only on a
    // paid row. Without a selected row nothing changes.
    void PopupMenu1Popup();
    void N1Click();  // 返回上一阶段
    void N25Click(); // 交易提醒
    void N26Click(); // 收款通知
    void N27Click(); // 发货通知
    void N6Click();  // 发送短信
    void QQ1Click(); // QQ交谈
    void N28Click(); // 旺旺交谈
    void N31Click(); // 预估毛利
    void N34Click(); // 订单源码
    void N01Click(); // n笔历史业务
    void N46Click(); // 刷新重量
    void N58Click(); // 刷新毛利
    void N48Click(); // 退款记账
    void N51Click(); // 上移
    void N52Click(); // 下移
    void ListView1DblClick();
    void N45Click();           // 货品资料
    void Excel1Click();        // 导出到Excel (goods lines)
    void SpeedButton19Click(); // 导出 (orders)

protected:
    void queryClicked() override { BitBtn7Click(); }
    void showStage() override;
    void operationBound(QObject *control) override;
    void clearOrderPanes() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildBar();
    void buildSide();
    void buildMarkBar();
    void buildMenus();
    void connectHandlers();
    void listLoaded(int count);
    void updateListButtons();
    void addTreeChildren(QTreeWidgetItem *root);
    void printSelectedWaybill();
};
