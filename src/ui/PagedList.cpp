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
    return BaseSettings.nPageSize > 0 ? BaseSettings.nPageSize : DefaultPageSize;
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
    const bool full = m_page.rowCount() >= m_pageSize || m_pageRowsLeft > 0;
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
    if (!m_showingAll) {
        loadPage(m_pageRows, true);
        return;
    }
    loaded(read(m_lastQuery));
    m_showingAll = true;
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

BoundSql PagedList::PageRows::part(qint64 from, int limit) const
{
    return BuildPagedRangeSql(table, condition, fieldList, start + from, limit, descending,
                              keyColumn, tieBreaker);
}

PagedList::PageRows PagedList::currentPageRows() const
{
    return {m_table,
            m_condition,
            m_fieldList,
            m_descending,
            m_keyColumn,
            m_tieBreaker,
            qint64(qMax(m_currentPage, 1) - 1) * m_pageSize,
            m_pageSize};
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
    const int first = rows > LargestWholePage ? PartFiller::FirstPart : page.size;
    const BoundSql whole = page.part(0, page.size);
    const Db::RowSet firstRows = read(first == page.size ? whole : page.part(0, first));
    loaded(firstRows);
    m_lastQuery = whole;
    m_pageRows = page;
    m_pageRowsRead = firstRows.rowCount();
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
}

PartFiller::Reader PagedList::restOfPage() const
{
    if (m_pageRowsLeft <= 0)
        return {};
    // A copy of where the page stands: a later load of the list leaves the reader as it was.
    return [page = m_pageRows, from = qint64(m_pageRowsRead),
            left = m_pageRowsLeft](int limit) mutable {
        const int wanted = qMin(limit, left);
        if (wanted <= 0)
            return Db::RowSet();
        const BoundSql part = page.part(from, wanted);
        const Db::RowSet rows = Db::selectRows(MainConnStr, part.sql, part.values);
        from += rows.rowCount();
        left = rows.rowCount() < wanted ? 0 : left - rows.rowCount();
        return rows;
    };
}
