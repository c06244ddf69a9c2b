/*
 * Reads one table a page at a time: a move works out the new page number and link states, the
 * page's statement is built and read, and loaded() puts the rows in place of the last ones.
 * RowCount supplies the number of rows, and m_rowsChanged carries what the window added or took
 * out since. m_currentPage is where the moves stand, m_loadedPage the page whose rows are held. A
 * large page is split between loadPage(), which reads its first part, and the reader made by
 * restOfPage().
 */
#include "ui/PagedList.h"

#include "core/AppGlobals.h"
#include "core/SettingsRecord.h"
#include "ui/ListCounts.h"
#include "ui/RowCount.h"

bool MoveToFirstPage(PageButtons &buttons, int &page, int pageCount)
{
    page = 1;
    buttons.first = false;
    buttons.previous = false;
    if (page < pageCount) {
        buttons.next = true;
        buttons.last = true;
    }
    return true;
}

// From page 2 to 1, Catalogue turns 上一页 off and leaves 首页 as it was, while the other rules turn
// both off. From page 1 the number drops to 0, is put back to 1 and the answer is false, so
// previousPage() loads nothing.
bool MoveToPreviousPage(PageButtons &buttons, int &page, int pageCount, PageLinkRules rules)
{
    --page;
    if (rules == PageLinkRules::Catalogue) {
        if (page <= 1)
            buttons.previous = false;
        if (page < 1) {
            page = 1;
            return false;
        }
    } else {
        buttons.previous = false;
        if (page < 1) {
            buttons.first = false;
            page = 1;
            return false;
        }
        buttons.previous = page > 1;
        buttons.first = page > 1;
    }
    if (page < pageCount) {
        buttons.next = true;
        buttons.last = true;
    }
    return true;
}

// On page 3 of 3 the number goes to 4, is put back to 3 and the answer is false. With no pages it
// ends at 0, which currentPageRows() takes as page 1.
bool MoveToNextPage(PageButtons &buttons, int &page, int pageCount, PageLinkRules rules)
{
    ++page;
    if (rules == PageLinkRules::Catalogue) {
        if (page >= pageCount)
            buttons.next = false;
        if (page > pageCount) {
            page = pageCount;
            return false;
        }
    } else {
        buttons.next = false;
        if (page > pageCount) {
            buttons.last = false;
            page = pageCount;
            return false;
        }
        buttons.next = page < pageCount;
        buttons.last = page < pageCount;
    }
    if (page > 1) {
        buttons.first = true;
        buttons.previous = true;
    }
    return true;
}

// The page is set before it is tested: with no pages it becomes 0 and the answer is false, so
// lastPage() keeps the rows on show.
bool MoveToLastPage(PageButtons &buttons, int &page, int pageCount)
{
    page = pageCount;
    buttons.next = false;
    buttons.last = false;
    if (page > 1) {
        buttons.first = true;
        buttons.previous = true;
    }
    return page != 0;
}

PagedList::PagedList(const QString &table, const QString &fieldList, const QString &keyColumn)
    : m_table(table)
    , m_fieldList(fieldList)
    , m_keyColumn(keyColumn)
    , m_count(new RowCount(this))
{
    // The buttons are settled before counted() goes out, so a listener that reads buttons() finds
    // the states that fit the new count.
    connect(m_count, &RowCount::counted, this, [this] {
        followCount();
        emit counted();
    });
}

PagedList::~PagedList() = default;

QStringList PagedList::fieldNames() const
{
    if (m_fieldList.trimmed() == QLatin1String("*"))
        return Db::columnNames(MainConnStr, m_table);
    QStringList names;
    for (const QString &name : m_fieldList.split(u',', Qt::SkipEmptyParts))
        names.append(name.trimmed());
    return names;
}

int PagedList::configuredPageSize()
{
    return BaseSettings.nPageSize > 0 ? BaseSettings.nPageSize : DefaultPageSize;
}

int PagedList::pageSize() const
{
    return m_pageSize > 0 ? m_pageSize : configuredPageSize();
}

void PagedList::setPageSize(int pageSize)
{
    m_pageSize = pageSize > 0 ? pageSize : DefaultPageSize;
}

void PagedList::setKeyOrder(bool descending, const QString &tieBreaker)
{
    m_descending = descending;
    m_tieBreaker = tieBreaker;
}

void PagedList::setLinkRules(PageLinkRules rules)
{
    m_linkRules = rules;
    if (rules == PageLinkRules::ByPageCount)
        m_buttonsFollowCount = true;
}

