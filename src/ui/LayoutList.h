#pragma once

#include "core/DataHelpers.h"
#include "ui/GridLayout.h"
#include "ui/PagedList.h"
#include "ui/PagedListBar.h"
#include "ui/RecordGrid.h"
#include "ui/RowColours.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What a window tells its LayoutList once, before SetupColumns.
struct LayoutListSpec
{
    QString table;    // the listed table ("zt_Goods"); the column dialog offers its fields
    QString gridName; // the layout key ("商品目录")
    // The hidden values every row carries after its configured columns, readable by name
    // (RecID, the business key, flags); the first `hiddenColumnCount` of them also get a
    // zero-width column titled by the field, which an export includes.
    QStringList hiddenValues;
    int hiddenColumnCount = 0;
    // Page order: the key, its direction and a second column that orders rows sharing a key,
    // so no row is skipped or repeated at a page edge. Table, key and tie-breaker come from
    // the program.
    QString keyColumn = QStringLiteral("RecID");
    bool descending = false;
    QString tieBreaker;
    PageLinkRules links = PageLinkRules::Catalogue;
    // Fields whose columns a title click sorts as numbers (letter case ignored); the first
    // click sorts them ascending when `numbersAscendingFirst`.
    QStringList numericFields;
    bool numbersAscendingFirst = false;
    // How a ticked or selected row is drawn over the window's colour rule (an invalid text
    // colour keeps the rule's).
    LayoutRowColours tickedColours = YellowTickedColours;
    // Shown after the column dialog saved a layout.
    QString layoutSavedMessage;
};

// What a window's 删除 did with one row of its list.
struct ListRowDeletion
{
    bool deleted = false; // the row's data went, so the row leaves the list
    QString message;      // what to tell the user; none: nothing
};

// The paged list of the catalogue windows (goods list, customer file): columns from the
// user's column layout followed by the hidden values, a tick box per row with 全选/反选, a
// colour rule of the window, title sorting of the loaded rows, paging of a filter on a key,
// "全部", a page query that a command may replace, the layout save and the column dialog.
//
//     ListView2 = new LayoutList(spec, this);
//     ListView2->SetupColumns();                    // once, when the window is created
//     ListView2->ApplyFilter(condition);            // counts, shows page 1
//     ListView2->hiddenValue(row, "GoodsNO");
//     ListView2->LoadPage();                        // PageSql() again
//     ListView2->ReloadCounted();                   // after the window's own changes
//
// Every query runs on MainConnStr with its values bound; a failure throws (Db::SqlError) to
// the window's guarded handler. Its PagedListBar shows the counts and the page links.
class LayoutList : public RecordGrid
{
    Q_OBJECT

public:
    using PageButtons = ::PageButtons;

    // Gets the colours of `row` from its hidden values; the list adds the colours of a ticked
    // or selected row.
    using ColourRule = std::function<LayoutRowColours(const LayoutList &list, int row)>;

    explicit LayoutList(const LayoutListSpec &spec, QWidget *parent = nullptr);
    ~LayoutList() override;

    const LayoutListSpec &spec() const { return m_spec; }

    // --- columns

    // Builds the columns from the layout (the user's own, else the built-in one; fields the
    // table lacks are dropped, and a layout left without any column falls back to the
    // built-in one), then the zero-width hidden columns. A changed layout takes effect when
    // this runs again, that is when the window is next opened.
    void SetupColumns();
    // The configured columns in display order, their number and the field list of every list
    // query (configured fields, then the hidden values; each checked against the table's
    // columns and quoted).
    const QList<GridColumn> &GridColumns() const { return configuredColumns(); }
    int ColumnCount() const { return configuredColumnCount(); }
    const QString &SelectFields() const { return m_selectFields; }

    // --- rows

    // A hidden value of `row` as text ("1"/"0" for yes/no); empty for a row that does not
    // exist.
    QString hiddenValue(int row, const QString &field) const;
    // Writes a hidden value of `row`, so the row is drawn by it at once.
    void setHiddenValue(int row, const QString &field, const QVariant &value);
    // Re-reads the row of `recId` into `row`: its configured columns, and also its hidden
    // values when `withHiddenValues`. False, and the row stays as it was, when the row is gone.
    bool RefreshRow(int row, qint64 recId, bool withHiddenValues);

    // --- colours

    void setColourRule(ColourRule rule) { m_colourRule = std::move(rule); }
    // The colours `row` is drawn in: the window's rule, then the spec's tickedColours when the
    // row is ticked or selected.
    LayoutRowColours rowColours(int row) const;

    // --- title sort

