#pragma once

#include "ui/PagedList.h"
#include "ui/RecordTableModel.h"

#include <QStringList>
#include <QWidget>

class DropDownComboBox;
class PagedListBar;
class QComboBox;
class QHBoxLayout;
class QTabWidget;
class QToolButton;
class RecordGrid;

// What a bill list window shows: the table it pages, its search modes (fuzzy last) and the
// columns of its two grids.
struct BillListShape
{
    QString table;
    QStringList modes;
    QList<RecordColumn> billColumns;
    QList<RecordColumn> lineColumns;
    int linesMinimumHeight = 180;
};

// The frame of a window that lists bills page by page, newest first, with what belongs to the
// current bill below: the search bar (mode, text, 查询, 高级, 删除, 导出), the bill grid sorted
// by a title click and moved by the wheel, the tab "明细" with its own 导出 and grid, and the
// page bar. The window adds its searches, its delete and what a bill move shows.
class BillListWindow : public QWidget
{
    Q_OBJECT

public:
    PagedList &list() { return m_list; }
    // The condition of the bill list.
    const BoundSql &ListCondition() const { return m_list.condition(); }

    void FormShow();          // page 1 of every bill
    void suiButton1Click();   // 查询, also Enter in the search box
    void SpeedButton3Click(); // 导出 the bills
    void SpeedButton2Click(); // 导出 the lines

    QComboBox *ComboBox1 = nullptr;
    DropDownComboBox *Edit_Find = nullptr;
    QToolButton *suiButton1 = nullptr;   // 查询
    QToolButton *SpeedButton8 = nullptr; // 高级
    QToolButton *SpeedButton1 = nullptr; // 删除 (bill)
    QToolButton *SpeedButton3 = nullptr; // 导出 (bills)
    RecordGrid *DBGrid1 = nullptr;       // bills
    QTabWidget *PageControl1 = nullptr;
    QToolButton *SpeedButton2 = nullptr; // 导出 (lines)
    RecordGrid *DBGrid2 = nullptr;       // lines of the current bill
    PagedListBar *PageBar = nullptr;

protected:
    BillListWindow(const BillListShape &shape, QWidget *parent = nullptr);

    // Loads page 1 of what a search of `mode` (the fuzzy one when none is chosen) for the
    // trimmed, non-empty `text` finds.
    virtual void search(int mode, const QString &text) = 0;
    // The current bill is now `row` of the bill grid (-1: none).
    virtual void billMoved(int row) = 0;

    void loadFirstPage(const BoundSql &condition);
    // After a delete: the page shown (or every bill) again, counted anew.
    void reloadBills();
    // The button bar of the tab "明细", holding 导出 and a stretch.
    QHBoxLayout *linesBar() const { return m_linesBar; }

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi(const BillListShape &shape);

    PagedList m_list;
    int m_fuzzyMode = 0;
    QHBoxLayout *m_linesBar = nullptr;
    bool m_shown = false;
};
