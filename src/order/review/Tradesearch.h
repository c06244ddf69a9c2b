#pragma once

#include "order/review/OrderStageFrame.h"

class PagedListBar;
class QAbstractButton;
class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class RecordGrid;

// "订单查询": the orders of every stage (V_Trade), a page at a time, newest first. A quick
// search, a filter tree and the advanced search narrow the list; under it the current order's
// nick, shipping and platform numbers, its mark, its goods lines and remarks, and its trade
// log. A child window of the main window, opened by 订单查询 (F6); at most one. It stands on the
// order frame (OrderStageFrame) with its log tab and page bar.
//
// The list (ListView2, the shared OrderList) holds Condition, FieldList, PageSql, Columns and
// ColumnCount; its pages are driven by the paging bar. The current order is the first
// selected row, the ticked orders the rows whose tick is set (ListView2->currentKey(),
// ListView2->rows()->tickedRows()).
//
// The operations of the side buttons and of most menu entries come later: such a control stays
// disabled until bindOperation() switches it on; from then on it follows the order's enable
// rules (SearchEnableRules) and runs its operation through a guard.
class TForm_TradeSearch : public OrderStageFrame
{
    Q_OBJECT

public:
    explicit TForm_TradeSearch(QWidget *owner = nullptr);
    ~TForm_TradeSearch() override;

    // The frame's controls by this window's names.
    QPushButton *&BitBtn1 = m_queryButton;         // 查询
    QToolButton *&Label6 = m_tickAllLink;          // 全选
    QToolButton *&Label8 = m_invertLink;           // 反选
    QLineEdit *&suiEdit3 = m_infoBoxes[0];         // 网名
    QLineEdit *&suiEdit1 = m_infoBoxes[1];         // 发货情况
    QLineEdit *&suiEdit2 = m_infoBoxes[2];         // 原始单号
    QToolButton *&SpeedButton7 = m_copyButtons[0]; // <<复制 (网名)
    QToolButton *&SpeedButton9 = m_copyButtons[1]; // <<复制 (发货情况)
    QToolButton *&SpeedButton6 = m_copyButtons[2]; // <<复制 (原始单号)
    QToolButton *&SpeedButton5 = m_moreButton;     // 补充>>
    QToolButton *&SpeedButton12 = m_enlargeButton; // 放大>>

    // Top bar.
    QToolButton *SpeedButton8 = nullptr; // 高级
    QToolButton *SpeedButton1 = nullptr; // 列表 (hidden)
    QToolButton *SpeedButton3 = nullptr; // 导出
    // Right.
    QPushButton *SpeedButton10 = nullptr; // 确认到款
    QPushButton *suiButton1 = nullptr;    // 退货入库
    QPushButton *suiButton2 = nullptr;    // 补偿退款
    QPushButton *suiButton3 = nullptr;    // 收应收款
    QPushButton *SpeedButton4 = nullptr;  // 返回处理
    // The mark row.
    QCheckBox *suiCheckBox1 = nullptr; // 货品到达 (hidden)
    QCheckBox *suiCheckBox2 = nullptr; // 收到好评 (hidden)
    QCheckBox *suiCheckBox3 = nullptr; // 给出好评 (hidden)
    QCheckBox *suiCheckBox4 = nullptr; // 退货处理 (hidden)
    QCheckBox *suiCheckBox5 = nullptr; // 交易纠纷 (hidden)
    RecordGrid *DBGrid4 = nullptr;     // the trade log
    // The paging bar: StatusBar1, Label5 and 首页 (SpeedButton15), 上一页 (SpeedButton16),
    // 下一页 (SpeedButton20), 尾页 (SpeedButton21), 全部 (SpeedButton22).
    PagedListBar *Pager = nullptr;
    // Menus of the two lists.
    QAction *N3 = nullptr;       // 选择
    QAction *N4 = nullptr;       // 显示明细
    QAction *N22 = nullptr;      // 删除
    QMenu *N34 = nullptr;        // 打印
    QAction *N10 = nullptr;      // 打印/发货单
    QAction *N12 = nullptr;      // 打印/货运单
    QAction *N37 = nullptr;      // 打印/现款销售单
    QAction *N42 = nullptr;      // 收应收款
    QAction *N23 = nullptr;      // 反确认到款
    QAction *QQ1 = nullptr;      // QQ交谈
    QAction *N17 = nullptr;      // 旺旺交谈
    QAction *Emailto1 = nullptr; // 发Email
    QAction *N6 = nullptr;       // 发送短信
    QAction *N21 = nullptr;      // 订单源码
    QAction *N15 = nullptr;      // 刷新毛利
    QAction *N8 = nullptr;       // 恢复交易
    QAction *N14 = nullptr;      // 返回处理
    QAction *N16 = nullptr;      // 重新同步发货 (hidden)
    QAction *N18 = nullptr;      // 配置显示列
    QAction *N41 = nullptr;      // 保存表格布局
    QAction *Excel1 = nullptr;   // 导出到Excel
    QAction *N38 = nullptr;      // 保存表格布局

