#pragma once

#include "core/DataHelpers.h"
#include "order/review/OrderListModel.h"
#include "platform/db/Database.h"

#include <QTableView>

#include <memory>

class PagedList;
class QComboBox;

// The order list shared by the review window (profile Review: grid "确认订单" over V_Tradef2,
// one stage, the whole list at once), the search window (profile Search: grid "订单查询"
// over V_Trade, every stage, a page at a time) and the shipping window (profile Shipping: grid
// "收款发货" over zt_Trade, one stage, the whole list at once, statements made by the window). It
// holds the list members of its window —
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
    explicit OrderList(OrderListProfile profile, QWidget *parent = nullptr);
    ~OrderList() override;

    OrderListModel *rows() const { return m_model; }
    OrderListProfile profile() const { return m_model->profile(); }

    // The layout key: "确认订单" (the review window's stage), "订单查询" or "收款发货".
    QString GridName;
    // Review and shipping: the stage listed ("确认订单", "收款发货").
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
    // The order count of the last count.
    int RecordCount = 0;
    // The last title sort.
    OrderSortState Sort;

    // The view the list reads ("V_Tradef2", "V_Trade" or "zt_Trade") and the table name the
    // column designer is given ("V_TradeF2" or "V_Trade").
    QString viewName() const;
    QString designerTableName() const;

    // Rebuilds the columns, Columns, ColumnCount and FieldList from the column layout of
    // GridName (the user's own, else the built-in one); a field the view lacks is dropped (the
    // shipping list keeps it as an empty column, and takes the built-in layout for an empty
    // one). The hidden columns follow; the titles carry no sort any more.
    void SetupColumns();
    // Review: counts the orders of Condition and lists all of them; answers the count.
    int QueryStagePage();
    // Search: lists the first page of Condition, newest first, and answers its count (waiting
    // for a count that runs in the background; the window's page bar does not wait). The page
    // buttons keep their states.
    int QueryFirstPage();
    // Runs PageSql and fills the list, rows in the query's order; selects the first row.
    void LoadListRows();

    // Search: the pages of V_Trade under the condition. A PagedListBar drives them (首页 to
    // 尾页, and 全部: every order of the condition, newest first); after each load showPage()
    // lists what was read, and PageSql becomes its statement.
    PagedList &pages() const { return *m_pages; }
    void showPage();
    // Search: the pages of the condition and the one on show (from 1).
    int PageCount() const;
    int CurrentPage() const;
    // Rewrites `row` from its order in the view (nothing when the order is gone).
    void RefreshRow(int row);

    int pageSize() const;
    // The page size is the setting nPageSize (30 when not set) unless set here.
    void setPageSize(int size);
    // "总记录：N条" of the last count.
    QString totalText() const;
    // Position text of list row `row`: within the list for the review and shipping lists,
    // within the whole result for the search list.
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
    // condition; shipping: left empty for the window to reload). Answers whether the layout
    // was saved.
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
    void showRecords(const Db::Rows &records);
    // QueryFirstPage without waiting for the count.
    void showFirstPage();

    OrderListModel *m_model = nullptr;
    std::unique_ptr<PagedList> m_pages;
    int m_sortedColumn = -1;
    bool m_sortedDescending = false;
};