void PagedList::setCondition(const BoundSql &condition)
{
    m_condition = condition;
    m_currentPage = 1;
    m_rowsChanged = 0;
    if (m_linkRules == PageLinkRules::CustomerFile)
        enableAllButtons();
    loadPage(currentPageRows(), false); // the count in is the last condition's
    // Page 1 tells the count when it holds every row: not full, and no part still to come.
    const bool full = m_page.rowCount() >= m_pageRows.size || m_pageRowsLeft > 0;
    if (m_linkRules == PageLinkRules::ByPageCount)
        m_buttons = {false, false, full, full}; // until the count is in
    // Page 1 holds all the rows when it is not full.
    m_count->start(m_table, m_condition,
                   full ? std::nullopt : std::optional<int>(m_page.rowCount()));
    // A count already in when start() returns is followed here; one that comes later is followed
    // by the slot connected in the constructor.
    if (m_count->isCounted())
        followCount();
}

void PagedList::followCount()
{
    // A move made while the count was on keeps its own states.
    if (!m_buttonsFollowCount || m_currentPage != 1)
        return;
    const bool more = pageCount() > 1;
    m_buttons = {false, false, more, more};
}

bool PagedList::isCounted() const
{
    return m_count->isCounted();
}

int PagedList::totalRows() const
{
    return ChangedCount(m_count->rows(), m_rowsChanged);
}

int PagedList::pageCount() const
{
    return PagesOf(totalRows(), pageSize());
}

// A deletion comes as a negative change, so subtracting it lengthens the fill: 70 rows still to
// read and a change of -2 make 72. Added rows alter the count alone. Once the reader is gone, the
// weak pointer locks to null and there is nothing to extend.
void PagedList::rowsChanged(int change)
{
    m_rowsChanged += change;
    if (change >= 0)
        return;
    // Until the fill has ended, also after its count of rows is read.
    if (const std::shared_ptr<RestOfPage> rest = m_rest.lock(); rest && !rest->over)
        rest->left -= change;
}

void PagedList::recount()
{
    // The fresh count already includes the window's own changes, so keeping the old difference
    // would count them twice.
    m_rowsChanged = 0;
    m_count->start(m_table, m_condition, CountRows(m_table, m_condition));
}

void PagedList::reloadCounted()
{
    recount();
    if (m_showingAll) {
        showAll();
        return;
    }
    if (pageSizeChanged())
        takeNewPageSize();
    else
        m_currentPage = qBound(1, m_currentPage, qMax(1, pageCount()));
    loadCurrentPage();
}

bool PagedList::pageSizeChanged() const
{
    return m_pageRows.size != pageSize();
}

// It starts from the page on show, not from a move that loaded nothing. With 100 rows, page 4 of
// 30 rows becomes page 2 at a size of 50, the last one, so 首页 and 上一页 are on and the other two
// off.
void PagedList::takeNewPageSize()
{
    m_currentPage = qBound(1, m_loadedPage, qMax(1, pageCount()));
    const bool before = m_currentPage > 1;
    const bool after = m_currentPage < pageCount();
    m_buttons = {before, before, after, after};
}

bool PagedList::firstPage()
{
    MoveToFirstPage(m_buttons, m_currentPage, pageCount());
    loadCurrentPage();
    return true;
}

bool PagedList::previousPage()
{
    if (!MoveToPreviousPage(m_buttons, m_currentPage, pageCount(), m_linkRules))
        return false;
    loadCurrentPage();
    return true;
}

bool PagedList::nextPage()
{
    if (!MoveToNextPage(m_buttons, m_currentPage, pageCount(), m_linkRules))
        return false;
    loadCurrentPage();
    return true;
}

bool PagedList::lastPage()
{
    if (!MoveToLastPage(m_buttons, m_currentPage, pageCount()))
        return false;
    loadCurrentPage();
    return true;
}

void PagedList::showAll()
{
    QString sql =
        QStringLiteral("SELECT ") + m_fieldList + QStringLiteral(" FROM ") + Db::quoteName(m_table);
    QVariantList values;
    if (!m_condition.isEmpty()) {
        sql += QStringLiteral(" WHERE (") + m_condition.sql + u')';
        values = m_condition.values;
    }
    sql += PagedOrderBy(m_keyColumn, m_allNewestFirst, m_tieBreaker);
    m_lastQuery = {sql, values};
    m_currentPage = 1;
    // loaded() clears m_showingAll, so the flag must be set after it, or reload() would read a
    // page instead of the whole list.
    loaded(read(m_lastQuery));
    m_loadedStart = 0;
    m_showingAll = true;
}

void PagedList::reload()
{
    if (m_showingAll) {
        loaded(read(m_lastQuery));
        m_loadedStart = 0;
        m_showingAll = true;
        return;
    }
    if (!pageSizeChanged()) {
        loadPage(m_pageRows, true);
        return;
    }
    takeNewPageSize();
    loadCurrentPage();
}

Db::RowSet PagedList::read(const BoundSql &query) const
{
    return m_reader ? m_reader(query) : Db::selectRows(MainConnStr, query.sql, query.values);
}

// The records are made at the first call after a load and kept until loaded() drops them, so the
// reference holds these rows only until the next load.
const Db::Rows &PagedList::rows() const
{
    if (!m_rowsMade) {
        m_rows = m_page.records();
        m_rowsMade = true;
    }
    return m_rows;
}