    // A click on a column title: descending first (numeric columns ascending when the spec
    // says so), then the other way at each further click; another column starts anew. Column 0 and
    // every column not named numeric compare as text (A to Z without regard to case), numeric ones
    // as numbers (closer than 0.0001 counts as equal; a text that is no number counts as 0). The
    // title keeps showing the order after the next load, which brings back the query's order.
    void ColumnClick(int column);
    // The column of the last click (-1 before any), 1 when it sorted ascending, and whether it
    // compared texts.
    int SortColumn() const { return sortColumn(); }
    int SortAscending() const { return sortAscending() ? 1 : 0; }
    bool SortAsText() const { return m_sortAsText; }

    // --- paging

    // The pages of the list and the bar under it (counts, page label, the page links), made
    // with the list; the window places the bar and may name its links as its form does.
    PagedList *pages() const { return m_pages; }
    PagedListBar *bar() const { return m_bar.data(); }

    // The condition of the rows listed (empty: every row), the query whose rows the list
    // shows, the pages of the condition, the page shown (from 1) and the row count of the
    // last count.
    const BoundSql &FilterCondition() const { return m_pages->condition(); }
    const BoundSql &PageSql() const;
    int PageCount() const { return m_pages->pageCount(); }
    int CurrentPage() const { return m_pages->currentPage(); }
    int RecordCount() const { return m_pages->totalRows(); }
    // The page size: nPageSize of the settings (30 when not set) unless set here (below 1: 30).
    int pageSize() const { return m_pages->pageSize(); }
    void setPageSize(int size);

    // Makes `condition` the filter, shows page 1 and counts its rows: at once when page 1 tells
    // the count or the count is quick, else in the background; filterCounted() brings the count,
    // and PageCount(), RecordCount() and the page links wait for it.
    void ApplyFilter(const BoundSql &condition);
    // Runs PageSql again and shows its rows, under the progress window; the first row is
    // selected.
    void LoadPage();
    // After the window's own commands added, changed or moved rows: counts the filter again,
    // keeps the page shown (the last one when it is gone) and loads it, so the rows, the count,
    // the page label and the position agree. A query shown by showQuery runs again as it is.
    void ReloadCounted();
    // Takes `row` out of the list after the window deleted it: one row less in the count and
    // the pages.
    void removeListRow(int row);
    // 删除 of the ticked rows, else of the selected one (nothing without one), from the last row
    // up: `deleteRow` deletes the data of list row `row` (`ticked`: one of the ticked rows) and
    // answers what it did. Every row deleted leaves the list before any message is shown, the
    // messages then in the order of the rows: a page still filling has learnt of each row taken
    // out (it reads as many rows further) before a box opens, whatever it does while one is open.
    void DeleteRows(const std::function<ListRowDeletion(int row, bool ticked)> &deleteRow);
    // Shows the rows of `query` (whose fields are SelectFields) instead of a page of the filter;
    // LoadPage runs it again.
    void showQuery(const BoundSql &query);
    // The page links; each answers whether it loaded a page.
    bool firstPage();
    bool previousPage();
    bool nextPage();
    bool lastPage();
    // 全部: every row of the filter in the list's order; the page count stays, the page is 1.
    void showAll();
    const PageButtons &pageButtons() const { return m_pages->buttons(); }

    // "总记录：61条" of the last count; "总3页，当前第1页"; "当前第：31条" for list row 0 of
    // page 2 with 30 rows a page.
    QString totalText() const;
    QString pageText() const;
    QString positionText(int row) const;

    // --- layout

    // 保存表格布局: the configured columns with the widths they have on screen become the user's
    // own layout (one transaction), in force from the next opening.
    void SaveLayout();
    // 配置显示列: the column dialog for this table and layout; after a save the window's
    // message. Answers whether a layout was saved.
    bool ConfigureColumns();

signals:
    // ApplyFilter counted `total` rows.
    void filterCounted(int total);
    // Rows were loaded (after the first row's selection was reported: a load selects the first
    // row and reports it as selectionMoved(0)).
    void pageLoaded();

private:
    int hiddenIndex(int row, const QString &field) const;
    // The rows of `query` read under the progress window.
    Db::RowSet readRows(const BoundSql &query);
    void showLoaded();
    void takeCount();

    LayoutListSpec m_spec;
    QString m_selectFields;
    bool m_sortAsText = true;
    ColourRule m_colourRule;
    PagedList *m_pages;
    QPointer<PagedListBar> m_bar; // the window's child once it is placed
    // The rows of showQuery, when they are shown in place of the pages.
    std::optional<BoundSql> m_query;
};
