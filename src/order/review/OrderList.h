#pragma once

#include "core/DataHelpers.h"
#include "order/review/OrderListModel.h"
#include "platform/db/Database.h"
#include "ui/ListTable.h"
#include "ui/PartFill.h"

#include <memory>

class PagedList;
class QComboBox;

// The order list of the review window (profile Review: grid "确认订单" over V_Tradef2, one
// stage, the whole list at once), the search window (profile Search: grid "订单查询" over
// V_Trade, every stage, a page at a time) and the shipping window (profile Shipping: grid
// "收款发货" over zt_Trade, one stage, the whole list at once, statements made by the window);
// OrderListSpecOf holds what sets them apart. It keeps the list members of its window — the
// condition, the select list, the query on show, the configured columns, the pages — and does
// the list's work on them: column set-up from the column layout, loading, row refresh, paging,
// marks, title sorting, the column dialog and the layout memory. Its members change only
// through the operations that keep them matching the rows on show.
//
// Every query runs on MainConnStr with its values bound; a failure throws (Db::SqlError) to
// the window's guarded handler. The current order is the first selected row; the ticked
// orders are the rows whose tick box is set.
class OrderList : public ListTable
{
    Q_OBJECT

public:
    explicit OrderList(OrderListProfile profile, QWidget *parent = nullptr);
    ~OrderList() override;

    OrderListModel *rows() const { return m_model; }
    OrderListProfile profile() const { return m_model->profile(); }
    const OrderListSpec &spec() const { return m_model->spec(); }

    // The layout key ("确认订单", "订单查询" or "收款发货") and the stage listed (empty for the
    // search list).
    const QString &GridName() const { return spec().gridName; }
    const QString &Stage() const { return spec().stage; }
    // What follows "where" in the list queries; empty for every order.
    const BoundSql &Condition() const;
    // The select list of the list queries (SetupColumns).
    const QString &FieldList() const { return m_fieldList; }
    // The query whose rows the list shows; LoadListRows runs it again.
    const BoundSql &PageSql() const { return m_pageSql; }
    // The configured columns, in display order, and their number.
    const QList<GridColumn> &Columns() const { return configuredColumns(); }
    int ColumnCount() const { return configuredColumnCount(); }
    // The order count of the last count.
    int RecordCount() const { return m_recordCount; }

    // Rebuilds the columns, Columns, FieldList from the column layout of GridName (the user's
    // own, else the built-in one); a field the view lacks is dropped (the shipping list keeps it
    // as an empty column, and takes the built-in layout for an empty one). The hidden columns
    // follow; the titles carry no sort any more.
    void SetupColumns();
    // Review: makes `condition` the list's condition, counts its orders and lists all of them;
    // answers the count. Without a condition the one in force is listed again.
    int QueryStagePage(const BoundSql &condition);
    int QueryStagePage();
    // Search: lists the first page of `condition` (without one: the condition in force),
    // newest first, and answers its count (waiting for a count that runs in the background; the
    // window's page bar does not wait). The page buttons keep their states.
    int QueryFirstPage(const BoundSql &condition);
    int QueryFirstPage();
    // Shows the rows of `query` (a statement of FieldList), in its order.
    void showQuery(const BoundSql &query);
    // Makes `query` the one LoadListRows runs next, leaving the rows on show.
    void keepQuery(const BoundSql &query)
    {
        m_pageSql = query;
        m_showsPage = false;
    }
    // Runs PageSql and fills the list, rows in the query's order; selects the first row. A
    // whole stage shows its first rows at once and the rest follow part by part while the
    // window stays free (rowsLoaded comes with the first part and again at the end).
    void LoadListRows();
    // Reads at once what a stage list still has to fill; every operation of the window on the
    // list's rows, a title sort and a new load call it first.
    void finishFill();
    bool isFilling() const;

    // Search: the pages of V_Trade under the condition. A PagedListBar drives them (首页 to
    // 尾页, and 全部: every order of the condition, newest first); after each load showPage()
    // lists what was read, and PageSql becomes its statement. A large page shows its first
    // rows at once and the rest follow as a stage's do.
    PagedList &pages() const { return *m_pages; }
    void showPage();
    // Search: the pages of the condition and the one on show (from 1).
    int PageCount() const;
    int CurrentPage() const;
    // Rewrites `row` from its order in the view (nothing when the order is gone).
    void RefreshRow(int row);

    int pageSize() const;
    // The page size is the setting nPageSize (30 when not set) unless set here (below 1: 30).
    void setPageSize(int size);
    // "总记录：N条" of the last count, with the orders the window's own commands took out of the
    // list (settled, shipped, merged, deleted) or added since.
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
    int currentRow() const { return firstSelectedRow(); }
    QString currentKey() const;

    // A click on the title of `column`: descending first, then the other way at each further
    // click on it; rows are sorted in memory. The column and order stay in sortColumn() and
    // sortAscending() until the columns are built again.
    void ColumnClick(int column);

    // 配置显示列: runs the column dialog for this list; after a save the columns are rebuilt
    // and the list reloaded (review: every order of the stage; search: the first page of the
    // condition; shipping: left empty for the window to reload). Answers whether the layout
    // was saved.
    bool ConfigureColumns();
    // 保存表格布局: the configured columns with their widths on screen become the user's own
    // layout of GridName.
    void SaveLayout();

signals:
    // Rows were loaded (`count` of them).
    void rowsLoaded(int count);
    // The window's own command took orders out of the list or added some: RecordCount, the
    // pages and the positions changed without a load.
    void countChanged();

private:
    void showRecords(const Db::RowSet &records);
    // Where the parts of a fill go: the end of the list.
    PartFiller::Sink appendPart();
    void wholeListCounted();
    // QueryFirstPage without waiting for the count.
    void showFirstPage(const BoundSql &condition);

    OrderListModel *m_model = nullptr;
    std::unique_ptr<PagedList> m_pages;
    BoundSql m_condition;
    QString m_fieldList;
    BoundSql m_pageSql;
    bool m_showsPage = false; // m_pageSql is the statement of the page on show
    int m_recordCount = 0;
    PartFiller *m_filler = nullptr;
};
