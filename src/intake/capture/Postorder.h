#pragma once

#include "core/DataHelpers.h"
#include "intake/staging/CapturedOrderStaging.h"
#include "intake/staging/StagedSubmitters.h"

#include <QColor>
#include <QWidget>

#include <functional>

class DropDownComboBox;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class RecordGrid;

// "订单下载": the download staging window (a child window with its tab, one at a time, behind a
// hidden menu item). It lists the complete, not yet submitted staged platform orders of every
// shop (ListSql, ready ones first), shows the goods lines of the selected order, searches and
// sorts the list, matches goods codes again, cancels, exports and submits orders, and carries
// the staging writers of its downloads (with run stamp 0).
//
// Commands on orders take the ticked rows, else the selected one (the first selected row). While
// a walk over the rows runs, the commands that change the list are disabled and the window does
// not close.
class TForm_PostOrder : public QWidget
{
    Q_OBJECT

public:
    explicit TForm_PostOrder(QWidget *parent = nullptr);

    // --- the list

    void FormShow();
    // Runs ListSql and shows its rows; the status bar counts them and the unpaid staged orders,
    // and the first row is selected.
    void FillStagedList();
    // The copy bar and the goods list of the selected row.
    void FillStagedLines();
    const BoundSql &listSql() const { return m_listSql; }

    void ComboBox2DropDown();
    // 下载: the chosen shop's orders, by the web collector (淘宝网) or from exported order
    // files (拍拍网); then the shop's rows are classed and the list reloaded.
    void BitBtn2Click();
    // Stages one exported Paipai order file for the task's shop, with the progress window.
    // False (after showing why) when the file stopped early.
    bool ImportPaipaiCsv(const QString &path);
    void ComboBox2Change(int index);
    void ComboBox1Change(int mode);
    void BitBtn1Click(); // 查询[&S], also Enter in the search box
    void Label7Click();  // 刷新
    void Label6Click();  // 全选
    void Label8Click();  // 反选
    void ListView2SelectItem();
    void ListView2ColumnClick(int column);
    void ListView2DblClick();
    void TreeView1Click(QTreeWidgetItem *node);
    // Copy buttons 单号, 网名, 备注 and 地址: the whole text of Edit1 … Edit4 to the clipboard.
    void CopyField(QLineEdit *field);

    // --- commands on orders

    void SpeedButton5Click(); // 刷新编号规格
    void SpeedButton4Click(); // 取消
    void SpeedButton1Click(); // 递交
    // What 递交 runs for each row it takes: PostOrderSubmitListRow, or a test's stand-in.
    using RowSubmission = std::function<void(QWidget *owner, StagedRowSubmission &row)>;
    void setRowSubmission(RowSubmission submission) { m_submitRow = std::move(submission); }
    void SpeedButton3Click(); // 导出 the order list
    void Excel1Click();       // 导出到Excel the goods list

    // The first selected row of the order list, or -1.
    int selectedOrderRow() const;
    // The order list's row colours: lime for a held order (sFlag 2), yellow for a ticked or
    // selected one.
    QColor rowBackground(int row) const;
    // True while a walk over the rows (or the flagging) runs.
    bool isBusy() const { return m_busy > 0; }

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

    // --- controls

    QLabel *Label1 = nullptr;            // 选择店铺：
    DropDownComboBox *ComboBox2 = nullptr; // the shops of type 淘宝网 or 拍拍网
    QToolButton *BitBtn2 = nullptr;      // 下载
    QComboBox *ComboBox1 = nullptr;      // search mode
    QComboBox *Edit_Find = nullptr;      // search text
    QToolButton *BitBtn1 = nullptr;      // 查询[&S]
    QToolButton *Label7 = nullptr;       // 刷新
    QToolButton *Label6 = nullptr;       // 全选
    QToolButton *Label8 = nullptr;       // 反选
    QFrame *Panel7 = nullptr;            // progress of a long command, hidden otherwise
    QLabel *Panel7Caption = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *Label2 = nullptr;
    QToolButton *SpeedButton5 = nullptr; // 刷新编号规格
    QToolButton *SpeedButton1 = nullptr; // 递交
    QToolButton *SpeedButton4 = nullptr; // 取消
    QToolButton *SpeedButton3 = nullptr; // 导出

    QTreeWidget *TreeView1 = nullptr; // status tree, hidden
    RecordGrid *ListView2 = nullptr;  // the staged orders
    QToolButton *SpeedButton6 = nullptr;
    QLineEdit *Edit1 = nullptr; // 交易编号
    QToolButton *SpeedButton7 = nullptr;
    QLineEdit *Edit2 = nullptr; // 网名
    QToolButton *SpeedButton8 = nullptr;
    QLineEdit *Edit3 = nullptr; // 客户备注
    QToolButton *SpeedButton9 = nullptr;
    QLineEdit *Edit4 = nullptr; // 地址
    QTabWidget *PageControl1 = nullptr;
    RecordGrid *ListView1 = nullptr; // the goods lines of the selected order
    QMenu *PopupMenu1 = nullptr;
    QAction *Excel1 = nullptr; // 导出到Excel
    QStatusBar *StatusBar1 = nullptr;
    QList<QLabel *> StatusPanels;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Disables the commands that change the list for as long as it lives, and shows Panel7
    // when asked; the window keeps open meanwhile.
    class BusyScope;

    void buildUi();
    QWidget *buildTopBar();
    QWidget *buildCopyBar();
    QWidget *buildGoodsPage();
    void connectHandlers();
    void fillShops();
    // Panel7's bar and label after row `row` of a walk.
    void stepWalk(int row);

    BoundSql m_listSql;
    CaptureTask m_task;
    RowSubmission m_submitRow = &PostOrderSubmitListRow;
    int m_busy = 0;
    bool m_shown = false;
    // The column whose title shows the sort picture, and which one (1 first, then 0).
    int m_sortColumn = -1;
    int m_sortImage = -1;
};
