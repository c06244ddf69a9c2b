// The paging of LayoutList: counting a filter, the page queries, the page links and 全部.

#include "ui/LayoutList.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "ui/Importprocess.h"

#include <QProgressBar>

namespace layoutlistpages_detail {

QString whereClause(const BoundSql &condition)
{
    return condition.isEmpty() ? QString() : QStringLiteral(" WHERE (") + condition.sql + u')';
}

QString direction(bool descending)
{
    return descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
}

} // namespace layoutlistpages_detail

BoundSql LayoutList::pageSql(int page) const
{
    using namespace layoutlistpages_detail;
    if (m_spec.tieBreaker.isEmpty())
        return BuildPagedSql(m_spec.table, FilterCondition, SelectFields, page, m_spec.descending,
                             m_spec.keyColumn, m_pageSize);
    // Rows sharing a key keep one order from page to page, so the page edges neither skip nor
    // repeat any of them.
    BoundSql paged;
    paged.sql = QStringLiteral("SELECT ") + SelectFields + QStringLiteral(" FROM ") +
                Db::quoteName(m_spec.table) + whereClause(FilterCondition) +
                QStringLiteral(" ORDER BY ") + Db::quoteName(m_spec.keyColumn) +
                direction(m_spec.descending) + QStringLiteral(", ") +
                Db::quoteName(m_spec.tieBreaker) + direction(m_spec.descending) +
                QStringLiteral(" LIMIT ? OFFSET ?");
    paged.values = FilterCondition.isEmpty() ? QVariantList() : FilterCondition.values;
    paged.values << m_pageSize << qint64(m_pageSize) * (qMax(page, 1) - 1);
    return paged;
}

void LayoutList::ApplyFilter(const BoundSql &condition)
{
    FilterCondition = condition;
    if (m_spec.links == PageLinkRules::CustomerFile)
        setButtons({});
    RecordCount = CountRows(m_spec.table, FilterCondition);
    PageCount = RecordCount / m_pageSize + (RecordCount % m_pageSize != 0 ? 1 : 0);
    CurrentPage = 1;
    PageSql = pageSql(CurrentPage);
    LoadPage();
    emit filterCounted(RecordCount);
}

void LayoutList::LoadPage()
{
    TForm_Importprocess progress(window());
    progress.show();
    // Read as a set: the grid makes a record of a row only when one is asked for.
    const Db::RowSet rows = Db::selectRows(MainConnStr, PageSql.sql, PageSql.values);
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
    PageButtons buttons = m_pageButtons;
    CurrentPage = 1;
    buttons.first = false;
    buttons.previous = false;
    if (CurrentPage < PageCount) {
        buttons.next = true;
        buttons.last = true;
    }
    setButtons(buttons);
    PageSql = pageSql(CurrentPage);
    LoadPage();
    return true;
}

bool LayoutList::previousPage()
{
    PageButtons buttons = m_pageButtons;
    --CurrentPage;
    if (m_spec.links == PageLinkRules::Catalogue) {
        if (CurrentPage <= 1)
            buttons.previous = false;
        if (CurrentPage < 1) {
            CurrentPage = 1;
            setButtons(buttons);
            return false;
        }
    } else {
        buttons.previous = false;
        if (CurrentPage < 1) {
            buttons.first = false;
            CurrentPage = 1;
            setButtons(buttons);
            return false;
        }
        buttons.previous = CurrentPage > 1;
        buttons.first = CurrentPage > 1;
    }
    if (CurrentPage < PageCount) {
        buttons.next = true;
        buttons.last = true;
    }
    setButtons(buttons);
    PageSql = pageSql(CurrentPage);
    LoadPage();
    return true;
}

bool LayoutList::nextPage()
{
    PageButtons buttons = m_pageButtons;
    ++CurrentPage;
    if (m_spec.links == PageLinkRules::Catalogue) {
        if (CurrentPage >= PageCount)
            buttons.next = false;
        if (CurrentPage > PageCount) {
            CurrentPage = PageCount;
            setButtons(buttons);
            return false;
        }
    } else {
        buttons.next = false;
        if (CurrentPage > PageCount) {
            buttons.last = false;
            CurrentPage = PageCount;
            setButtons(buttons);
            return false;
        }
        buttons.next = CurrentPage < PageCount;
        buttons.last = CurrentPage < PageCount;
    }
    if (CurrentPage > 1) {
        buttons.first = true;
        buttons.previous = true;
    }
    setButtons(buttons);
    PageSql = pageSql(CurrentPage);
    LoadPage();
    return true;
}

bool LayoutList::lastPage()
{
    PageButtons buttons = m_pageButtons;
    CurrentPage = PageCount;
    buttons.next = false;
    buttons.last = false;
    if (CurrentPage > 1) {
        buttons.first = true;
        buttons.previous = true;
    }
    setButtons(buttons);
    if (CurrentPage == 0)
        return false;
    PageSql = pageSql(CurrentPage);
    LoadPage();
    return true;
}

void LayoutList::showAll()
{
    using namespace layoutlistpages_detail;
    QString order = QStringLiteral(" ORDER BY ") + Db::quoteName(m_spec.keyColumn) +
                    direction(m_spec.descending);
    if (!m_spec.tieBreaker.isEmpty())
        order +=
            QStringLiteral(", ") + Db::quoteName(m_spec.tieBreaker) + direction(m_spec.descending);
    PageSql.sql = QStringLiteral("SELECT ") + SelectFields + QStringLiteral(" FROM ") +
                  Db::quoteName(m_spec.table) + whereClause(FilterCondition) + order;
    PageSql.values = FilterCondition.isEmpty() ? QVariantList() : FilterCondition.values;
    CurrentPage = 1;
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
    return QStringLiteral("总记录：") + QString::number(RecordCount) + QStringLiteral("条");
}

QString LayoutList::pageText() const
{
    return QStringLiteral("总") + QString::number(PageCount) + QStringLiteral("页，当前第") +
           QString::number(CurrentPage) + QStringLiteral("页");
}

QString LayoutList::positionText(int row) const
{
    return QStringLiteral("当前第：") + QString::number(row + 1 + (CurrentPage - 1) * m_pageSize) +
           QStringLiteral("条");
}
