#pragma once

#include "order/review/OrderStageFrame.h"

class QAbstractButton;
class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;

// "订单审核": the orders of stage "确认订单", the second step of the order workflow. The order
// frame (OrderStageFrame: search bar, filter tree, the order list ListView2 with the goods lines,
// remarks and marks of the current order under it, the web tab "订单检视" that looks the buyer up
// on the platform's sold-items page) with the operation buttons on the right. A child window of
// the main window, opened by 第②步.订单审核 (F2); at most one.
//
// Buttons and menu entries of operations not built yet stay disabled; an operation is
// switched on by bindOperation().
class TForm_contact : public OrderStageFrame
{
    Q_OBJECT

public:
    explicit TForm_contact(QWidget *owner = nullptr);
    ~TForm_contact() override;

    // The frame's controls by this window's names.
    QPushButton *&BitBtn7 = m_queryButton;          // 查询
    QToolButton *&Label5 = m_tickAllLink;           // 全选
    QToolButton *&Label6 = m_invertLink;            // 反选
    QSplitter *&Splitter3 = m_treeSplitter;         // right of the tree
    QLineEdit *&suiEdit1 = m_infoBoxes[0];          // 网名
    QLineEdit *&suiEdit2 = m_infoBoxes[1];          // 原始单号
    QLineEdit *&suiEdit3 = m_infoBoxes[2];          // 关联套餐
    QToolButton *&SpeedButton14 = m_copyButtons[0]; // <<复制 (网名)
    QToolButton *&SpeedButton15 = m_copyButtons[1]; // <<复制 (原始单号)
    QToolButton *&SpeedButton7 = m_moreButton;      // 补充>>
    QToolButton *&SpeedButton22 = m_enlargeButton;  // 放大>>

    // Top bar.
    QToolButton *SpeedButton18 = nullptr; // 无效货品汇总
    QToolButton *SpeedButton11 = nullptr; // 短信
    QToolButton *SpeedButton6 = nullptr;  // QQ
    QToolButton *SpeedButton9 = nullptr;  // 旺旺
    QToolButton *SpeedButton19 = nullptr; // 导出
    // Right.
    QPushButton *SpeedButton3 = nullptr;  // 修改订单
    QPushButton *suiButton4 = nullptr;    // 修改物流
    QPushButton *suiButton1 = nullptr;    // 合并定单
    QToolButton *SpeedButton25 = nullptr; // 自动合并
    QPushButton *suiButton3 = nullptr;    // 拆分订单
    QPushButton *SpeedButton5 = nullptr;  // 交易取消
    QPushButton *suiButton2 = nullptr;    // 审核结算
    // The mark row.
    QCheckBox *suiCheckBox2 = nullptr;    // 未人工确认
    QCheckBox *suiCheckBox4 = nullptr;    // 已收款 (shows only)
    QToolButton *SpeedButton20 = nullptr; // 预估毛利
    QToolButton *SpeedButton12 = nullptr; // 批量取消
    QStatusBar *StatusBar1 = nullptr;
    // Menus of the two lists.
    QAction *N14 = nullptr;    // 选择
    QAction *N4 = nullptr;     // 交易明细
    QAction *N22 = nullptr;    // 预估毛利
    QAction *N31 = nullptr;    // 刷新重量
    QAction *N01 = nullptr;    // n笔历史业务
    QAction *N6 = nullptr;     // 发送短信
    QAction *N7 = nullptr;     // 成交通知
    QAction *N8 = nullptr;     // 修改订单
    QAction *N9 = nullptr;     // 交易提醒
    QAction *N10 = nullptr;    // 取消交易
    QAction *N1 = nullptr;     // 配置显示列
    QAction *N2 = nullptr;     // 保存表格布局
    QAction *N33 = nullptr;    // 上移
    QAction *N34 = nullptr;    // 下移
    QAction *N39 = nullptr;    // 货品资料
    QAction *Excel1 = nullptr; // 导出到Excel
    QAction *N40 = nullptr;    // 保存表格布局

    void Label7Click() override;
    void N14Click();
    void PopupMenu1Popup();
    void PopupMenu2Popup();

    // The list machinery.
    void SetupColumns();
    // Counts and lists the orders of `condition`, or of the list's condition without one.
    void QueryStagePage(const BoundSql &condition);
    void QueryStagePage();
    void LoadListRows();
    void RefreshRow(const QString &key);
    void RefreshOrderPanel();
    void ListView2SelectItem(int changedRow);

    // Display, marks and double clicks.
    void ListView2DblClick(bool onRow);
    void suiCheckBox2Click(bool checked);

    // Quick search and filter tree.
    void ComboBox1Change() override;
    void BitBtn7Click();
    void TreeView1Click() override;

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
    void SpeedButton3Click(); // 修改订单 (and N8): the current order, still in the stage
    void suiButton4Click();   // 修改物流: the ticked orders, else the current one
    void N31Click();           // 刷新重量
    void N33Click();           // 上移: the selected goods line
    void N34Click();           // 下移
    void N01Click();           // the buyer's orders
    void N22Click();           // 预估毛利 (and SpeedButton20)
    void SpeedButton18Click(); // 无效货品汇总

    // Customer contact.
    void SpeedButton11Click(); // 短信 (and N6): the ticked orders in bulk, else the current one
    void SpeedButton6Click();  // QQ
    void SpeedButton9Click();  // 旺旺
    void N9Click();            // 交易提醒
    void N7Click();            // 成交通知

protected:
    void queryClicked() override { BitBtn7Click(); }
    void showStage() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildBar();
    void buildSide();
    void buildMarkRow();
    void buildMenus();
    void connectHandlers();
    void listLoaded(int count);
    void bindMergeAndSplit();
    void bindExports();
    void bindSettleAndCancel();
    void bindOrderEdits();
    void bindContact();
};
