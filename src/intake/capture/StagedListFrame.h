#pragma once

#include "core/DataHelpers.h"
#include "intake/staging/StagedListQueries.h"
#include "ui/ExportGridToExcel.h"
#include "ui/HeldControls.h"
#include "ui/RecordTableModel.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <utility>

class DropDownComboBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class RecordGrid;

// What sets the two staging windows' frames apart, as data.
struct StagedListFrameSpec
{
    // 下载 or 获取订单.
    QString downloadCaption;
    // The names of the search-mode box, the status tree, the order list and the goods lines.
    const char *modeBoxName = "ComboBox1";
    const char *treeName = "TreeView1";
    const char *orderListName = "ListView2";
    const char *goodsListName = "ListView1";
    // The tree's nodes under "全部", in their order.
    QList<std::pair<QString, StagedClassNode>> treeNodes;
    // The order list: a width for each title of StagedListRow, then columns of its own after
    // them; the titles not shown; the hint it shows before a row is chosen.
    QList<int> orderWidths;
    QList<std::pair<QString, QString>> extraOrderColumns; // title, field
    QStringList hiddenOrderTitles;
    QString orderListHint;
    // The goods lines: the widths of 序, 编号, 名称, 规格, 单位, 数量, 单价, 折扣, 合计 and 备注,
    // the field 备注 shows (none: it stays empty), whether they draw their grid lines and stand
    // on a tab "货品" (PageControl1), and the splitter's first sizes.
    QList<int> goodsWidths;
    QString goodsRemarkField;
    bool goodsGridLines = false;
    bool goodsOnTab = false;
    QList<int> splitterSizes;
    // The copy buttons: their hints ("复制单号", …) and whether a click copies the box.
    bool copyHints = false;
    bool copyButtonsCopy = false;
    // Whether a walk holds the shop box too.
    bool walkHoldsShopBox = false;
    // The time column's first title click sorts it ascending (else newest first); any other
    // column's first click sorts the other way. The column clicked before the first click.
    bool timeFirstAscending = true;
    int initialSortColumn = -1;
    // The shops offered by the search mode 按店铺查询.
    QStringList (*shopSearchValues)() = nullptr;
    // The look of the order list's export.
    ListExportStyle listExport;
};

// The frame of the two staging windows (订单下载 TForm_PostOrder and API订单 TForm_APIPost):
// the top bar (shop box and its download button, search mode, search box, 查询, the links
// 刷新/全选/反选 and the buttons 刷新编号规格/递交/取消/导出), the hidden status tree, the
// staged-order list with its row colours, the copy bar, the goods lines of the chosen order and
// the splitter between. Its controls keep the names the windows know them by; a window names
// those whose names differ (the mode box, the tree and both lists) by references to the frame's
// slots, and adds its own progress, status and page controls.
//
// The frame binds what both windows do the same way: the shop box and its memory, the search
// modes, 查询 (also Enter in the search box while 查询 is enabled), the tree, 全选 and 反选, a
// chosen row (its copy boxes and goods lines), the title-click sort, the double click that
// opens the staged order, 取消 and 导出, the busy state of a walk (the list's commands held,
// the window kept open). It calls the window to list the rows of a condition, to fill the list
// again, for what a chosen row adds, and to show or hide its walk progress.
class StagedListFrame : public QWidget
{
    Q_OBJECT

public:
    explicit StagedListFrame(StagedListFrameSpec spec, QWidget *parent = nullptr);
    ~StagedListFrame() override;

    // The first selected row of the order list, or -1.
    int selectedOrderRow() const;
    // Lime for a held order (sFlag 2), yellow for a ticked or selected one.
    QColor rowBackground(int row) const;
    // True while a walk over the rows runs.
    bool isBusy() const { return m_busy > 0; }
    // A copy button: the whole text of its box to the clipboard.
    static void copyBox(QLineEdit *field);

    // --- controls both windows name alike

