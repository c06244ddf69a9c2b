#pragma once

#include "core/DataHelpers.h"
#include "intake/capture/StagedListFrame.h"
#include "intake/staging/CapturedOrderStaging.h"
#include "intake/staging/StagedSubmitters.h"

#include <QWidget>

#include <functional>

class QAction;
class QFrame;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTabWidget;

// "订单下载": the download staging window (a child window with its tab, one at a time, behind a
// hidden menu item). It lists the complete, not yet submitted staged platform orders of every
// shop (ListSql, ready ones first), shows the goods lines of the selected order, searches and
// sorts the list, matches goods codes again, cancels, exports and submits orders, and carries
// the staging writers of its downloads (with run stamp 0).
//
// Commands on orders take the ticked rows, else the selected one (the first selected row). While
// a walk over the rows runs, the commands that change the list are disabled and the window does
// not close. The list, search, tree, copy bar and goods lines are the staged list frame's.
class TForm_PostOrder : public StagedListFrame
{
    Q_OBJECT

public:
    explicit TForm_PostOrder(QWidget *parent = nullptr);

    // --- the list

    void FormShow() override;
    // Runs ListSql and shows its rows; the status bar counts them and the unpaid staged orders,
    // and the first row is selected.
    void FillStagedList();
    // The copy bar and the goods list of the selected row.
    void FillStagedLines() { showChosenRow(); }
    const BoundSql &listSql() const { return m_listSql; }

    void ComboBox2DropDown() { shopsDropDown(); }
    // 下载: the chosen shop's orders, by the web collector (淘宝网) or from exported order
    // files (拍拍网); then the shop's rows are classed and the list reloaded.
    void BitBtn2Click();
    // Stages one exported Paipai order file for the task's shop, with the progress window.
    // False (after showing why) when the file stopped early.
    bool ImportPaipaiCsv(const QString &path);
    void ComboBox2Change(int index) { shopChanged(index); }
    void ComboBox1Change(int mode) { modeChanged(mode); }
    void BitBtn1Click() { querySearch(); } // 查询[&S], also Enter in the search box
    void Label7Click() { FillStagedList(); } // 刷新
    void Label6Click() { tickAll(); }        // 全选
    void Label8Click() { invertTicks(); }    // 反选
    void ListView2SelectItem() { orderRowChosen(); }
    void ListView2ColumnClick(int column) { titleClicked(column); }
    void ListView2DblClick() { openChosenOrder(); }
    void TreeView1Click(QTreeWidgetItem *node) { treeClicked(node); }
    // Copy buttons 单号, 网名, 备注 and 地址: the whole text of Edit1 … Edit4 to the clipboard.
    void CopyField(QLineEdit *field) { copyBox(field); }

    // --- commands on orders

    void SpeedButton5Click(); // 刷新编号规格
    void SpeedButton4Click() { cancelOrders(); } // 取消
    void SpeedButton1Click(); // 递交
    // What 递交 runs for each row it takes: PostOrderSubmitListRow, or a test's stand-in.
    using RowSubmission = std::function<void(StagedRowSubmission &row)>;
    void setRowSubmission(RowSubmission submission) { m_submitRow = std::move(submission); }
    void SpeedButton3Click() { exportList(); } // 导出 the order list
    void Excel1Click();                        // 导出到Excel the goods list

    // --- the staging writers of the window's downloads (run stamp 0)

    CaptureTask &captureTask() { return m_task; }
    void AppendStagedOrder(const ListedOrder &order);
    DetailWrite UpdateStagedOrder(const CapturedOrderDetail &detail,
                                  const QList<CapturedOrderLine> &lines);
    void WriteOrderLine(const QString &orderId, const CapturedOrderLine &line);
    QString FindStagedByTradeNo(const QString &tradeNo);
    void WriteDownloadLog(const QString &event, const QString &shop);
    // Classes the shop's paid rows (the task's shop), with the progress in Panel7.
    void FlagPostableOrders();
    // The text Panel7 shows for the flagging.
    QString panelText() const;

    // --- controls (the frame's, under this window's names, then its own)

    QComboBox *&ComboBox1 = m_modeBox;    // search mode
    QTreeWidget *&TreeView1 = m_tree;     // status tree, hidden
    RecordGrid *&ListView2 = m_orderList; // the staged orders
    RecordGrid *&ListView1 = m_goodsList; // the goods lines of the selected order
    QTabWidget *&PageControl1 = m_goodsTabs;
    QFrame *Panel7 = nullptr; // progress of a long command, hidden otherwise
    QLabel *Panel7Caption = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *Label2 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Excel1 = nullptr; // 导出到Excel
    QStatusBar *StatusBar1 = nullptr;
    QList<QLabel *> StatusPanels;

protected:
    void listRows(const BoundSql &condition, bool ordered) override;
    void fillList() override { FillStagedList(); }
    void rowChosen(int row) override;
    void showWalkProgress(bool shown) override;

private:
    void buildOwnParts();
    // Panel7's bar and label after row `row` of a walk.
    void stepWalk(int row);

    BoundSql m_listSql;
    CaptureTask m_task;
    RowSubmission m_submitRow = &PostOrderSubmitListRow;
};
