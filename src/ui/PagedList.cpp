#include "ui/PagedList.h"

#include "core/AppGlobals.h"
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
    , m_pageSize(configuredPageSize())
    , m_count(new RowCount(this))
{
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
    return BaseSettings.nPageSize > 0 ? BaseSettings.nPageSize : 30;
}

void PagedList::setPageSize(int pageSize)
{
    m_pageSize = pageSize > 0 ? pageSize : 30;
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
    loadCurrentPage();
    const bool full = m_page.rowCount() >= m_pageSize;
    if (m_linkRules == PageLinkRules::ByPageCount)
        m_buttons = {false, false, full, full}; // until the count is in
    // Page 1 holds all the rows when it is not full.
    m_count->start(m_table, m_condition,
                   full ? std::nullopt : std::optional<int>(m_page.rowCount()));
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
    return PagesOf(totalRows(), m_pageSize);
}

void PagedList::rowsChanged(int change)
{
    m_rowsChanged += change;
}

void PagedList::recount()
{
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
    m_currentPage = qBound(1, m_currentPage, qMax(1, pageCount()));
    loadCurrentPage();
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
    loaded(read(m_lastQuery));
    m_showingAll = true;
}

void PagedList::reload()
{
    const bool all = m_showingAll;
    loaded(read(m_lastQuery));
    m_showingAll = all;
}

Db::RowSet PagedList::read(const BoundSql &query) const
{
    return m_reader ? m_reader(query) : Db::selectRows(MainConnStr, query.sql, query.values);
}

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
    return RowPositionText(rowInList + 1 + qint64(m_currentPage - 1) * m_pageSize);
}

void PagedList::loadCurrentPage()
{
    const BoundSql paged = BuildTiedPagedSql(m_table, m_condition, m_fieldList, m_currentPage,
                                             m_descending, m_keyColumn, m_tieBreaker, m_pageSize);
    loaded(read(paged));
    m_lastQuery = paged;
}

void PagedList::loaded(const Db::RowSet &rows)
{
    m_showingAll = false;
    m_page = rows;
    m_rows.clear();
    m_rowsMade = false;
    m_loadedPage = m_currentPage;
}