    QLabel *Label1 = nullptr;              // 选择店铺：
    DropDownComboBox *ComboBox2 = nullptr; // shops of type 淘宝网 or 拍拍网
    QToolButton *BitBtn2 = nullptr;        // 下载 / 获取订单
    QComboBox *Edit_Find = nullptr;        // search text
    QToolButton *BitBtn1 = nullptr;        // 查询[&S]
    QToolButton *Label7 = nullptr;         // 刷新
    QToolButton *Label6 = nullptr;         // 全选
    QToolButton *Label8 = nullptr;         // 反选
    QToolButton *SpeedButton5 = nullptr;   // 刷新编号规格
    QToolButton *SpeedButton1 = nullptr;   // 递交
    QToolButton *SpeedButton4 = nullptr;   // 取消
    QToolButton *SpeedButton3 = nullptr;   // 导出
    QToolButton *SpeedButton6 = nullptr;
    QLineEdit *Edit1 = nullptr; // 单号
    QToolButton *SpeedButton7 = nullptr;
    QLineEdit *Edit2 = nullptr; // 网名
    QToolButton *SpeedButton8 = nullptr;
    QLineEdit *Edit3 = nullptr; // 备注
    QToolButton *SpeedButton9 = nullptr;
    QLineEdit *Edit4 = nullptr; // 地址

protected:
    // Disables the list's commands (and the window's own, heldByWalk) for as long as it lives
    // and, when asked, shows the window's walk progress; the window stays open meanwhile.
    class BusyScope
    {
    public:
        BusyScope(StagedListFrame *frame, bool showProgress);
        ~BusyScope();
        BusyScope(const BusyScope &) = delete;
        BusyScope &operator=(const BusyScope &) = delete;

    private:
        StagedListFrame *m_frame;
        bool m_showProgress;
        HeldControls m_held;
    };

    // --- what the window does its own way

    // The first show.
    virtual void FormShow() = 0;
    // Lists the rows of `condition` (none: every row), from a search or the tree (`ordered`)
    // or from 显示全部.
    virtual void listRows(const BoundSql &condition, bool ordered) = 0;
    // 刷新: the list again under its condition.
    virtual void fillList() = 0;
    // After the chosen row's copy boxes and goods lines are shown.
    virtual void rowChosen(int row) { Q_UNUSED(row); }
    // The walk progress shown at the start of a walk and hidden at its end.
    virtual void showWalkProgress(bool shown) { Q_UNUSED(shown); }
    // The window's controls a walk holds besides the frame's.
    virtual QList<QObject *> heldByWalk() const { return {}; }

    // --- the shared handlers, which the windows name

    void modeChanged(int mode);
    void querySearch(); // 查询
    void treeClicked(QTreeWidgetItem *node);
    void tickAll();
    void invertTicks();
    void orderRowChosen();
    // The copy boxes and goods lines of the selected row.
    void showChosenRow();
    void titleClicked(int column);
    void openChosenOrder();
    void cancelOrders(); // 取消
    void exportList();   // 导出
    void shopChanged(int index);
    void shopsDropDown();
    // The shops in their box and the remembered one chosen.
    void showShops();

    const StagedListFrameSpec &frameSpec() const { return m_spec; }
    QHBoxLayout *topBarLayout() const { return m_topBarLayout; }
    QHBoxLayout *copyBarLayout() const { return m_copyBarLayout; }
    QVBoxLayout *frameLayout() const { return m_frameLayout; }

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The frame's slots the windows name by their own names.
    QComboBox *m_modeBox = nullptr;
    QTreeWidget *m_tree = nullptr;
    RecordGrid *m_orderList = nullptr;
    RecordGrid *m_goodsList = nullptr;
    QTabWidget *m_goodsTabs = nullptr; // only with goodsOnTab
    // The clicked title (from 0) and whether its first click is in force (1) or its second (0).
    int m_sortColumn = -1;
    int m_sortFirst = 0;

private:
    QList<QObject *> walkHeld() const;
    void buildFrame();
    QWidget *buildTopBar();
    QWidget *buildCopyBar();
    void connectFrame();
    void fillShops();

    StagedListFrameSpec m_spec;
    QHBoxLayout *m_topBarLayout = nullptr;
    QHBoxLayout *m_copyBarLayout = nullptr;
    QVBoxLayout *m_frameLayout = nullptr;
    int m_busy = 0;
    bool m_shown = false;
};
