#pragma once

#include "stock/StockBills.h"
#include "ui/PagedList.h"
#include "ui/RecordTableModel.h"

#include <QWidget>

class DropDownComboBox;
class PagedListBar;
class QAction;
class QComboBox;
class QMenu;
class QTabWidget;
class QToolButton;
class RecordGrid;

// The list window of one kind of stock bill: the bills page by page, newest first, searched by
// seven modes, the lines of the current bill below, both lists exported, a bill or a line
// deleted with its stock movement reversed. TForm_bill_IN ("入库单") and TForm_billSh
// ("出库单") are its two kinds; the in-bill kind also edits a bill's remark and offers the
// stock-in reasons in its search box.
class StockBillBrowser : public QWidget
{
    Q_OBJECT

public:
    const StockBillProfile &profile() const { return m_profile; }
    PagedList &list() { return m_list; }
    // Whether the bill list reads the goods view (after an out-bill goods search).
    bool UseGoodsView() const { return m_useGoodsView; }
    // The condition of the bill list.
    const BoundSql &ListCondition() const { return m_list.condition(); }

    void FormShow();
    void suiButton1Click();   // 查询, also Enter in the search box
    void ComboBox1Change();   // a mode chosen
    void Edit_FindDropDown(); // the search box's list drops down
    void SpeedButton8Click(); // 高级
    void SpeedButton1Click(); // 删除 the current bill
    void N2Click();           // 删除当前记录 (also 删除 on the lines tab)
    void SpeedButton3Click(); // 导出 the bills
    void SpeedButton2Click(); // 导出 the lines
    void N1Click();           // 修改备注 (in-bills)

    QComboBox *ComboBox1 = nullptr;
    DropDownComboBox *Edit_Find = nullptr;
    QToolButton *suiButton1 = nullptr;   // 查询
    QToolButton *SpeedButton8 = nullptr; // 高级
    QToolButton *SpeedButton1 = nullptr; // 删除 (bill)
    QToolButton *SpeedButton3 = nullptr; // 导出 (bills)
    RecordGrid *DBGrid1 = nullptr;       // bills
    QTabWidget *PageControl1 = nullptr;
    QToolButton *SpeedButton2 = nullptr; // 导出 (lines)
    QToolButton *SpeedButton5 = nullptr; // 删除 (line)
    RecordGrid *DBGrid2 = nullptr;       // lines of the current bill
    QMenu *PopupMenu2 = nullptr;         // lines grid
    QAction *N2 = nullptr;
    QMenu *PopupMenu1 = nullptr; // bill grid, in-bills only
    QAction *N1 = nullptr;
    PagedListBar *PageBar = nullptr;

protected:
    explicit StockBillBrowser(StockBillKind kind, QWidget *parent = nullptr);

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void loadFirstPage(const BoundSql &condition, bool goodsView);
    // The bill cursor moved: the lines of the current bill and the delete lock.
    void ADOQ_billAfterScroll(int row);
    void showLock(const StockBillLock &lock);
    // The same rows again, page count and total kept.
    void reloadBills();

    const StockBillProfile &m_profile;
    PagedList m_list;
    bool m_useGoodsView = false;
    bool m_shown = false;
};

// The columns of a stock-in bill's lines, as the in-bill browser and the in-bill view show them.
QList<RecordColumn> StockInLineColumns();
