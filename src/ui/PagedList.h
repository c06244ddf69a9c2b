#pragma once

#include "core/DataHelpers.h"
#include "core/SearchConditions.h"
#include "platform/db/Database.h"
#include "ui/PartFill.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class RowCount;

// The states of the page links 首页, 上一页, 下一页 and 尾页 of a paged list.
struct PageButtons
{
    bool first = true;
    bool previous = true;
    bool next = true;
    bool last = true;

    bool operator==(const PageButtons &) const = default;
};

// How the page links of a list move and which of them a move enables. PagedList and the goods
// catalogue move by Catalogue; the customer file and the stock view differ slightly:
//   Catalogue     上一页 and 下一页 only ever disable their own link (and turn on the links
//                 the other way); a new filter leaves the links as they are.
//   CustomerFile  上一页 and 下一页 set both links of their end (首页 with 上一页, 尾页 with
//                 下一页) by the page they reach; a new filter enables all four.
//   ByPageCount   the links move as in CustomerFile; a new filter disables 首页 and 上一页 and
//                 enables 下一页 and 尾页 only when it has more than one page.
enum class PageLinkRules { Catalogue, CustomerFile, ByPageCount };

// The page links' moves over `pageCount` pages, once for every paged list: `page` moves and
// `buttons` change by `rules`. A move past either end keeps the page at that end and answers
// false, as does 尾页 with no page at all.
bool MoveToFirstPage(PageButtons &buttons, int &page, int pageCount);
bool MoveToPreviousPage(PageButtons &buttons, int &page, int pageCount, PageLinkRules rules);
bool MoveToNextPage(PageButtons &buttons, int &page, int pageCount, PageLinkRules rules);
bool MoveToLastPage(PageButtons &buttons, int &page, int pageCount);

// A list of one table read page by page, newest key first unless set otherwise: the condition, its
// row count, the number of pages, the current page and the states of the page buttons 首页, 上一页,
// 下一页 and 尾页. Every query runs on MainConnStr; the condition travels with its bound values.
//
//     PagedList goods("zt_Goods", "*");
//     goods.setCondition(condition);   // loads page 1, then counts
//     goods.nextPage();                // true when it loaded rows
//     grid->setRows(goods.page());
//
// Page 1 comes first. A count that takes long (a text search over a large table) goes on in
// the background on a connection of its own, and counted() tells when it is there; until
// then isCounted() is false, totalText() and pageText() show "…" for the figures, and
// totalRows(), pageCount() and the page moves wait for the count.
//
// A page larger than a part (the page size is the user's, up to an int) is read as a screenful
// first; the list that shows it reads the rest part by part while the window is idle
// (restOfPage()), each part from the key of the last row read, so that rows another program adds
// or deletes meanwhile, or the window takes out, neither repeat nor hide a row of the page.
// Nothing is set aside for a page's rows before they are read, so a page size far above the rows
// there are costs no more than the rows. The field list carries the key and the tie-breaker.
class PagedList : public QObject
{
    Q_OBJECT

public:
    using Buttons = PageButtons;

    // `table`, `fieldList` and `keyColumn` come from the program, never from user input.
    PagedList(const QString &table, const QString &fieldList,
              const QString &keyColumn = QStringLiteral("RecID"));
    ~PagedList() override;

    // The fields its rows carry: the names of the field list, or every column of the table
    // for "*".
    QStringList fieldNames() const;

    // The page size the settings ask for: nPageSize, and 30 when it is not set.
    static int configuredPageSize();
    // The page size in force: the one set here, else the settings' as they are at each read (a
    // size changed in the settings takes effect at the next read of an open list).
    int pageSize() const;
    // Below 1: 30.
    void setPageSize(int pageSize);
    // A page of more rows than this comes in parts: a screenful first, the rest while idle.
    static constexpr int LargestWholePage = 2000;

    // Pages run by the key, newest first when `descending` (the default), and rows sharing a
    // key by `tieBreaker` in the same direction (a unique column from the program; none: the
    // key alone), which keeps a page edge inside a run of equal keys from skipping or
    // repeating a row. "全部" follows the tie-breaker too. A page read in parts reads on from
    // the key and tie-breaker of its last row read, so a key that rows may share (a view of
    // bills with their lines, keyed on the bill) needs a tie-breaker.
    void setKeyOrder(bool descending, const QString &tieBreaker);
    // How the page links move (Catalogue unless set). ByPageCount makes the buttons follow the
    // count, and until the count is in a full page 1 stands for more pages; CustomerFile
    // enables all four at each new condition.
    void setLinkRules(PageLinkRules rules);
    PageLinkRules linkRules() const { return m_linkRules; }
    // A list that shows a progress window reads its rows through `reader` (the statement with
    // its values in, the rows out); by default they are read at once on MainConnStr.
    using RowReader = std::function<Db::RowSet(const BoundSql &query)>;
    void setRowReader(RowReader reader) { m_reader = std::move(reader); }

    // Makes `condition` (empty: all rows) current, loads page 1, counts its rows and works out
    // the number of pages (see above). The button states are left as they are, unless
    // setButtonsFollowCount() asks otherwise.
    void setCondition(const BoundSql &condition);
    // Whether each new condition, once counted, sets the buttons for page 1 of its page count:
    // 首页 and 上一页 off, 下一页 and 尾页 on when there is more than one page.
    void setButtonsFollowCount(bool on) { m_buttonsFollowCount = on; }
    bool buttonsFollowCount() const { return m_buttonsFollowCount; }
    const BoundSql &condition() const { return m_condition; }

