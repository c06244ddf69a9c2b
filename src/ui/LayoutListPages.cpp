// The paging of LayoutList: counting a filter, the page queries, the page links and 全部.

#include "ui/LayoutList.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "ui/Importprocess.h"
#include "ui/ListCounts.h"
#include "ui/RowCount.h"

#include <QProgressBar>

namespace layoutlistpages_detail {

QString whereClause(const BoundSql &condition)
{
    return condition.isEmpty() ? QString() : QStringLiteral(" WHERE (") + condition.sql + u')';
}

} // namespace layoutlistpages_detail

BoundSql LayoutList::pageSql(int page) const
{
    return BuildTiedPagedSql(m_spec.table, m_filterCondition, m_selectFields, page,
                             m_spec.descending, m_spec.keyColumn, m_spec.tieBreaker, m_pageSize);
}

void LayoutList::ApplyFilter(const BoundSql &condition)
{
    showFilter(condition);
    // Page 1 first; a long count follows from the background (takeCount).
    const int shown = records()->rowCount();
    m_count->start(m_spec.table, m_filterCondition,
                   shown < m_pageSize ? std::optional<int>(shown) : std::nullopt);
    if (m_count->isCounted())
        takeCount();
}

void LayoutList::ApplyFilter(const BoundSql &condition, int recordCount)
{
    showFilter(condition);
    m_count->start(m_spec.table, m_filterCondition, recordCount);
    takeCount();
}

void LayoutList::showFilter(const BoundSql &condition)
{
    m_filterCondition = condition;
    if (m_spec.links == PageLinkRules::CustomerFile)
        setButtons({});
    m_currentPage = 1;
    showPage();
    if (m_spec.links == PageLinkRules::ByPageCount) {
        // Until the count is in, a full page 1 stands for more pages.
        const bool more = records()->rowCount() >= m_pageSize;
        setButtons({false, false, more, more});
    }
}

void LayoutList::takeCount()
{
    setRecordCount(m_count->rows());
    if (m_spec.links == PageLinkRules::ByPageCount && m_currentPage == 1)
        setButtons({false, false, m_pageCount > 1, m_pageCount > 1});
    emit filterCounted(m_recordCount);
}

void LayoutList::setRecordCount(int recordCount)
{
    m_recordCount = recordCount;
    m_pageCount = PagesOf(m_recordCount, m_pageSize);
}

void LayoutList::countFilter()
{
    // Counted here and now: the caller goes on with the count.
    m_count->start(m_spec.table, m_filterCondition, CountRows(m_spec.table, m_filterCondition));
    setRecordCount(m_count->rows());
}

void LayoutList::ReloadCounted()
{
    countFilter();
    if (m_shown == Shown::Page) {
        m_currentPage = qBound(1, m_currentPage, qMax(1, m_pageCount));
        showPage();
    } else {
        LoadPage();
    }
    emit countChanged();
}

void LayoutList::removeListRow(int row)
{
    if (row < 0 || row >= records()->rowCount())
        return;
    waitForCount();
    records()->removeRecord(row); // the count follows (see the constructor)
}

void LayoutList::waitForCount()
{
    if (!m_count->isCounted())
        m_count->rows(); // counted() brings it in
}

int LayoutList::PageCount() const
{
    const_cast<LayoutList *>(this)->waitForCount();
    return m_pageCount;
}

int LayoutList::RecordCount() const
{
    const_cast<LayoutList *>(this)->waitForCount();
    return m_recordCount;
}

void LayoutList::showQuery(const BoundSql &query)
{
    m_pageSql = query;
    m_shown = Shown::Query;
    LoadPage();
}

void LayoutList::showPage()
{
    m_pageSql = pageSql(m_currentPage);
    m_shown = Shown::Page;
    LoadPage();
}

void LayoutList::LoadPage()
{
    TForm_Importprocess progress(window());
    progress.show();
    // Read as a set: the grid makes a record of a row only when one is asked for.
    const Db::RowSet rows = Db::selectRows(MainConnStr, m_pageSql.sql, m_pageSql.values);
    progress.ProgressBar1->setRange(0, rows.rowCount());
    showRows(rows);
    progress.ProgressBar1->setValue(rows.rowCount());
    progress.close();
    emit pageLoaded();
}

void LayoutList::showRows(const Db::RowSet &rows)
{
    setRowSet(rows);
    if (!isEmpty())
        emit selectionMoved(0);
}

bool LayoutList::firstPage()
{
    waitForCount();
    PageButtons buttons = m_pageButtons;
    MoveToFirstPage(buttons, m_currentPage, m_pageCount);
    setButtons(buttons);
    showPage();
    return true;
}

bool LayoutList::previousPage()
{
    waitForCount();
    PageButtons buttons = m_pageButtons;
    const bool moved = MoveToPreviousPage(buttons, m_currentPage, m_pageCount, m_spec.links);
    setButtons(buttons);
    if (!moved)
        return false;
    showPage();
    return true;
}

bool LayoutList::nextPage()
{
    waitForCount();
    PageButtons buttons = m_pageButtons;
    const bool moved = MoveToNextPage(buttons, m_currentPage, m_pageCount, m_spec.links);
    setButtons(buttons);
    if (!moved)
        return false;
    showPage();
    return true;
}

bool LayoutList::lastPage()
{
    waitForCount();
    PageButtons buttons = m_pageButtons;
    const bool moved = MoveToLastPage(buttons, m_currentPage, m_pageCount);
    setButtons(buttons);
    if (!moved)
        return false;
    showPage();
    return true;
}

void LayoutList::showAll()
{
    using namespace layoutlistpages_detail;
    m_pageSql.sql = QStringLiteral("SELECT ") + m_selectFields + QStringLiteral(" FROM ") +
                    Db::quoteName(m_spec.table) + whereClause(m_filterCondition) +
                    PagedOrderBy(m_spec.keyColumn, m_spec.descending, m_spec.tieBreaker);
    m_pageSql.values = m_filterCondition.isEmpty() ? QVariantList() : m_filterCondition.values;
    m_shown = Shown::All;
    m_currentPage = 1;
    LoadPage();
}

void LayoutList::setButtons(const PageButtons &buttons)
{
    if (buttons == m_pageButtons)
        return;
    m_pageButtons = buttons;
    emit pageButtonsChanged();
}

QString LayoutList::totalText() const
{
    return RowCountText(m_count->isCounted() ? std::optional<int>(m_recordCount) : std::nullopt);
}

QString LayoutList::pageText() const
{
    return PageCountText(m_count->isCounted() ? std::optional<int>(m_pageCount) : std::nullopt,
                         m_currentPage);
}

QString LayoutList::positionText(int row) const
{
    return RowPositionText(row + 1 + qint64(m_currentPage - 1) * m_pageSize);
}
