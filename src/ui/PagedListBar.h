#pragma once

#include "core/DataHelpers.h"

#include <QWidget>

class PagedList;
class QHBoxLayout;
class QLabel;
class QStatusBar;
class QToolButton;
class RecordGrid;

// The bottom bar of a paged list window: a status bar of two panels ("总记录：…条" and
// "当前第：…条"), the page label and the buttons 首页, 上一页, 下一页, 尾页 and 全部. It drives
// a PagedList and shows each loaded page in a RecordGrid; without a grid (a null one) the
// window shows the rows itself at pageLoaded() and reports its row moves to showPosition().
// Rows the window's own commands add to the grid or take out of it count at once (see
// ListCounts.h); a window without a grid tells its list and calls showCountChanged().
// While the list counts in the background, the count panel and the page label wait for the
// figures and the four page buttons are held disabled; they come back as they were once the
// count is there.
class PagedListBar : public QWidget
{
    Q_OBJECT

public:
    PagedListBar(PagedList *list, RecordGrid *grid, QWidget *parent = nullptr);

    // Some windows show no page label.
    void setPageLabelVisible(bool visible);

    // Loads page 1 of `condition` (empty: every row) and shows the row count in the first
    // panel. The button states stay as they are, unless the list's follow its count.
    void loadFirstPage(const BoundSql &condition);

    // All five page buttons enabled, as some windows want them at each new condition and after
    // "全部"; buttons held for a count come back enabled.
    void enablePageButtons();

    void SpeedButton15Click(); // 首页
    void SpeedButton16Click(); // 上一页
    void SpeedButton20Click(); // 下一页
    void SpeedButton21Click(); // 尾页
    void SpeedButton22Click(); // 全部

    // After a page move made on the list (`loaded`: the move loaded a page): the button
    // states, and the page with its figures.
    void showMove(bool loaded);
    // After the list loaded again what it shows (PagedList::reload).
    void showLoaded();
    // The links 首页, 上一页, 下一页, 尾页 and 全部 as some windows' forms name them.
    void nameLinks(const QStringList &names);
    // Room after the links for the window's own controls (a legend).
    QHBoxLayout *extras() const { return m_extras; }

    QString panelText(int index) const;
    // The count, the page label and the position again, after the list's count changed
    // without a new load.
    void showCountChanged();
    // After the window's own command changed rows of the list (a delete): the page shown read
    // again with a new count (PagedList::reloadCounted), and every figure with it.
    void reloadCounted();
    // The four page buttons as the list's states are now, after a read again that took pages
    // of another size; buttons held for a count take those states when it comes.
    void showPageButtons();
    // "当前第：…条" for list row `row` (from 0) of the page on show; nothing for -1.
    void showPosition(int row);

    QStatusBar *StatusBar1 = nullptr;
    QLabel *Label5 = nullptr; // page label
    QToolButton *SpeedButton15 = nullptr;
    QToolButton *SpeedButton16 = nullptr;
    QToolButton *SpeedButton20 = nullptr;
    QToolButton *SpeedButton21 = nullptr;
    QToolButton *SpeedButton22 = nullptr;

signals:
    // Rows were loaded into the grid.
    void pageLoaded();

private:
    void showButtonStates();
    void showCount();
    void holdPageButtons(bool hold);

    PagedList *m_list = nullptr;
    RecordGrid *m_grid = nullptr;
    QHBoxLayout *m_extras = nullptr;
    QLabel *m_panels[2] = {nullptr, nullptr};
    bool m_held = false;
    bool m_heldStates[4] = {true, true, true, true};
};