    // The page buttons. Each answers whether it loaded a page.
    bool firstPage();
    bool previousPage();
    bool nextPage();
    bool lastPage();
    // Every row of the condition in one list, oldest first (newest first when asked for);
    // the current page becomes 1. Page count and button states stay.
    void showAll();
    // The last load (a page or every row) again, without a new count. A page of another size
    // than the one in force is read at the size in force: the page shown stays where it still
    // exists (else the last), and the buttons show the pages of that size.
    void reload();
    // Whether showAll() lists the newest key first, as the pages do.
    void setShowAllNewestFirst(bool on) { m_allNewestFirst = on; }
    // A list that reads a view of its table for some searches (bills with their lines) reads
    // `table` from the next load on.
    void setTable(const QString &table) { m_table = table; }
    const QString &table() const { return m_table; }
    // A list whose columns the user configures reads other fields from then on.
    void setFieldList(const QString &fieldList) { m_fieldList = fieldList; }
    // The statement of the last load (a page or every row), with its values.
    const BoundSql &lastQuery() const { return m_lastQuery; }

    // Whether the rows of the current condition are counted.
    bool isCounted() const;
    int totalRows() const;
    int pageCount() const;
    int currentPage() const { return m_currentPage; }
    const Buttons &buttons() const { return m_buttons; }
    // Every page button enabled again (some windows do so at each new condition and "全部").
    void enableAllButtons() { m_buttons = {}; }
    // The rows of the last load, as a grid shows them: the first part of a page that comes in
    // parts.
    const Db::RowSet &page() const { return m_page; }
    // The same rows as records.
    const Db::Rows &rows() const;
    // The reader of the rows of the page on show after page() (for PartFiller::follow); none
    // when page() holds them all.
    PartFiller::Reader restOfPage() const;

    // The window added rows to the page on show (`change` > 0) or took rows out of it: the
    // count, the pages and the positions follow until the next condition. A page still filling
    // reaches as many rows further as were taken out, as it now stands in the table.
    void rowsChanged(int change);
    // After the window's own command changed rows of the condition (a delete): counts the
    // condition again and loads the page shown (the last one when it is gone), or every row
    // again after "全部", so the rows, the count and the page agree.
    void reloadCounted();
    // Counts the condition again, here and now, without a load.
    void recount();

    // "总记录：61条", as of the last count and the rows changed since.
    QString totalText() const;
    // "总3页，当前第1页", as of the last load.
    QString pageText() const;
    // "当前第：31条" for the first row (`rowInList` 0) of page 2 with 30 rows a page.
    QString positionText(int rowInList) const;

signals:
    // The count of the current condition has come in from the background.
    void counted();

private:
    // Where a page of the list stands in its rows: enough to read any part of it.
    struct PageRows
    {
        QString table;
        BoundSql condition;
        QString fieldList;
        bool descending = true;
        QString keyColumn;
        QString tieBreaker;
        qint64 start = 0; // rows of the earlier pages
        int size = 0;

        // `limit` rows of the page from its row `from` on.
        BoundSql part(qint64 from, int limit) const;
        // The page's rows in the order of its key, for reading on from a row's key.
        PartedQuery parted() const;
    };
    PageRows currentPageRows() const;
    // The page size in force is not the one of the page shown: the page shown stays where it
    // still exists, and the buttons show the pages of the size in force.
    bool pageSizeChanged() const;
    void takeNewPageSize();
    // Reads the page (its first part when it comes in parts); `counted`: the count in is the
    // condition's, and tells how many rows the page holds.
    void loadPage(const PageRows &page, bool counted);
    void loadCurrentPage();
    void loaded(const Db::RowSet &rows);
    // A new condition's count is in: the buttons of page 1, when they follow the count.
    void followCount();
    Db::RowSet read(const BoundSql &query) const;

    QString m_table;
    QString m_fieldList;
    QString m_keyColumn;
    bool m_descending = true;
    QString m_tieBreaker;
    int m_pageSize = 0; // set by the window; 0: the settings
    BoundSql m_condition;
    int m_currentPage = 1;
    int m_loadedPage = 1;
    Buttons m_buttons;
    Db::RowSet m_page;
    mutable Db::Rows m_rows;
    mutable bool m_rowsMade = true;
    RowCount *m_count;
    bool m_allNewestFirst = false;
    bool m_buttonsFollowCount = false;
    PageLinkRules m_linkRules = PageLinkRules::Catalogue;
    RowReader m_reader;
    BoundSql m_lastQuery;
    int m_rowsChanged = 0; // by the window since the count
    bool m_showingAll = false;
    // The page on show, its rows read so far and those still to read (none after "全部").
    PageRows m_pageRows;
    int m_pageRowsLeft = 0;
    qint64 m_loadedStart = 0; // rows before the first row of the last load
    // What the reader of the page on show (restOfPage()) has still to read, and whether its
    // fill has ended: a reader that answers fewer rows than asked for ends it.
    struct RestOfPage
    {
        qint64 left = 0;
        bool over = false;
    };
    mutable std::weak_ptr<RestOfPage> m_rest;
};