    // The page bar's panels.
    QString statusPanelText(int panel) const override;

    // The list machinery.
    void SetupColumns();
    // Lists the first page of `condition`, or of the list's condition without one, newest
    // first; the count follows.
    void QueryFirstPage(const BoundSql &condition);
    void QueryFirstPage();
    // Reruns ListView2->PageSql() (刷新).
    void LoadListRows();
    // Rewrites list row `index` from its order (after an operation on it).
    void RefreshRow(int index);
    void RefreshOrderPanel();
    void ListView2SelectItem(int changedRow);
    // The goods lines of order `tradeId` for its delivery note, in the configured order.
    Db::Rows ADOQuery6AfterScroll(const QString &tradeId) const;

    // Handlers.
    void Label7Click() override;
    void N3Click();
    void N4Click();
    void N14Click();
    void N18Click();
    void N41Click();
    void N38Click();
    void LoadGoodsColumnWidths();
    void PopupMenu1Popup();
    void ListView2DblClick(bool onRow);
    void ListView1DblClick();
    void suiCheckBox1Click(bool checked);
    void suiCheckBox2Click(bool checked);
    void suiCheckBox3Click(bool checked);
    void suiCheckBox4Click(bool checked);
    void suiCheckBox5Click(bool checked);
    // Quick search, filter tree and advanced search.
    void ComboBox1Change() override;
    void BitBtn1Click();
    void TreeView1Click() override;
    void SpeedButton8Click();
    // Printing, the order text and the exports (bound at creation).
    void N10Click(); // 发货单
    void N12Click(); // 货运单
    void N37Click(); // 现款销售单
    void N21Click(); // 订单源码
    void SpeedButton3Click();
    void Excel1Click();
    // 删除: the current order, when cancelled or finished, with its goods lines.
    void N22Click();
    // Customer contact: 发送短信, QQ交谈, 旺旺交谈, 发Email.
    void N6Click();
    void QQ1Click();
    void N17Click();
    void Emailto1Click();
    // After-sale operations on the current order.
    void N8Click();            // 恢复交易
    void SpeedButton10Click(); // 确认到款
    void N23Click();           // 反确认到款
    void N15Click();           // 刷新毛利: the ticked orders, else the current one
    void SpeedButton4Click();  // 返回处理 (and N14)
    // After-sale operations through the payments dialogs, on the current order.
    void suiButton1Click(); // 退货入库
    void suiButton2Click(); // 补偿退款
    void suiButton3Click(); // 收应收款
    void N42Click();        // 收应收款 (menu)

protected:
    void queryClicked() override { BitBtn1Click(); }
    void showStage() override;
    // The log tab.
    void showSecondTab() override;
    void showListCount() override;

private:
    void buildBar();
    void buildSide();
    void buildMarkRow();
    void buildLogAndPager();
    void buildMenus();
    void connectHandlers();
    void pageLoaded();
    void listLoaded(int count);
    void bindOrderEdits();
    void bindPaymentOperations();
    void bindPrintingAndExport();
};
