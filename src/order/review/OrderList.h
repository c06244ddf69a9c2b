#pragma once

#include "core/DataHelpers.h"
#include "order/review/OrderListModel.h"

#include <QTableView>

class QComboBox;

// The order list shared by the review window (profile Review: grid "确认订单" over V_Tradef2,
// one stage, the whole list at once) and the search window (profile Search: grid "订单查询"
// over V_Trade, every stage, a page at a time). It holds the list members of its window —
// the condition, the select list, the query on show, the configured columns, the pages — and
// the operations on them: column set-up from the column layout, loading, row refresh, paging,
// marks, title sorting, the column designer and the layout memory.
//
// Every query runs on MainConnStr with its values bound; a failure throws (Db::SqlError) to
// the window's guarded handler. The current order is the first selected row; the ticked
// orders are the rows whose tick box is set.
class OrderList : public QTableView
{
    Q_OBJECT

public:
    // States of the page buttons 首页, 上一页, 下一页, 尾页 (all enabled at first).
    struct PageButtons
    {
        bool first = true;
        bool previous = true;
        bool next = true;
        bool last = true;

        bool operator==(const PageButtons &) const = default;
    };

    explicit OrderList(OrderListProfile profile, QWidget *parent = nullptr);

    OrderListModel *rows() const { return m_model; }
    OrderListProfile profile() const { return m_model->profile(); }

    // The layout key: "确认订单" (the review window's stage) or "订单查询".
    QString GridName;
    // Review: the stage listed ("确认订单").
    QString Stage;
    // What follows "where" in the list queries; empty for every order.
    BoundSql Condition;
    // The select list of the list queries (SetupColumns).
    QString FieldList;
    // The query whose rows the list shows; LoadListRows runs it.
    BoundSql PageSql;
    // The configured columns, in display order; ColumnCount of them.
    QList<GridColumn> Columns;
    int ColumnCount = 0;
    // Search: the pages of the condition and the one on show (from 1), and the order count of
    // the last count.
    int PageCount = 0;
    int CurrentPage = 1;
    int RecordCount = 0;
    // The last title sort.
    OrderSortState Sort;

    // The view the list reads ("V_Tradef2" or "V_Trade") and the table name the column
    // designer is given ("V_TradeF2" or "V_Trade").
    QString viewName() const;
    QString designerTableName() const;

    // Rebuilds the columns, Columns, ColumnCount and FieldList from the column layout of
    // GridName (the user's own, else the built-in one); a field the view lacks is dropped.
    // The six hidden columns follow; the titles carry no sort any more.
    void SetupColumns();
    // Review: counts the orders of Condition and lists all of them; answers the count.
    int QueryStagePage();
    // Search: counts the orders of Condition and lists the first page, newest first; answers
    // the count. The page buttons keep their states.
    int QueryFirstPage();
    // Runs PageSql and fills the list, rows in the query's order; selects the first row.
    void LoadListRows();
    // Rewrites `row` from its order in the view (nothing when the order is gone).
    void RefreshRow(int row);

    // The page buttons; each answers whether it loaded a page.
    bool firstPage();
    bool previousPage();
    bool nextPage();
    bool lastPage();
    const PageButtons &pageButtons() const { return m_pageButtons; }
    int pageSize() const { return m_pageSize; }
    // The page size is the setting nPageSize (30 when not set) unless set here.
    void setPageSize(int size) { m_pageSize = qMax(1, size); }
    // "总记录：N条" of the last count.
    QString totalText() const;
    // Position text of list row `row`: within the list for the review list, within the whole
    // result for the search list.
    QString positionText(int row) const;

    // Reads the marks: they colour the rows, and `box` (the mark box) offers their names.
    void LoadTradeMarks(QComboBox *box);
    // Gives the ticked orders (last row first), or without a tick the current order, the mark
    // `text`; nothing without either.
    void SetMark(const QString &text);

    // The current row (the first selected one) and its order key; -1 and empty for none.
    int currentRow() const;
    QString currentKey() const;
    // Makes `row` the only selected row.
    void selectOnly(int row);
    // 选择: ticks every selected row, leaving the other ticks.
    void tickSelected();

    // A click on the title of `column`: descending first, then the other way at each further
    // click on it; rows are sorted in memory.
    void ColumnClick(int column);
    // The column whose title shows the sort, and whether it is descending; -1 for none.
    int sortedColumn() const { return m_sortedColumn; }
    bool sortedDescending() const { return m_sortedDescending; }

    // 配置显示列: runs the column designer for this list; after a save the columns are rebuilt
    // and the list reloaded (review: every order of the stage; search: the first page of the
    // condition). Answers whether the layout was saved.
    bool ConfigureColumns();
    // 保存表格布局: the configured columns with their widths on screen become the user's own
    // layout of GridName.
    void SaveLayout();

signals:
    // The selection changed while a row stays selected; `changedRow` is the row whose
    // selection changed.
    void currentOrderChanged(int changedRow);
    // Rows were loaded (`count` of them).
    void rowsLoaded(int count);
    // A double click; `onRow` is false when no row is selected.
    void listDoubleClicked(bool onRow);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void selectionMoved(const QItemSelection &selected, const QItemSelection &deselected);
    void loadPage();

    OrderListModel *m_model = nullptr;
    PageButtons m_pageButtons;
    int m_pageSize = 30;
    int m_sortedColumn = -1;
    bool m_sortedDescending = false;
};