QString PagedList::totalText() const
{
    return RowCountText(isCounted() ? std::optional<int>(totalRows()) : std::nullopt);
}

QString PagedList::pageText() const
{
    return PageCountText(isCounted() ? std::optional<int>(pageCount()) : std::nullopt,
                         m_loadedPage);
}

QString PagedList::positionText(int rowInList) const
{
    return RowPositionText(m_loadedStart + rowInList + 1);
}

BoundSql PagedList::PageRows::part(qint64 from, int limit) const
{
    return BuildPagedRangeSql(table, condition, fieldList, start + from, limit, descending,
                              keyColumn, tieBreaker);
}

PartedQuery PagedList::PageRows::parted() const
{
    PartedQuery parted;
    parted.statement = {QStringLiteral("SELECT ") + fieldList + QStringLiteral(" FROM ") +
                            Db::quoteName(table),
                        condition.values};
    if (!condition.isEmpty())
        parted.statement.sql += QStringLiteral(" WHERE (") + condition.sql + u')';
    parted.keys = {keyColumn};
    if (!tieBreaker.isEmpty())
        parted.keys << tieBreaker;
    parted.descending = descending;
    // A page keyed on goods numbers reads on from its last number by the numbers' index.
    parted.boundFirstKey = !tieBreaker.isEmpty();
    return parted;
}

PagedList::PageRows PagedList::currentPageRows() const
{
    PageRows page{m_table, m_condition, m_fieldList, m_descending, m_keyColumn, m_tieBreaker};
    page.size = pageSize();
    // Page 3 of 30 rows starts at row 60. The page is 0 after 尾页 on an empty list, hence the lower
    // bound, and the product is taken in 64 bits because a large page size would overflow an int.
    page.start = qint64(qMax(m_currentPage, 1) - 1) * page.size;
    return page;
}

void PagedList::loadCurrentPage()
{
    loadPage(currentPageRows(), true);
}

void PagedList::loadPage(const PageRows &page, bool counted)
{
    // A large page shows a screenful at once; the list reads the rest while the window is idle.
    // A page the count tells is short (the last one) is read at once.
    const qint64 rows = counted && isCounted()
                            ? qBound(qint64(0), totalRows() - page.start, qint64(page.size))
                            : page.size;
    // With pages of 5000 and 12000 rows counted, page 1 holds 5000, above 2000, so only a first
    // part is asked for. Page 3 starts at 10000 and holds 2000, not above the limit, so one
    // statement reads it.
    const int first = rows > LargestWholePage ? PartFiller::FirstPart : page.size;
    const BoundSql whole = page.part(0, page.size);
    const Db::RowSet firstRows = read(first == page.size ? whole : page.part(0, first));
    // loaded() sets m_pageRowsLeft to 0, so it has to run before the remainder is worked out
    // below.
    loaded(firstRows);
    m_lastQuery = whole;
    m_pageRows = page;
    m_loadedStart = page.start;
    // Fewer rows than asked for mean the table has no more, so nothing is left. A page read whole
    // and full also leaves 0.
    m_pageRowsLeft = firstRows.rowCount() < first ? 0 : page.size - firstRows.rowCount();
}

void PagedList::loaded(const Db::RowSet &rows)
{
    m_showingAll = false;
    m_page = rows;
    m_rows.clear();
    m_rowsMade = false;
    m_loadedPage = m_currentPage;
    m_pageRowsLeft = 0;
    // This drops only the list's link to the old reader: the reader owns its state and can still
    // run, but rowsChanged() no longer reaches it.
    m_rest.reset();
}

// Each call makes a new reader that starts after the rows in m_page, and m_rest then follows that
// one alone, so call it once for each fill.
PartFiller::Reader PagedList::restOfPage() const
{
    if (m_pageRowsLeft <= 0)
        return {};
    // Each part follows from the key of the last row read, never from its place in the page: a
    // later load of the list leaves the reader as it was. The page keeps its number of rows;
    // rows the window takes out meanwhile make it reach further (rowsChanged).
    const auto rest = std::make_shared<RestOfPage>();
    rest->left = m_pageRowsLeft;
    m_rest = rest;
    return [next = RowsAfter(MainConnStr, m_pageRows.parted(), m_page), rest](int limit) mutable {
        // With 250 rows left and a limit of 100, the parts are 100, 100 and 50, and the short one
        // ends the fill. With 200 left, a third call asks the database for nothing and its empty
        // answer ends it.
        const int wanted = int(qMin(qint64(limit), rest->left));
        const Db::RowSet rows = wanted > 0 ? next(wanted) : Db::RowSet();
        rest->left = rows.rowCount() < wanted ? 0 : rest->left - rows.rowCount();
        // Fewer rows than asked for end the fill.
        rest->over = rows.rowCount() < limit;
        return rows;
    };
}
